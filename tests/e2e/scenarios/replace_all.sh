# Ctrl+H replaces every match inside the selection only, and in the whole
# text when nothing is selected; one Undo takes a replace-all back.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/pets.txt
printf 'cat cat\r\ncat cat' > "$doc"
open_doc || exit 1
keys "$id" shift+End ctrl+h
dialog=$(wait_window "^Search and replace$") || exit 1
type_text "$dialog" "cat"
keys "$dialog" Tab
type_text "$dialog" "dog"
keys "$dialog" Return
wait_gone "^Search and replace$" || exit 1
save_and_check "$id" "$doc" 'dog dog\r\ncat cat' || exit 1
keys "$id" Right ctrl+h
dialog=$(wait_window "^Search and replace$") || exit 1
keys "$dialog" End shift+Home
type_text "$dialog" "cat"
keys "$dialog" Tab End shift+Home
type_text "$dialog" "bird"
keys "$dialog" Return
wait_gone "^Search and replace$" || exit 1
save_and_check "$id" "$doc" 'dog dog\r\nbird bird' || exit 1
keys "$id" ctrl+z
save_and_check "$id" "$doc" 'dog dog\r\ncat cat' || exit 1
close_welo "$id" || exit 1
