-- Removes blanks and tabs at the ends of lines whenever the document is saved.
window.onBeforeSave = function(fileName)
  local text = window.contextString
  if not text then return end
  local trimmed, count = text:preg_replace("/[ \t]+$/m", "")
  if count > 0 then return trimmed end
end
