# The Edit menu opens from the keyboard as the text's context menu, with
# Shift+F10 and with the menu key; its items answer to their letters.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/menu.txt
open_doc || exit 1
type_text "$id" "first words"
keys "$id" shift+F10 a
type_text "$id" "X"
save_and_check "$id" "$doc" 'X' || exit 1
keys "$id" Menu a
type_text "$id" "Y"
save_and_check "$id" "$doc" 'Y' || exit 1
close_welo "$id" || exit 1
