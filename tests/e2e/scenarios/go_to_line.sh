# Ctrl+G with a line number out of range warns and keeps the dialog open; a
# valid number then moves the caret to that line.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/lines.txt
printf 'first\r\nsecond\r\nthird' > "$doc"
open_doc || exit 1
keys "$id" ctrl+g
dialog=$(wait_window "^Go to line$") || exit 1
keys "$dialog" End BackSpace 9 Return
error=$(wait_window "^Error$") || exit 1
keys "$error" Return
wait_gone "^Error$" || exit 1
find_window "^Go to line$" >/dev/null || fail "the dialog closed after the warning" || exit 1
keys "$dialog" End BackSpace 2 Return
wait_gone "^Go to line$" || exit 1
type_text "$id" ">"
save_and_check "$id" "$doc" 'first\r\n>second\r\nthird' || exit 1
close_welo "$id" || exit 1
