-- Tools > To-do list (Ctrl+Shift+L): lists the lines that hold TODO and moves
-- the caret to the one chosen. Put scriptEncoding=65001 in welo.ini to see
-- every character of the lines in the list; it only reads, so nothing is
-- lost with the default 0 either.
local tools = window.menubar:addSubMenu("T&ools")
tools:add("&To-do list", "Ctrl+Shift+L", function()
  local edit = window.edit
  local items, lines = {}, {}
  for n = 1, edit.lineCount do
    local line = edit[n]
    if line and line:find("TODO", 1, true) then
      items[#items + 1] = n .. ": " .. line
      lines[#lines + 1] = n
    end
  end
  if #items == 0 then
    alert("Nothing left to do.", "To-do list")
    return
  end
  local text, position = choice("Lines with TODO:", items, "To-do list")
  if position then
    edit.currentLine = lines[position]
    edit:focus()
  end
end)
