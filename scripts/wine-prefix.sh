#!/usr/bin/env bash
# Creates the project's private Wine prefix once (about 12 s) and turns off
# Wine's crash dialog in it, so a faulting program ends instead of waiting.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/.wine}
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
if [ ! -f "$WINEPREFIX/.welo-ready" ]; then
  echo "wine: creating prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.welo-ready"
fi
# The tests run under a bare X server without a window manager, where Wine
# waits two seconds on every closing managed window for a manager that never
# answers. Test programs' windows are therefore unmanaged; the editor itself
# stays managed, as on a desktop.
if [ ! -f "$WINEPREFIX/.welo-unmanaged" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\AppDefaults\welo.exe\X11 Driver' /v Managed /t REG_SZ /d Y /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.welo-unmanaged"
fi
