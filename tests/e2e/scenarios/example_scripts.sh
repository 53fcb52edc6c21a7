# The user guide's example scripts, each as the start-up script, used from
# the keyboard.
examples=$(cd "$(dirname "$WELO_EXE")/../docs/examples" 2>/dev/null && pwd || true)
[ -d "$examples" ] || examples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../docs/examples" && pwd)
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/example.txt

# Upper case: select a word, Ctrl+Shift+U.
cp "$examples/upper_case.lua" "$sandbox/startup.lua"
printf 'make this loud' > "$doc"
open_doc || exit 1
keys "$id" ctrl+Right shift+ctrl+Right ctrl+shift+u
save_and_check "$id" "$doc" 'make THIS loud' || exit 1
close_welo "$id" || exit 1

# Trim on save: blanks at line ends go when the file is written, from the
# screen too: what is typed after the save lands where the file says.
cp "$examples/trim_on_save.lua" "$sandbox/startup.lua"
printf 'one  \r\ntwo\t\r\nthree' > "$doc"
open_doc || exit 1
keys "$id" ctrl+End
type_text "$id" "  "
save_and_check "$id" "$doc" 'one\r\ntwo\r\nthree' || exit 1
keys "$id" ctrl+Home End
type_text "$id" "!"
save_and_check "$id" "$doc" 'one!\r\ntwo\r\nthree' || exit 1
close_welo "$id" || exit 1

# To-do list: Ctrl+Shift+L, choose the second entry, type where it lands.
cp "$examples/todo_list.lua" "$sandbox/startup.lua"
printf 'intro\r\nTODO first\r\nmiddle\r\nTODO second' > "$doc"
open_doc || exit 1
keys "$id" ctrl+shift+l
list=$(wait_window "^To-do list$") || exit 1
keys "$list" Down Return
wait_gone "^To-do list$" || exit 1
type_text "$id" "> "
save_and_check "$id" "$doc" 'intro\r\nTODO first\r\nmiddle\r\n> TODO second' || exit 1
close_welo "$id" || exit 1

# All three in one start-up script, as the guide says: one after the other,
# the second Tools menu line left out, so both commands share one menu.
{ cat "$examples/upper_case.lua"; grep -v '^local tools = ' "$examples/todo_list.lua"
  cat "$examples/trim_on_save.lua"; } > "$sandbox/startup.lua"
printf 'fix this  \r\nTODO one' > "$doc"
open_doc || exit 1
keys "$id" ctrl+Right shift+ctrl+Right ctrl+shift+u
keys "$id" alt+o t
list=$(wait_window "^To-do list$") || exit 1
keys "$list" Return
wait_gone "^To-do list$" || exit 1
type_text "$id" "> "
save_and_check "$id" "$doc" 'fix THIS\r\n> TODO one' || exit 1
close_welo "$id" || exit 1

# Text outside the ANSI code page. With scriptEncoding=65001 the scripts get
# it as UTF-8 and every character comes back.
printf 'scriptEncoding=65001\r\n' > "$sandbox/welo.ini"
cp "$examples/trim_on_save.lua" "$sandbox/startup.lua"
printf 'Привет 世界 \r\n😀 end\t' > "$doc"
open_doc || exit 1
save_and_check "$id" "$doc" 'Привет 世界\r\n😀 end' || exit 1
close_welo "$id" || exit 1

cp "$examples/upper_case.lua" "$sandbox/startup.lua"
printf 'Привет 世界 abc' > "$doc"
open_doc || exit 1
keys "$id" ctrl+a ctrl+shift+u
save_and_check "$id" "$doc" 'Привет 世界 ABC' || exit 1
close_welo "$id" || exit 1

# With the ANSI code page the script gets them as "?": what it changes is
# changed, and the characters it could not see stay as they were.
printf 'scriptEncoding=0\r\n' > "$sandbox/welo.ini"
printf 'Привет 世界 abc' > "$doc"
open_doc || exit 1
keys "$id" ctrl+a ctrl+shift+u
save_and_check "$id" "$doc" 'Привет 世界 ABC' || exit 1
! find_window "^Script error$" >/dev/null || fail "a script error was reported" || exit 1
close_welo "$id" || exit 1
