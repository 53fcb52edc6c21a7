#!/usr/bin/env bash
# Installs what is missing, builds, and starts welo.exe under Wine on an
# optional file. Without a DISPLAY it starts its own Xvfb, saves a screenshot
# of the window and closes the editor again.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
bash scripts/build.sh >/dev/null
export WINEPREFIX=${WINEPREFIX:-$here/.wine}
bash scripts/wine-prefix.sh
export WINEDEBUG=-all

args=()
if [ $# -gt 0 ]; then
  args=("$(winepath -w "$(realpath -m "$1")" 2>/dev/null)")
fi

# The editor's start-up time line is for the tests; its script errors stay.
quiet() { grep --line-buffered -v '^Init time = ' || true; }

if [ -n "${DISPLAY:-}" ]; then
  wine build/welo.exe "${args[@]}" | quiet
  exit "${PIPESTATUS[0]}"
fi

shot=${WELO_SCREENSHOT:-$here/build/welo-screenshot.png}
echo "run-editor: no DISPLAY, starting a private Xvfb; the screenshot goes to $shot"
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  shot=$1; shift
  wine build/welo.exe "$@" > >(grep --line-buffered -v "^Init time = ") &
  pid=$!
  for i in $(seq 1 100); do
    id=$(xdotool search --name " - Welo$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.2
  done
  if [ -z "${id:-}" ]; then echo "run-editor: the editor window did not appear" >&2; kill $pid; exit 1; fi
  sleep 1
  import -window root "$shot"
  echo "run-editor: editor window \"$(xdotool getwindowname "$id")\" shown; screenshot saved to $shot"
  xdotool windowactivate --sync "$id" key --clearmodifiers alt+F4 2>/dev/null || true
  for i in $(seq 1 25); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  # Wine'"'"'s own processes leave before the X server does.
  wineserver -w' run-editor "$shot" "${args[@]}"
