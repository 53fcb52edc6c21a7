# A file opened in one session is offered under File > Recent files in the
# next, and Alt+F, F, 1 opens it.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/remembered.txt
printf 'remembered text' > "$doc"
open_doc || exit 1
close_welo "$id" || exit 1
grep -q 'remembered.txt' "$sandbox/welo.ini" || fail "no recent entry in welo.ini" || exit 1
start_welo
id=$(wait_window "^Untitled - Welo$") || exit 1
keys "$id" alt+f f 1
wait_window "^remembered.txt - Welo$" >/dev/null || exit 1
type_text "$id" "+"
save_and_check "$id" "$doc" '+remembered text' || exit 1
close_welo "$id" || exit 1
