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

# save_and_check WINDOW FILE EXPECTED: Ctrl+S, then the file's bytes.
save_and_check() {
  local before
  before=$(stat -c %Y.%s "$2" 2>/dev/null)
  keys "$1" ctrl+s
  local i
  for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
    [ "$(stat -c %Y.%s "$2" 2>/dev/null)" != "$before" ] && break
    sleep 0.1
  done
  sleep 0.2
  expect_bytes "$2" "$3"
}

# close_welo WINDOW: Alt+F4 and a clean exit with status 0.
close_welo() {
  keys "$1" alt+F4
  wait_exit || return 1
  [ "$status" = 0 ] || fail "exit status $status"
}

# activate WINDOW: a click into the window, for when another program's window
# closed and left none active (there is no window manager to pass it on).
activate() {
  xdotool mousemove --window "$1" 300 200 click 1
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
  activate "$report"  # the still-running question may have been the last active window
  keys "$report" Escape
  wait_gone "^Script error$"
}
