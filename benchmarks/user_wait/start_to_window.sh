#!/usr/bin/env bash
# The user's wait at start: process start to the shown, titled window, for
# Welo and for Wine's own notepad.exe as the peer, on the same files (empty,
# 1, 8 and 32 MB given on the command line). Prints each as a ratio to the
# peer, and the time a character typed at the end of the 32 MB document takes
# to show. Run by hand: bash benchmarks/user_wait/start_to_window.sh
. "$(dirname "${BASH_SOURCE[0]}")/peer_runs.sh" "$@"
E2E_TIMEOUT=120
# Milliseconds from the start of the program to its titled window; best of 3.
time_start() {
  local program=$1 title=$2 file=${3:-} best=999999 run start ms
  for run in 1 2 3; do
    start=$(date +%s%N)
    if [ -n "$file" ]; then (cd "$sandbox" && exec wine "$program" "$(winpath "$file")" >/dev/null 2>&1) &
    else (cd "$sandbox" && exec wine "$program" >/dev/null 2>&1) & fi
    local pid=$!
    wait_window "$title" >/dev/null
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ $ms -lt $best ]; then best=$ms; fi
    kill $pid 2>/dev/null; wait $pid 2>/dev/null || true
    wineserver -k 2>/dev/null || true; sleep 0.5; wineserver -p || true; wine cmd /c exit </dev/null >/dev/null 2>&1
  done
  echo $best
}
printf "%-10s %10s %10s %8s\n" case welo_ms peer_ms ratio
for size in 0 1 8 32; do
  file=""
  if [ $size != 0 ]; then file=$sandbox/doc$size.txt; make_file "$file" $size; fi
  name=$( [ -n "$file" ] && basename "$file" || echo Untitled)
  welo=$(time_start "$sandbox/welo.exe" "^$name - Welo$" "$file")
  peer=$(time_start notepad "$( [ -n "$file" ] && echo "$name" || echo "Untitled") - Notepad$" "$file")
  awk -v c="${size}MB" -v w=$welo -v p=$peer 'BEGIN { printf "%-10s %10d %10d %8.2f\n", c, w, p, w / p }'
done
# A character typed at the end of the 32 MB document: until the text holds it
# and, for Welo, until its status line shows the new column (the peer shows
# no status bar by default).
time_typing() {
  local program=$1 title=$2 file=$3 status=${4:-} pid ms
  (cd "$sandbox" && exec wine "$program" "$(winpath "$file")" >/dev/null 2>&1) &
  pid=$!
  wait_window "^$title$" >/dev/null
  sleep 2
  ms=$(wine build/benchmarks/user_wait/typing_probe.exe "$title" $status | tr -d '\r')
  kill $pid 2>/dev/null; wait $pid 2>/dev/null || true
  wineserver -k 2>/dev/null || true; sleep 0.5; wineserver -p || true; wine cmd /c exit </dev/null >/dev/null 2>&1
  echo "$ms"
}
welo=$(time_typing "$sandbox/welo.exe" "doc32.txt - Welo" "$sandbox/doc32.txt" Static)
peer=$(time_typing notepad "doc32.txt - Notepad" "$sandbox/doc32.txt")
awk -v w="$welo" -v p="$peer" 'BEGIN { printf "%-10s %10s %10s %8.2f\n", "type@32MB", w, p, w / p }'
