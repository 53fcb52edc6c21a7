-- Tools > Upper case (Ctrl+Shift+U): turns the selected text to capitals.
-- Put scriptEncoding=65001 in welo.ini and the selection comes as UTF-8, so
-- any character passes through (string.upper changes only A to Z); with the
-- default 0 a selection holding characters outside the ANSI code page is
-- left as it is, with a script error saying so.
local tools = window.menubar:addSubMenu("T&ools")
tools:add("&Upper case", "Ctrl+Shift+U", function()
  local selected = window.edit.selectedText
  if selected then
    window.edit.selectedText = selected:upper()
  end
end)
