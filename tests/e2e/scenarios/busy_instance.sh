# An instance whose start-up script keeps it busy does not answer the other
# instances' question whether it has a file open; an instance started on a
# file meanwhile takes it as not having it and opens the file itself.
new_sandbox
trap 'kill "$busy" 2>/dev/null; cleanup_sandbox' EXIT
mkdir "$sandbox/busy"
cp "$WELO_EXE" "$sandbox/busy/welo.exe"
echo 'while true do end' > "$sandbox/busy/startup.lua"
start_welo_at "$sandbox/busy" welo.exe
busy=$welo_pid
sleep 2  # its window exists, its thread runs the script
doc=$sandbox/notes.txt
printf 'notes' > "$doc"
open_doc || exit 1
kill -0 "$busy" || fail "the busy instance is gone" || exit 1
close_welo "$id" || exit 1
