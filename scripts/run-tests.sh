#!/usr/bin/env bash
# Installs, builds (the release package too) and runs every test under Wine
# inside a private Xvfb.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
bash scripts/build.sh
bash scripts/package.sh
export WINEPREFIX=${WINEPREFIX:-$here/.wine}
bash scripts/wine-prefix.sh
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  export WINEDEBUG=-all
  wineserver -p
  # Start Wine'"'"'s own background processes now, away from ctest'"'"'s pipes: started
  # by a test they would keep its output open and ctest would wait for ever.
  wine cmd /c exit </dev/null >/dev/null 2>&1
  status=0
  ctest --preset mingw "$@" || status=$?
  wineserver -k || true
  exit $status' ctest "$@"
