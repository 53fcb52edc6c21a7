# Closing a modified document asks: Cancel stays, No discards, Yes saves.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/letter.txt
open_doc || exit 1
type_text "$id" "draft"
keys "$id" alt+F4
q=$(wait_window "^Question$") || exit 1
keys "$q" Escape
wait_gone "^Question$" || exit 1
kill -0 "$welo_pid" || fail "Cancel closed the editor" || exit 1
close_answering "$id" n || exit 1
[ ! -e "$doc" ] || fail "No wrote the file" || exit 1

open_doc || exit 1
type_text "$id" "final"
close_answering "$id" y || exit 1
expect_bytes "$doc" 'final' || exit 1
