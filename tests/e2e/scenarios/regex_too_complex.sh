# A regular expression that backtracks without end is not taken for "no
# match": Find from the dialog, F3 and Replace all each say it is too complex,
# and the text and the caret stay as they were.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/runaway.txt
printf 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\r\nend' > "$doc"
open_doc || exit 1
keys "$id" ctrl+f
dialog=$(wait_window "^Find$") || exit 1
type_text "$dialog" '(a+)+$'
keys "$dialog" alt+x Return
message=$(wait_window "^Error$") || exit 1
keys "$message" Return
wait_gone "^Find$" || exit 1
keys "$id" F3
message=$(wait_window "^Error$") || exit 1
keys "$message" Return
wait_gone "^Error$" || exit 1
keys "$id" ctrl+h
dialog=$(wait_window "^Search and replace$") || exit 1
keys "$dialog" Tab
type_text "$dialog" 'x'
keys "$dialog" Return
message=$(wait_window "^Error$") || exit 1
keys "$message" Return
wait_gone "^Search and replace$" || exit 1
type_text "$id" "Z"
save_and_check "$id" "$doc" 'Zaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\r\nend' || exit 1
close_welo "$id" || exit 1
