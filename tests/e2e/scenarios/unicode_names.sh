# Names outside the ANSI code page: a Cyrillic and Chinese file name on the
# command line opens, edits and saves; a copy of the program in a folder so
# named, and longer than MAX_PATH, reads its welo.ini and startup.lua there
# and writes welo.ini back.
new_sandbox
trap cleanup_sandbox EXIT
name="тест 世界.txt"
printf 'old' > "$sandbox/$name"
start_welo "$name"
id=$(wait_window "^$name - Welo$") || exit 1
type_text "$id" "new "
save_and_check "$id" "$sandbox/$name" 'new old' || exit 1
close_welo "$id" || exit 1

folder=$sandbox
for level in 1 2 3 4 5 6; do folder="$folder/Папка 世界 $(printf 'x%.0s' {1..40})"; done
mkdir -p "$folder"
mv "$sandbox/welo.exe" "$folder/welo.exe"
printf 'defaultTabSpaces=3\r\n' > "$folder/welo.ini"
printf 'window.onBeforeSave = function() return window.contextString .. "[script]" end\n' \
  > "$folder/startup.lua"
doc=$sandbox/plain.txt
start_welo_at "$sandbox" "$folder/welo.exe" "$(winpath "$doc")"
id=$(wait_window "^plain.txt - Welo$") || exit 1
! find_window "^Script error$" >/dev/null || fail "the start-up script was not found" || exit 1
keys "$id" Tab
type_text "$id" "x"
save_and_check "$id" "$doc" '   x[script]' || exit 1
keys "$id" alt+t r  # Format > Auto reload, off
close_welo "$id" || exit 1
grep -q '^defaultTabSpaces=3' "$folder/welo.ini" || fail "welo.ini not written back" || exit 1
grep -q '^autoReload=0' "$folder/welo.ini" || fail "the changed setting not written" || exit 1
