# Whatever a script does to hold the UI thread, Ctrl+Shift+Delete ends the
# editor with status 1, the backup written and its message up within 2 s of
# the key (Wine without a window manager then takes 2 s more to close a
# window); the backup holds the text; and the next start offers its
# recovery copy. Where the script sits in one native call
# the watcher's question comes after a second, and the key is pressed in it:
# under Wine only a window of the watcher's own sees keys then. Ctrl+Break
# still stops a script that cleared every hook.
new_sandbox
trap cleanup_sandbox EXIT
cat > "$sandbox/startup.lua" <<'LUA'
local tools = window.menubar:addSubMenu("T&ools")
tools:add("&Stuck", "Ctrl+Shift+K", function() dofile("stuck.lua") end)
LUA
doc=$sandbox/kept.txt

stuck_cases=(
  "while true do end"
  "debug.sethook() while true do end"
  "debug.sethook(function() end, 'l') while true do end"
  $'debug.sethook(function() while true do end end, \'l\')\nlocal a = 1\na = 2'
  "xpcall(error, function() while true do end end)"
  "local p = newproxy(true) getmetatable(p).__gc = function() while true do end end p = nil collectgarbage()"
  "local found = string.rep('a', 1e6):find('.-b')"
  "os.execute('ping -n 600 127.0.0.1 > nul')"
  "io.popen('ping -n 600 127.0.0.1'):read('*a')"
  "for i = 1, 30 do local s = string.rep('ab', 2^27) end"
)
for code in "${stuck_cases[@]}"; do
  printf '%s\n' "$code" > "$sandbox/stuck.lua"
  printf 'kept' > "$doc"
  rm -f "$sandbox/welo-auto-save.tmp"
  open_doc || exit 1
  keys "$id" End
  type_text "$id" " typed"
  wait_copy || exit 1
  sleep 1.5  # the copy follows the last keys
  keys "$id" ctrl+shift+k
  sleep 1.5
  target=$id
  question=$(find_window "^Welo$") && target=$question
  start=$(date +%s%N)
  # Held as long as a person holds a key, not the instant xdotool key takes.
  xdotool windowfocus --sync "$target" 2>/dev/null
  xdotool keydown ctrl+shift+Delete; sleep 0.15; xdotool keyup ctrl+shift+Delete
  box=$(wait_window "^Error$") || { fail "no backup message for: $code"; exit 1; }
  shown=$(( ($(date +%s%N) - start) / 1000000 ))
  echo "  $shown ms to the backup's message: ${code//$'\n'/ }"
  [ "$shown" -le 2000 ] || fail "the backup's message came after $shown ms for: $code" || exit 1
  keys "$box" Return
  wait_exit || exit 1
  [ "$status" = 1 ] || fail "exit status $status for: $code" || exit 1
  expect_bytes "$sandbox/welo-auto-save.tmp" 'k\0e\0p\0t\0 \0t\0y\0p\0e\0d\0' || { fail "for: $code"; exit 1; }
  start_welo
  question=$(recovery_question) || { fail "no copy offered after: $code"; exit 1; }
  keys "$question" Tab space  # Discard
  wait_gone "^Recover unsaved text$" || exit 1
  id=$(wait_window "^Untitled - Welo$") || exit 1
  close_welo "$id" || exit 1
done

# Ctrl+Break stops a script that took every hook away.
printf 'debug.sethook() while true do end\n' > "$sandbox/stuck.lua"
open_doc || exit 1
keys "$id" ctrl+shift+k
sleep 1
keys "$id" ctrl+Break
close_interruption_report || exit 1
close_welo "$id" || exit 1
