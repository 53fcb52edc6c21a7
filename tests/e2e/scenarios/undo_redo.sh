# Undo and Redo walk back and forth over several steps (releasing an arrow
# key ends a step).
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/steps.txt
open_doc || exit 1
type_text "$id" "one"
keys "$id" Up
type_text "$id" " two"
keys "$id" Up
type_text "$id" " three"
keys "$id" ctrl+z
save_and_check "$id" "$doc" 'one two' || exit 1
keys "$id" ctrl+z ctrl+z
save_and_check "$id" "$doc" '' || exit 1
keys "$id" ctrl+shift+z
save_and_check "$id" "$doc" 'one' || exit 1
keys "$id" ctrl+shift+z ctrl+shift+z
save_and_check "$id" "$doc" 'one two three' || exit 1
close_welo "$id" || exit 1
