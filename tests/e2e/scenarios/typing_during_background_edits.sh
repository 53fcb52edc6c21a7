# Keys typed while four background runs edit the document one after the
# other: each run appends its marker, reads the text, its line count and last
# line, and inserts nothing at the end of what it read, with onEnter and
# onUpDown set. With the markers taken out, the text is exactly what was
# typed, every word whole, on its own line.
new_sandbox
trap cleanup_sandbox EXIT
cat > "$sandbox/startup.lua" <<'LUA'
window.onEnter = function(line, number) end
window.onUpDown = function(up, shift, ctrl, alt) end
for run = 1, 4 do
  executeInBackground(function()
    local marker = "<" .. run .. ">"
    -- Each run edits until the user has typed a quarter more of the words.
    local last = "typed" .. math.min(4 * run, 15) .. "\r\n"
    for _ = 1, 20000 do
      window.edit:append(marker)
      local text = window.edit.text
      local length = #text
      local lines, lastLine = #window.edit, window.edit[-1]
      window.edit:insert("", length, length)
      if text:find(last, 1, true) then break end
    end
    if run == 4 then
      local done = io.open("runs-done.txt", "w")
      done:write("done")
      done:close()
    end
  end)
end
LUA
doc=$sandbox/typed.txt
: > "$doc"
open_doc || exit 1
expected=
for n in $(seq 1 15); do
  type_text "$id" "typed$n"
  keys "$id" Return Up Down
  expected="${expected}typed$n\r\n"
done
wait_file "$sandbox/runs-done.txt" || exit 1
save_file "$id" "$doc"
sed 's/<[1-4]>//g' "$doc" > "$sandbox/unmarked.txt"
expect_bytes "$sandbox/unmarked.txt" "$expected" || exit 1
close_welo "$id" || exit 1
