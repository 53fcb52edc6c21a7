# Text typed into a new file named on the command line is saved with Ctrl+S.
new_sandbox
trap cleanup_sandbox EXIT
start_welo "$(winpath "$sandbox/notes.txt")"
id=$(wait_window "^notes.txt - Welo$") || exit 1
type_text "$id" "hello world"
keys "$id" Return
type_text "$id" "second line"
save_and_check "$id" "$sandbox/notes.txt" 'hello world\r\nsecond line' || exit 1
close_welo "$id" || exit 1
