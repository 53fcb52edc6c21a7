#!/usr/bin/env bash
# Peak memory (VmHWM of the program's own process) of Welo against Wine's own
# notepad.exe on the same files, in one run: an empty document, then 1, 8
# and 32 MB of 80-character lines (CR LF), each after opening and after one
# character typed at the end and undone, then the memory held (VmRSS) a
# second after that. Each row is a ratio to the peer.
# Welo is the release build, as users run it; the empty document is also
# measured with the development build, whose debug information (about
# 13 MB) Wine loads with the program.
# Run by hand: bash benchmarks/user_wait/peak_memory.sh [sizes in MB]
[ "${1:-}" = --inside-xvfb ] || bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/package.sh" >/dev/null
. "$(dirname "${BASH_SOURCE[0]}")/peer_runs.sh" "$@"
shift  # --inside-xvfb
cp build/welo.exe "$sandbox/welo-dev.exe"
cp build/release/welo.exe "$sandbox/welo.exe"
sizes=${*:-1 8 32}
E2E_TIMEOUT=600
probe=$(winpath "$PWD/build/benchmarks/user_wait/operation_probe.exe")

# wine hands the program on (start.exe, the loader): the process to read is
# the one of this prefix whose command line names the program (and its file).
memory_kb() {  # field (VmHWM, VmRSS) command-line pattern
  local p
  for p in $(pgrep -f "$2"); do
    tr '\0' '\n' </proc/"$p"/environ 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    [ "$(cat /proc/"$p"/comm 2>/dev/null)" = start.exe ] && continue
    awk -v field="$1:" '$1 == field { print $2 }' /proc/"$p"/status 2>/dev/null
  done | sort -n | tail -1
}
peak_kb() { memory_kb VmHWM "$1"; }

open_in() {  # program title [file]: starts it and waits for its window
  (cd "$sandbox" && exec wine "$1" ${3:+"$(winpath "$3")"} >/dev/null 2>&1) &
  wait_window "^$2$" >/dev/null
  sleep 2
}

row() {  # what welo_kb peer_kb
  awk -v n="$1" -v w="$2" -v p="$3" \
    'BEGIN { printf "%-40s %10.1f %10.1f %9.1f %7.2f\n", n, w / 1024, p / 1024, (w - p) / 1024, w / p }'
}

printf "%-40s %10s %10s %9s %7s\n" "peak memory (VmHWM), else as named" welo_MB peer_MB extra_MB ratio
open_in notepad "Untitled - Notepad"
open_in "$sandbox/welo.exe" "Untitled - Welo"
row "empty document" "$(peak_kb 'welo\.exe')" "$(peak_kb 'notepad(\.exe)?$')"
wineserver -k 2>/dev/null || true; sleep 0.5; wineserver -p || true
open_in notepad "Untitled - Notepad"
open_in "$sandbox/welo-dev.exe" "Untitled - Welo"
row "empty document, development build" "$(peak_kb 'welo-dev\.exe')" "$(peak_kb 'notepad(\.exe)?$')"
wineserver -k 2>/dev/null || true; sleep 0.5; wineserver -p || true
for size in $sizes; do
  file=$sandbox/doc$size.txt
  make_file "$file" "$size"
  open_in notepad "doc$size.txt - Notepad" "$file"
  open_in "$sandbox/welo.exe" "doc$size.txt - Welo" "$file"
  row "$size MB, opened" "$(peak_kb "welo\.exe .*doc$size")" "$(peak_kb "notepad(\.exe)? .*doc$size")"
  wine "$probe" "doc$size.txt - Notepad" type-undo-once >/dev/null
  wine "$probe" "doc$size.txt - Welo" type-undo-once >/dev/null
  sleep 1
  row "$size MB, a character typed and undone" "$(peak_kb "welo\.exe .*doc$size")" \
    "$(peak_kb "notepad(\.exe)? .*doc$size")"
  row "$size MB, then held (VmRSS)" "$(memory_kb VmRSS "welo\.exe .*doc$size")" \
    "$(memory_kb VmRSS "notepad(\.exe)? .*doc$size")"
  wineserver -k 2>/dev/null || true; sleep 0.5; wineserver -p || true
  wine cmd /c exit </dev/null >/dev/null 2>&1
done
