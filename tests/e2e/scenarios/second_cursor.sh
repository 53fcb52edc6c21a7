# F4 plants and swaps the second cursor, Shift+F4 drops it, Ctrl+Shift+A
# selects from it to the caret.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/cursor.txt
open_doc || exit 1
type_text "$id" "abcdef"
keys "$id" Left Left Left F4 End F4
type_text "$id" "X"
save_and_check "$id" "$doc" 'abcXdef' || exit 1
keys "$id" F4 shift+F4 F4 Left Left ctrl+shift+a
type_text "$id" "Y"
save_and_check "$id" "$doc" 'abcXdY' || exit 1
close_welo "$id" || exit 1
