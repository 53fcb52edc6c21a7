# Shared by the benchmarks that run Welo beside the peer editor: sourced at
# the top of a script, it builds, makes the Wine prefix and runs the script
# again inside its own Xvfb; inside, it gives the e2e helpers, a sandbox
# holding welo.exe and a running wineserver. Usage: . peer_runs.sh "$@"
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$here"
if [ "${1:-}" != --inside-xvfb ]; then
  bash scripts/build.sh >/dev/null
  export WINEPREFIX=${WINEPREFIX:-$here/.wine}
  bash scripts/wine-prefix.sh
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside-xvfb "$@"
fi
shift
export WINEDEBUG=-all WELO_EXE=$PWD/build/welo.exe
. tests/e2e/lib.sh
new_sandbox
trap 'cleanup_sandbox; wineserver -k 2>/dev/null || true' EXIT
wineserver -p || true; wine cmd /c exit </dev/null >/dev/null 2>&1

# make_file PATH MB [WORD]: lines of 78 letters and CR LF up to MB; WORD, when
# given, starts the third line from the end.
make_file() {
  python3 - "$@" <<'PYTHON'
import sys
lines = int(float(sys.argv[2]) * 1e6) // 80
line = b"x" * 78 + b"\r\n"
word = sys.argv[3].encode() if len(sys.argv) > 3 else b""
with open(sys.argv[1], "wb") as f:
    if word:
        f.write(line * (lines - 3) + word + line[len(word):] + line * 2)
    else:
        f.write(line * lines)
PYTHON
}
