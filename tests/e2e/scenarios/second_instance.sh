# A second instance started on a file the first one has open ends itself with
# status 0; on another letter case of the name it stays.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/shared.txt
printf 'shared' > "$doc"
start_welo "$(winpath "$doc")"
first=$welo_pid
id=$(wait_window "^shared.txt - Welo$") || exit 1
start_welo "$(winpath "$doc")"
wait_exit || exit 1
[ "$status" = 0 ] || fail "second instance ended with $status" || exit 1
kill -0 "$first" || fail "the first instance is gone" || exit 1
start_welo "$(winpath "$sandbox")\\SHARED.TXT"
other=$(wait_window "^SHARED.TXT - Welo$") || exit 1
sleep 1
kill -0 "$welo_pid" || fail "an instance on another letter case ended" || exit 1
close_welo "$other" || exit 1
welo_pid=$first
activate "$id"
close_welo "$id" || exit 1
