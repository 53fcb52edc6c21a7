#!/usr/bin/env bash
# One fuzz run: run.sh WELO_EXE SENDER_EXE SEED CALLS ENCODING
# Starts a copy of the editor in a folder of its own, with tests/fuzz/fuzz.lua
# as its start-up script, scriptEncoding=ENCODING and a document holding
# characters outside the ANSI code page, and the sender beside it. Passes when
# the script side has made CALLS calls and the editor still answers; fails on
# a failed check, a fault (the fatal-error handler's files, the editor ending,
# a fault Wine swallowed), or a log that stops growing for FUZZ_HANG_SECONDS
# (default 60; the still-running question comes after 5 s and the sender
# answers it). Needs a display and WINEPREFIX. Prints one line: the seed, the
# encoding and the calls made; on failure the log's last lines too, and the
# run's folder is kept.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
welo=$(realpath "$1") sender=$(realpath "$2") seed=$3 calls=$4 encoding=$5
hang_seconds=${FUZZ_HANG_SECONDS:-60}

folder=$(mktemp -d "${TMPDIR:-/tmp}/welo-fuzz.XXXXXX")
# Under another name the copy's windows are not managed (scripts/wine-prefix.sh
# makes only welo.exe managed): with no window manager to answer, Wine waits
# two seconds on every managed window that closes, and the fuzzer closes
# thousands.
cp "$welo" "$folder/welo-fuzz.exe"
cp "$here/fuzz.lua" "$folder/startup.lua"
printf 'scriptEncoding=%s\r\n' "$encoding" >"$folder/welo.ini"
# UTF-8: a line of Cyrillic and Chinese among plain ones.
printf 'first line\r\n\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe4\xb8\xad\xe6\x96\x87\r\n\tlast line\r\n' \
  >"$folder/doc.txt"
log=$folder/fuzz.log
: >"$log"

# err+seh: Wine says so when it swallows a fault in a window procedure,
# which Windows would not.
export WINEDEBUG=${FUZZ_WINEDEBUG:--all,err+seh}
(cd "$folder" && WELO_FUZZ_SEED=$seed WELO_FUZZ_CALLS=$calls WELO_FUZZ_LOG=fuzz.log \
  exec wine welo-fuzz.exe doc.txt >stdout.txt 2>wine.txt) &
welo_pid=$!
(cd "$folder" && exec wine "$sender" "$seed" >sender.txt 2>&1) &
sender_pid=$!

# The number of calls made: the last call's, or what the last batch says
# (handlers that make no call can fill the end of the log).
made=0
count_calls() {
  local n
  n=$(tail -c 65536 "$log" | grep -aoE '^[0-9]+ |after [0-9]+ calls' | tail -1 | grep -oE '[0-9]+')
  # Handlers' long lines can fill the log's end: the count never goes back.
  if [ -n "$n" ] && [ "$n" -gt "$made" ]; then made=$n; fi
}

# After a fault the fatal-error handler plays its tune, writes the backup
# and the crash report and shows its message, which the sender answers.
finish() {
  if [ "$1" = fault ]; then
    for _ in $(seq 1 60); do kill -0 "$welo_pid" 2>/dev/null || break; sleep 0.5; done
  fi
  kill "$sender_pid" "$welo_pid" 2>/dev/null
  wait "$sender_pid" "$welo_pid" 2>/dev/null
}

