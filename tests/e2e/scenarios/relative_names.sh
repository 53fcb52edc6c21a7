# A file named relatively on the command line is saved where it was found,
# also after a file dialog has moved the current folder elsewhere; its
# recent-files entry keeps naming that file.
new_sandbox
trap cleanup_sandbox EXIT
mkdir "$sandbox/docs" "$sandbox/other"
printf 'old' > "$sandbox/docs/notes.txt"
printf 'elsewhere' > "$sandbox/other/notes.txt"
start_welo_at "$sandbox/docs" "$sandbox/welo.exe" notes.txt
id=$(wait_window "^notes.txt - Welo$") || exit 1
type_text "$id" "one "
save_and_check "$id" "$sandbox/docs/notes.txt" 'one old' || exit 1

# browse DIALOG-TITLE FOLDER: in a file dialog, goes into the folder, which
# makes it the current folder.
browse() {
  dialog=$(wait_window "^$1$") || return 1
  type_text "$dialog" "$(winpath "$2")"
  keys "$dialog" Return
  sleep 1
}
keys "$id" ctrl+shift+s
browse "Save as" "$sandbox/other" || exit 1
keys "$dialog" Escape
wait_gone "^Save as$" || exit 1
type_text "$id" "two "
save_and_check "$id" "$sandbox/docs/notes.txt" 'one two old' || exit 1

keys "$id" ctrl+o
browse "Open" "$sandbox/other" || exit 1
type_text "$dialog" "notes.txt"
keys "$dialog" Return
wait_gone "^Open$" || exit 1
keys "$id" alt+f f 1  # Recent files: 1. is the first file
sleep 1
type_text "$id" "three "
save_and_check "$id" "$sandbox/docs/notes.txt" 'three one two old' || exit 1
expect_bytes "$sandbox/other/notes.txt" 'elsewhere' || exit 1
[ "$(ls "$sandbox/docs")" = notes.txt ] || fail "left beside the file: $(ls "$sandbox/docs")" || exit 1
close_welo "$id" || exit 1
