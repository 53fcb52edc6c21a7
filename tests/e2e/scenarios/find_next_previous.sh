# Ctrl+F finds the first match after the caret, F3 the next, Shift+F3 the
# previous one.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/find.txt
printf 'a1 a2 a3' > "$doc"
open_doc || exit 1
keys "$id" ctrl+f
dialog=$(wait_window "^Find$") || exit 1
type_text "$dialog" "a"
keys "$dialog" Return
wait_gone "^Find$" || exit 1
keys "$id" F3 F3 shift+F3
type_text "$id" "X"
save_and_check "$id" "$doc" 'a1 X2 a3' || exit 1
close_welo "$id" || exit 1
