# Helpers for scenarios that drive the real welo.exe from outside, through X.
# Each scenario runs in its own folder holding a copy of welo.exe, so its
# configuration file and start-up script stay private.

E2E_TIMEOUT=${E2E_TIMEOUT:-15}

fail() { echo "FAIL: $*" >&2; return 1; }

# new_sandbox: makes $sandbox with a copy of the program and an empty start-up
# script (without one, start-up opens a "Script error" window).
new_sandbox() {
  sandbox=$(mktemp -d "${TMPDIR:-/tmp}/welo-e2e.XXXXXX")
  cp "$WELO_EXE" "$sandbox/welo.exe"
  : >"$sandbox/startup.lua"
}

# start_welo [args...]: starts the editor in $sandbox; sets $welo_pid and $welo_out.
start_welo() {
  welo_out=$sandbox/stdout.txt
  (cd "$sandbox" && exec wine welo.exe "$@" >"$welo_out" 2>/dev/null) &
  welo_pid=$!
}

# start_welo_at FOLDER PROGRAM [args...]: the same from another current folder,
# or with a copy of the program elsewhere.
start_welo_at() {
  local folder=$1 program=$2
  shift 2
  welo_out=$sandbox/stdout.txt
  (cd "$folder" && exec wine "$program" "$@" >"$welo_out" 2>/dev/null) &
  welo_pid=$!
}

# run_tool NAME ARGS...: runs the test program tests/e2e/tools/NAME.cpp.
run_tool() { local name=$1; shift; wine "$E2E_TOOLS/$name.exe" "$@"; }

# send_message ARGS...: runs the message sender against the editor's window
# (see tests/e2e/tools/window_message_sender.cpp) and prints what it says.
send_message() { run_tool window_message_sender "$@" 2>/dev/null | tr -d '\r'; }

# question_says TEXT: the open "Question" box says exactly TEXT.
question_says() {
  local said
  said=$(run_tool dialog_text Question 2>/dev/null)
  [ "$said" = "$1" ] || fail "the question says [$said], expected [$1]"
}

# expect_alive WHAT: the editor is still running.
expect_alive() {
  sleep 0.5
  kill -0 "$welo_pid" 2>/dev/null || fail "the editor ended after $1"
}

# find_window NAME: the id of a window whose name matches the extended
# regular expression, letter case included (xdotool's own search ignores it).
find_window() {
  local id
  for id in $(xdotool search --name "$1" 2>/dev/null); do
    [[ "$(xdotool getwindowname "$id" 2>/dev/null)" =~ $1 ]] && { echo "$id"; return 0; }
  done
  return 1
}

# wait_window NAME: waits for a window whose name matches, prints its id.
wait_window() {
  local i
  for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
    find_window "$1" && return 0
    sleep 0.1
  done
  fail "no window named '$1'"
}

# wait_exit: waits for the editor to end and sets $status to its exit status.
wait_exit() {
  local i
  for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
    if ! kill -0 "$welo_pid" 2>/dev/null; then
      wait "$welo_pid"; status=$?
      return 0
    fi
    sleep 0.1
  done
  kill "$welo_pid" 2>/dev/null
  fail "the editor did not end"
}

# keys WINDOW KEY...: focuses the window and types the keys (xdotool names).
keys() {
  local id=$1; shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  xdotool key --clearmodifiers --delay 60 "$@"
}

# type_text WINDOW TEXT
type_text() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool type --delay 40 "$2"
}

cleanup_sandbox() {
  [ -n "${welo_pid:-}" ] && kill "$welo_pid" 2>/dev/null
  rm -rf "$sandbox"
}

# winpath LINUXPATH: the path as the Windows program sees it.
winpath() { winepath -w "$1" 2>/dev/null; }

# wait_file PATH: waits until the file exists and is not empty.
wait_file() {
  local i
  for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "no file $1"
}

# wait_gone NAME: waits until no window matches.
wait_gone() {
  local i
  for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
    find_window "$1" >/dev/null || return 0
    sleep 0.1
  done
  fail "window '$1' is still there"
}

# expect_bytes FILE EXPECTED (printf format): compares a file's bytes.
expect_bytes() {
  local want got
  want=$(printf "$2" | od -An -tx1 | tr -s ' \n' ' ')
  got=$(od -An -tx1 "$1" | tr -s ' \n' ' ')
  [ "$want" = "$got" ] || fail "$1 holds [$got], expected [$want]"
}

