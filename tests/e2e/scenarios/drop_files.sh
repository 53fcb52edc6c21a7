# Files dropped on the window, from a folder named with blanks, Cyrillic and
# Chinese: one opens like File > Open (after the save question when modified,
# and Cancel stops it); of several, the first opens here and each other one in
# a new instance, and more than three new windows are asked for first; a file
# another window has open brings that window forward and leaves this
# document alone.
new_sandbox
trap 'end_others; cleanup_sandbox' EXIT
place="$sandbox/Папка 世界"
mkdir "$place"
for name in one two three four five six seven eight; do printf "$name on disk" > "$place/$name.txt"; done

# drop TITLE NAME...: drops the files NAME.txt on the window titled TITLE.
drop() {
  local title=$1 files=() name; shift
  for name in "$@"; do files+=("$(winpath "$place/$name.txt")"); done
  run_tool drop_files "$title" "${files[@]}" || fail "the drop on '$title' was not posted"
}
# no_window NAME: after a while for it to appear, there is still none.
no_window() { sleep 1; ! find_window "$1" >/dev/null || fail "a window '$1' appeared"; }
# windows_once NAME...: each NAME.txt has exactly one editor window.
windows_once() {
  local name count
  for name in "$@"; do
    wait_window "^$name.txt - Welo$" >/dev/null || return 1
    count=$(xdotool search --name "^$name.txt - Welo$" | wc -l)
    [ "$count" = 1 ] || fail "$name.txt has $count windows" || return 1
  done
}
# close_others: closes every editor window but this one ($id), one by one.
close_others() {
  local window i
  for window in $(xdotool search --name " - Welo$" 2>/dev/null); do
    [ "$window" = "$id" ] && continue
    activate "$window"
    keys "$window" alt+F4
    for i in $(seq 1 $((E2E_TIMEOUT * 10))); do
      xdotool getwindowname "$window" >/dev/null 2>&1 || continue 2
      sleep 0.1
    done
    fail "window $window did not close" || return 1
  done
}
# end_others: after a failure, ends the instances this scenario started.
end_others() {
  local window pid
  for window in $(xdotool search --name "^(one|two|three|four|five|six|seven|eight).txt - Welo$" 2>/dev/null); do
    pid=$(xdotool getwindowpid "$window" 2>/dev/null) && [ "$pid" != "${welo_pid:-}" ] && kill "$pid" 2>/dev/null
  done
}
# answer KEY TEXT: the save question says TEXT and gets KEY.
answer() {
  local q
  q=$(wait_window "^Question$") || return 1
  question_says "$2" || return 1
  keys "$q" "$1"
  wait_gone "^Question$"
}

start_welo
id=$(wait_window "^Untitled - Welo$") || exit 1
drop "Untitled - Welo" one || exit 1
wait_window "^one.txt - Welo$" >/dev/null || exit 1
no_window "^Question$" || exit 1

keys "$id" End
type_text "$id" "+"
drop "one.txt - Welo" two || exit 1
answer Escape "Do you want to save changes to one.txt before opening two.txt?" || exit 1
find_window "^one.txt - Welo$" >/dev/null || fail "Cancel let the drop open the file" || exit 1
drop "one.txt - Welo" two || exit 1
answer y "Do you want to save changes to one.txt before opening two.txt?" || exit 1
wait_window "^two.txt - Welo$" >/dev/null || exit 1
expect_bytes "$place/one.txt" 'one on disk+' || exit 1

# Cancel stops the whole drop: no new window for the others either.
type_text "$id" "+"
drop "two.txt - Welo" three four || exit 1
answer Escape "Do you want to save changes to two.txt before opening three.txt?" || exit 1
no_window "^four.txt - Welo$" || exit 1
drop "two.txt - Welo" three four || exit 1
answer n "Do you want to save changes to two.txt before opening three.txt?" || exit 1
wait_window "^three.txt - Welo$" >/dev/null || exit 1
other=$(wait_window "^four.txt - Welo$") || exit 1
expect_bytes "$place/two.txt" 'two on disk' || exit 1

# A file another window has: that window comes forward, nothing else changes.
activate "$id"
type_text "$id" "+"
drop "three.txt - Welo" four || exit 1
no_window "^Question$" || exit 1
find_window "^three.txt - Welo$" >/dev/null || fail "the document was replaced" || exit 1
windows_once four || exit 1
keys "$other" alt+F4
wait_gone "^four.txt - Welo$" || exit 1
activate "$id"
save_and_check "$id" "$place/three.txt" 'three on disk+' || exit 1

# Five files would make four new windows: asked first, and No does nothing.
drop "three.txt - Welo" four five six seven eight || exit 1
answer n "Open all 5 dropped files? The first opens in this window and each of the other 4 in a new Welo window." ||
  exit 1
no_window "^five.txt - Welo$" || exit 1
find_window "^three.txt - Welo$" >/dev/null || fail "No let the drop open a file" || exit 1
# Four files, three new windows, open without a question.
drop "three.txt - Welo" five six seven eight || exit 1
windows_once five six seven eight || exit 1
! find_window "^Question$" >/dev/null || fail "four files were asked for" || exit 1
# Yes opens them all; those already open somewhere only come forward.
drop "five.txt - Welo" one six seven eight two || exit 1
answer y "Open all 5 dropped files? The first opens in this window and each of the other 4 in a new Welo window." ||
  exit 1
wait_window "^one.txt - Welo$" >/dev/null || exit 1
sleep 2  # the new instances for files already open end by themselves
windows_once one two six seven eight || exit 1

close_others || exit 1
activate "$id"
close_welo "$id" || exit 1
