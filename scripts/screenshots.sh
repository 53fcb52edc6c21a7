#!/usr/bin/env bash
# Takes the user guide's pictures (docs/*.png) of the real editor under a
# private Xvfb: the main window, the search and go-to-line dialogs, an output
# window and a choice window.
#   scripts/screenshots.sh [DPI FOLDER]: the same at another DPI into another
#   folder, to look at (the guide's own are taken at 96 DPI).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
dpi=${1:-96}
export WELO_SHOTS=$(realpath -m "${2:-docs}")
mkdir -p "$WELO_SHOTS"
bash scripts/build.sh >/dev/null
export WINEPREFIX=${WINEPREFIX:-$here/.wine}
bash scripts/wine-prefix.sh
exec xvfb-run -a -s "-screen 0 1024x768x24" bash tests/support/at_dpi.sh "$dpi" bash -c '
  set -eu
  export WINEDEBUG=-all WELO_EXE=$PWD/build/welo.exe
  . tests/e2e/lib.sh
  shot() { sleep 0.8; import -window "$1" "$WELO_SHOTS/$2.png"; echo "saved $WELO_SHOTS/$2.png"; }
  new_sandbox
  trap cleanup_sandbox EXIT
  printf "Welo keeps your text safe.\r\n\tIndented line\r\n\r\nTODO: write the guide\r\nTODO: take the pictures\r\n" > "$sandbox/notes.txt"
  start_welo "$(winpath "$sandbox/notes.txt")"
  id=$(wait_window "^notes.txt - Welo$")
  keys "$id" Down Down Down End
  shot "$id" main-window
  keys "$id" ctrl+h
  dialog=$(wait_window "^Search and replace$")
  type_text "$dialog" "TODO"
  keys "$dialog" Tab
  type_text "$dialog" "DONE"
  shot "$dialog" search-dialog
  keys "$dialog" Escape
  wait_gone "^Search and replace$"
  keys "$id" ctrl+g
  dialog=$(wait_window "^Go to line$")
  shot "$dialog" go-to-line
  keys "$dialog" Escape
  wait_gone "^Go to line$"
  close_welo "$id"

  cat > "$sandbox/startup.lua" <<LUA
output("Lines of the document:", "Welo keeps your text safe.\r\nTODO: write the guide", "Output")
LUA
  start_welo "$(winpath "$sandbox/notes.txt")"
  shot "$(wait_window "^Output$")" output-window
  kill $welo_pid; wait $welo_pid 2>/dev/null || true

  cat > "$sandbox/startup.lua" <<LUA
choice("Lines with TODO:", {"4: TODO: write the guide", "5: TODO: take the pictures"}, "To-do list", true)
LUA
  start_welo "$(winpath "$sandbox/notes.txt")"
  shot "$(wait_window "^To-do list$")" choice-window
  kill $welo_pid
'
