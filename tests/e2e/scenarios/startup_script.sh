# A start-up script adds a menu with an item and a shortcut, and a filter
# that rewrites the text being saved; both are used from the keyboard. (Alt+T
# belongs to Forma&t, so the menu takes the mnemonic o.)
new_sandbox
trap cleanup_sandbox EXIT
cat > "$sandbox/startup.lua" <<'LUA'
local tools = window.menubar:addSubMenu("T&ools")
tools:add("&Stamp", "Ctrl+Shift+T", function() window.edit:insert("[stamp]") end)
window.onBeforeSave = function(name)
  return window.contextString .. "\r\n-- saved by script"
end
LUA
doc=$sandbox/scripted.txt
open_doc || exit 1
keys "$id" ctrl+shift+t
keys "$id" alt+o s
save_and_check "$id" "$doc" '[stamp][stamp]\r\n-- saved by script' || exit 1
close_welo "$id" || exit 1
