-- Removes blanks and tabs at the ends of lines whenever the document is saved,
-- from the text on the screen as from the file (one Undo brings them back).
-- Put scriptEncoding=65001 in welo.ini and the text comes as UTF-8, so any
-- character passes through; with the default 0 characters outside the ANSI
-- code page come as "?" and are saved as they are.
window.onBeforeSave = function(fileName)
  local text = window.contextString
  if not text then return end
  local trimmed, count = text:preg_replace("/[ \t]+$/m", "")
  if count > 0 then
    window.edit.text = trimmed
    return trimmed
  end
end
