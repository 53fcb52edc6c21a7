-- Tools > Upper case (Ctrl+Shift+U): turns the selected text to capitals.
local tools = window.menubar:addSubMenu("T&ools")
tools:add("&Upper case", "Ctrl+Shift+U", function()
  local selected = window.edit.selectedText
  if selected then
    window.edit.selectedText = selected:upper()
  end
end)
