# The editor starts untitled, reports its start-up time and closes on Alt+F4
# with exit status 0.
new_sandbox
trap cleanup_sandbox EXIT
start_welo
id=$(wait_window "^Untitled - Welo$") || exit 1
keys "$id" alt+F4
wait_exit || exit 1
[ "$status" = 0 ] || fail "exit status $status" || exit 1
grep -q '^Init time = [0-9]* ms' "$welo_out" || fail "no start-up line in: $(cat "$welo_out")" || exit 1
