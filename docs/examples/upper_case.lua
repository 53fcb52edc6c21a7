-- Tools > Upper case (Ctrl+Shift+U): turns the selected text to capitals.
-- Put scriptEncoding=65001 in welo.ini and the selection comes as UTF-8, so
-- any character passes through (string.upper changes only A to Z); with the
-- default 0 characters outside the ANSI code page come as "?" and stay as
-- they are in the text.
local tools = window.menubar:addSubMenu("T&ools")
tools:add("&Upper case", "Ctrl+Shift+U", function()
  local selected = window.edit.selectedText
  if selected then
    window.edit.selectedText = selected:upper()
  end
end)