verdict="" fault=""
last_count=-1 still=0 last_calls=-1 idle=0 ended=""
while [ -z "$verdict" ]; do
  sleep 0.5
  if tail -c 8192 "$log" | grep -aq '^FAIL'; then verdict="a check failed"; break; fi
  if [ -e "$folder/welo-crash.txt" ] || [ -e "$folder/welo-auto-save.tmp" ]; then verdict="fatal fault" fault=fault; break; fi
  if grep -q 'ignoring exception' "$folder/wine.txt"; then verdict="a fault Wine swallowed" fault=fault; break; fi
  if grep -q 'Unhandled exception' "$folder/wine.txt"; then verdict="a fault no handler took" fault=fault; break; fi
  if tail -c 8192 "$log" | grep -aq '^DONE'; then
    wine "$sender" ping >/dev/null 2>&1 || verdict="the editor does not answer after the last call"
    break
  fi
  # Handlers may go on with no call at all once the fuzzer has taken apart
  # its own menu of commands: the run ends there, with the calls it made.
  count_calls
  calls=$made
  if [ "$calls" = "$last_calls" ]; then idle=$((idle + 1)); else idle=0 last_calls=$calls; fi
  if [ "$idle" -ge $((hang_seconds * 4)) ]; then
    wine "$sender" ping >/dev/null 2>&1 || verdict="the editor does not answer after no call for $((hang_seconds * 2)) s"
    ended=" (no call for $((hang_seconds * 2)) s, the editor answering)"
    break
  fi
  if ! kill -0 "$welo_pid" 2>/dev/null; then
    wait "$welo_pid"
    verdict="the editor ended with status $?"
    break
  fi
  # Progress is the log growing: handlers that make no call still log their
  # batches, and the fuzzer may have removed its own menu of commands.
  count=$(stat -c %s "$log")
  if [ "$count" = "$last_count" ]; then
    still=$((still + 1))
    if [ "$still" -ge $((hang_seconds * 2)) ]; then
      verdict="no log line for $hang_seconds s"
      # Where every thread of the editor waits.
      [ -n "${FUZZ_SLEEP_TEST:-}" ] && { timeout 20 wine "$FUZZ_SLEEP_TEST" || echo "sleep test: no end"; } >"$folder/sleeptest.txt" 2>&1
      for t in $(pgrep fuzz_sender); do timeout 2 strace -tt -p $t 2>&1 | head -60; done >"$folder/syscalls.txt"
      ps -eLo pid,tid,stat,wchan:24,comm | grep -E 'welo-fuzz|fuzz_sender|wineserver|explorer' >"$folder/processes.txt"
      { timeout 60 wine "$sender" stacks; for _ in 1 2 3; do timeout 60 wine "$sender" stacks all; done; } 2>&1 |
      while read -r line; do
        echo "$line"
        command -v i686-w64-mingw32-addr2line >/dev/null || continue
        for offset in $(echo "$line" | grep -o 'welo[-a-z]*+0x[0-9a-f]*' | cut -d+ -f2); do
          echo "    $offset $(i686-w64-mingw32-addr2line -f -C -s -e "$welo" $(printf '0x%x' $((0x400000 + offset - 1))) | paste -sd' ')"
        done
      done >"$folder/threads.txt"
    fi
  else
    still=0 last_count=$count
  fi
done
finish "$fault"

if [ -z "$verdict" ]; then
  count_calls
  echo "fuzz seed $seed encoding $encoding: $made calls, ok$ended"
  [ -n "${FUZZ_KEEP:-}" ] || rm -rf "$folder"
  exit 0
fi
count_calls
echo "fuzz seed $seed encoding $encoding: FAILED after $made calls: $verdict"
echo "--- the log's last lines ($log)"
tail -25 "$log"
echo "--- the sender's last lines"
tail -8 "$folder/sender.txt"
grep -E 'err:seh|exception|fault' "$folder/wine.txt" | head -5
[ -s "$folder/threads.txt" ] && echo "--- the editor's threads: $folder/threads.txt"
# A file dialog may have moved the editor's current folder elsewhere; the
# fatal-error message names the report.
grep -a 'it says' "$folder/sender.txt" | tail -1
report=$(grep -ao 'A report of the error has been saved in [^ ]*welo-crash.txt' "$folder/sender.txt" | tail -1 |
  sed 's/.* saved in //')
if [ -n "$report" ]; then
  report=$(winepath -u "$report" 2>/dev/null)
  cp "$report" "$folder/crash-report.txt" 2>/dev/null
  echo "--- $report"
  cat "$report"
fi
exit 1