# save_file WINDOW FILE: Ctrl+S, then waits until the file has been written.
save_file() {
  local before
  before=$(stat -c %Y.%s "$2" 2>/dev/null)
  keys "$1" ctrl+s
  local i
  for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
    [ "$(stat -c %Y.%s "$2" 2>/dev/null)" != "$before" ] && break
    sleep 0.1
  done
  sleep 0.2
}

# save_and_check WINDOW FILE EXPECTED: Ctrl+S, then the file's bytes.
save_and_check() {
  save_file "$1" "$2"
  expect_bytes "$2" "$3"
}

# save_and_compare WINDOW FILE TEXT: Ctrl+S, then the file must hold TEXT
# exactly (for texts too large to show byte by byte).
save_and_compare() {
  save_file "$1" "$2"
  printf '%s' "$3" >"$sandbox/expected"
  cmp -s "$2" "$sandbox/expected" || fail "$2 does not hold the expected text"
}

# close_welo WINDOW: Alt+F4 and a clean exit with status 0.
close_welo() {
  keys "$1" alt+F4
  wait_exit || return 1
  [ "$status" = 0 ] || fail "exit status $status"
}

# activate WINDOW [X Y]: a click into the window (at 300, 200, in the text of
# the main window, unless told where), for when another program's window
# closed or came up and left it inactive (there is no window manager to pass
# the activation on). It is raised first, so the click lands on it.
activate() {
  xdotool windowraise "$1"
  xdotool mousemove --window "$1" "${2:-300}" "${3:-200}" click 1
  sleep 0.3
}

# open_doc: starts the editor on $doc and waits for its window; sets $id.
open_doc() {
  start_welo "$(winpath "$doc")"
  id=$(wait_window "^$(basename "$doc") - Welo$")
}

# close_answering WINDOW KEY: Alt+F4, KEY (n or y) to the save question, and
# a clean exit with status 0.
close_answering() {
  keys "$1" alt+F4
  local question
  question=$(wait_window "^Question$") || return 1
  keys "$question" "$2"
  wait_exit || return 1
  [ "$status" = 0 ] || fail "exit status $status after $2"
}

# emergency_exit WINDOW: Ctrl+Shift+Delete and Enter on the fault's message;
# the editor ends with status 1.
emergency_exit() {
  keys "$1" ctrl+shift+Delete
  local box
  box=$(wait_window "^Error$") || { tail -5 "$welo_out" >&2; return 1; }
  keys "$box" Return
  wait_exit || return 1
  [ "$status" = 1 ] || fail "exit status $status after the emergency exit"
}

# close_interruption_report: waits for the "Script error" window of a script
# the user interrupted and closes it; the editor's window is active again.
close_interruption_report() {
  local report
  report=$(wait_window "^Script error$") || return 1
  grep -q "script interrupted by the user" "$welo_out" || fail "no interruption reported" || return 1
  # The still-running question may have been the last active window; the
  # click goes into the report's text, clear of its Close button.
  activate "$report" 200 80
  keys "$report" Escape
  wait_gone "^Script error$"
}

# hard_kill [all]: ends the editor as a power cut would: kill -9 of the
# Linux process that runs welo.exe (the one started last, which wine runs in
# its own process, and anything it handed on to; with "all", every editor
# running in the sandbox), without any message; then waits until it is gone.
hard_kill() {
  local pid
  pkill -9 -P "$welo_pid" 2>/dev/null
  kill -9 "$welo_pid" 2>/dev/null
  if [ "${1:-}" = all ]; then
    for pid in $(pgrep -f 'welo.exe' 2>/dev/null); do
      [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$(readlink -f "$sandbox")" ] && kill -9 "$pid" 2>/dev/null
    done
  fi
  wait "$welo_pid" 2>/dev/null
  sleep 0.5
}

# copies [FOLDER]: the recovery copies in the folder (the sandbox's own by default).
copies() { ls "${1:-$sandbox/recovery}"/welo-*.copy 2>/dev/null; }

# wait_copy [FOLDER]: waits until a recovery copy is there.
wait_copy() {
  local i
  for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
    [ -n "$(copies "$@")" ] && return 0
    sleep 0.1
  done
  fail "no recovery copy in ${1:-$sandbox/recovery}"
}

# recovery_question: waits for the question about recovery copies and prints its id.
recovery_question() { wait_window "^Recover unsaved text$"; }
