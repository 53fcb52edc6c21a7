# Background runs never hold the editor: one that loops for ever lets the
# window close through the save question and onBeforeClose, and stops at
# Ctrl+Break; an Exit chosen from a background run raises onBeforeClose.
new_sandbox
trap cleanup_sandbox EXIT
marks_close='window.onBeforeClose = function()
  local marker = io.open("closed.txt", "w")
  marker:write("onBeforeClose")
  marker:close()
end'
printf '%s\nexecuteInBackground(function() while true do end end)\n' "$marks_close" > "$sandbox/startup.lua"

# Alt+F4 and No while the run loops: the window closes.
start_welo
id=$(wait_window "^Untitled - Welo$") || exit 1
type_text "$id" "draft"
close_answering "$id" n || exit 1
expect_bytes "$sandbox/closed.txt" 'onBeforeClose' || exit 1

# Typing goes on while the run loops; Ctrl+Break stops the run.
doc=$sandbox/typed.txt
open_doc || exit 1
type_text "$id" "typed"
keys "$id" ctrl+Break
close_interruption_report || exit 1
save_and_check "$id" "$doc" 'typed' || exit 1
close_welo "$id" || exit 1

# Exit from a background run.
rm -f "$sandbox/closed.txt"
{ echo "$marks_close"; cat <<'LUA'; } > "$sandbox/startup.lua"
executeInBackground(function()
  sleep(300)
  local file = window.menubar[1]
  for i = 1, #file do
    if file[i].text == "E&xit" then file[i].onAction() end
  end
end)
LUA
start_welo
wait_exit || exit 1
[ "$status" = 0 ] || fail "exit status $status after Exit" || exit 1
expect_bytes "$sandbox/closed.txt" 'onBeforeClose' || exit 1
