# Enter copies the line's indentation (a tab and two blanks), smart Home goes
# to the first non-blank, and in space mode Tab and Shift+Tab indent and
# outdent a three-line selection by one level.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/indent.txt
open_doc || exit 1
keys "$id" Tab space space
type_text "$id" "word"
keys "$id" Left Left Left Return
type_text "$id" "x"
keys "$id" End Home
type_text "$id" "["
save_and_check "$id" "$doc" '\t  w\r\n\t  [xord' || exit 1
close_welo "$id" || exit 1

printf 'a\r\n    b\r\nc' > "$doc"
open_doc || exit 1
keys "$id" alt+t m s ctrl+a Tab
save_and_check "$id" "$doc" '    a\r\n        b\r\n    c' || exit 1
keys "$id" shift+Tab shift+Tab
save_and_check "$id" "$doc" 'a\r\nb\r\nc' || exit 1
close_welo "$id" || exit 1
