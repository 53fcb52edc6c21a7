# Helpers for scenarios that drive the real welo.exe from outside, through X.
# Each scenario runs in its own folder holding a copy of welo.exe, so its
# configuration file and start-up script stay private.

E2E_TIMEOUT=${E2E_TIMEOUT:-15}

fail() { echo "FAIL: $*" >&2; return 1; }

# new_sandbox: makes $sandbox with a copy of the program.
new_sandbox() {
  sandbox=$(mktemp -d "${TMPDIR:-/tmp}/welo-e2e.XXXXXX")
  cp "$WELO_EXE" "$sandbox/welo.exe"
}

# start_welo [args...]: starts the editor in $sandbox; sets $welo_pid and $welo_out.
start_welo() {
  welo_out=$sandbox/stdout.txt
  (cd "$sandbox" && exec wine welo.exe "$@" >"$welo_out" 2>/dev/null) &
  welo_pid=$!
}

# wait_window NAME: waits for a window whose name matches, prints its id.
wait_window() {
  local id i
  for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
    id=$(xdotool search --name "$1" 2>/dev/null | tail -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  fail "no window named '$1'"
}

# wait_exit: waits for the editor to end and prints its exit status.
wait_exit() {
  local i
  for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
    if ! kill -0 "$welo_pid" 2>/dev/null; then
      wait "$welo_pid"; echo $?; return 0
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
