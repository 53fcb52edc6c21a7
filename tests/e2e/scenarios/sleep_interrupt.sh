# A menu command that sleeps holds the UI thread too: Ctrl+Break ends the
# sleep with the interruption's script error, and what was typed meanwhile
# reaches the text.
new_sandbox
trap cleanup_sandbox EXIT
cat > "$sandbox/startup.lua" <<'LUA'
local tools = window.menubar:addSubMenu("T&ools")
tools:add("&Sleep", "Ctrl+Shift+K", function() sleep(600000) end)
LUA
doc=$sandbox/slept.txt
printf 'kept' > "$doc"
open_doc || exit 1
keys "$id" End ctrl+shift+k
sleep 1
type_text "$id" " typed"
keys "$id" ctrl+Break
close_interruption_report || exit 1
save_and_check "$id" "$doc" 'kept typed' || exit 1
close_welo "$id" || exit 1
