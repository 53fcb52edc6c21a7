# A menu command whose script never returns (a loop, or a long sleep) holds
# the UI thread. Ctrl+Break stops it with a script error; the text stays,
# with the keys typed while the script ran, ready to be saved; the
# emergency exit still leaves the backup; and after a few seconds the editor
# asks whether to stop it.
new_sandbox
trap cleanup_sandbox EXIT
cat > "$sandbox/startup.lua" <<'LUA'
local tools = window.menubar:addSubMenu("T&ools")
tools:add("&Loop", "Ctrl+Shift+K", function() while true do end end)
tools:add("&Sleep", "Ctrl+Shift+J", function() sleep(600000) end)
LUA
doc=$sandbox/kept.txt
printf 'kept' > "$doc"

# Ctrl+Break; what was typed meanwhile reaches the text, and Ctrl+S saves it.
for command in ctrl+shift+k ctrl+shift+j; do
  printf 'kept' > "$doc"
  open_doc || exit 1
  keys "$id" End
  keys "$id" "$command"
  sleep 1
  type_text "$id" " typed"
  keys "$id" ctrl+Break
  close_interruption_report || exit 1
  save_and_check "$id" "$doc" 'kept typed' || exit 1
  close_welo "$id" || exit 1
done

# The emergency exit interrupts the loop, then backs the text up as ever.
open_doc || exit 1
keys "$id" End
type_text "$id" " rescued"
keys "$id" ctrl+shift+k
sleep 1
emergency_exit "$id" || exit 1
expect_bytes "$sandbox/welo-auto-save.tmp" 'k\0e\0p\0t\0 \0t\0y\0p\0e\0d\0 \0r\0e\0s\0c\0u\0e\0d\0' || exit 1
# The recovery copy the exit may leave is offered at the next start
# (stuck_scripts.sh); here the next start is another test.
rm -rf "$sandbox/recovery"

# Without the key, the question comes after a few seconds; Stop stops it.
open_doc || exit 1
keys "$id" ctrl+shift+k
question=$(wait_window "^Welo$") || exit 1
keys "$question" Return
wait_gone "^Welo$" || exit 1
close_interruption_report || exit 1
close_welo "$id" || exit 1
