# Ctrl+O opens a file through the Open dialog; Ctrl+Shift+S writes it under a
# new name through the Save as dialog.
new_sandbox
trap cleanup_sandbox EXIT
printf 'from disk' > "$sandbox/source.txt"
start_welo
id=$(wait_window "^Untitled - Welo$") || exit 1
keys "$id" ctrl+o
dialog=$(wait_window "^Open$") || exit 1
type_text "$dialog" "$(winpath "$sandbox/source.txt")"
keys "$dialog" Return
wait_window "^source.txt - Welo$" >/dev/null || exit 1
keys "$id" ctrl+shift+s
dialog=$(wait_window "^Save as$") || exit 1
type_text "$dialog" "$(winpath "$sandbox/copy.txt")"
keys "$dialog" Return
wait_window "^copy.txt - Welo$" >/dev/null || exit 1
expect_bytes "$sandbox/copy.txt" 'from disk' || exit 1
close_welo "$id" || exit 1
