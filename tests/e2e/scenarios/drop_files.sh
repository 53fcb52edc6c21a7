# Files dropped on the window: one opens like File > Open (after the save
# question when modified, and Cancel stops it); of several, the first opens
# here and each other one in a new instance; a file another window has open
# brings that window forward and leaves this document alone.
new_sandbox
trap cleanup_sandbox EXIT
for name in one two three four; do printf "$name on disk" > "$sandbox/$name.txt"; done

# drop TITLE NAME...: drops the sandbox files NAME on the window titled TITLE.
drop() {
  local title=$1 files=() name; shift
  for name in "$@"; do files+=("$(winpath "$sandbox/$name")"); done
  run_tool drop_files "$title" "${files[@]}" || fail "the drop on '$title' was not posted"
}
# no_window NAME: after a while for it to appear, there is still none.
no_window() { sleep 1; ! find_window "$1" >/dev/null || fail "a window '$1' appeared"; }

start_welo
id=$(wait_window "^Untitled - Welo$") || exit 1
drop "Untitled - Welo" one.txt || exit 1
wait_window "^one.txt - Welo$" >/dev/null || exit 1
no_window "^Question$" || exit 1

keys "$id" End
type_text "$id" "+"
drop "one.txt - Welo" two.txt || exit 1
q=$(wait_window "^Question$") || exit 1
keys "$q" Escape
wait_gone "^Question$" || exit 1
find_window "^one.txt - Welo$" >/dev/null || fail "Cancel let the drop open the file" || exit 1
drop "one.txt - Welo" two.txt || exit 1
q=$(wait_window "^Question$") || exit 1
keys "$q" y
wait_window "^two.txt - Welo$" >/dev/null || exit 1
expect_bytes "$sandbox/one.txt" 'one on disk+' || exit 1

drop "two.txt - Welo" three.txt four.txt || exit 1
wait_window "^three.txt - Welo$" >/dev/null || exit 1
other=$(wait_window "^four.txt - Welo$") || exit 1

activate "$id"
type_text "$id" "+"
drop "three.txt - Welo" four.txt || exit 1
no_window "^Question$" || exit 1
find_window "^three.txt - Welo$" >/dev/null || fail "the document was replaced" || exit 1
[ "$(xdotool search --name "^four.txt - Welo$" | wc -l)" = 1 ] || fail "four.txt was opened twice" || exit 1

keys "$other" alt+F4
wait_gone "^four.txt - Welo$" || exit 1
activate "$id"
close_answering "$id" n || exit 1
expect_bytes "$sandbox/three.txt" 'three on disk' || exit 1
