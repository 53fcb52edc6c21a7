# The question about unsaved texts: with two editors running and one killed,
# the next start offers only the dead one's text and leaves the live one's
# copy alone; Discard deletes the copies and the next start asks nothing;
# where the program's folder cannot hold copies they go to %LOCALAPPDATA%.
new_sandbox
trap 'kill "$first_pid" 2>/dev/null; cleanup_sandbox' EXIT
printf 'a' > "$sandbox/a.txt"
printf 'b' > "$sandbox/b.txt"

doc=$sandbox/a.txt
open_doc || exit 1
first_pid=$welo_pid first_id=$id
keys "$first_id" End
type_text "$first_id" " live"
wait_copy || exit 1
live_copy=$(copies)
doc=$sandbox/b.txt
open_doc || exit 1
keys "$id" End
type_text "$id" " killed"
sleep 3
[ "$(copies | wc -l)" = 2 ] || fail "not two copies: [$(copies)]" || exit 1
live_bytes=$(od -An -tx1 "$live_copy")
hard_kill

start_welo
question=$(recovery_question) || exit 1
said=$(run_tool dialog_text "Recover unsaved text" 2>/dev/null)
[[ "$said" == *"b.txt, copied "* && "$said" != *"a.txt"* ]] || fail "the question says [$said]" || exit 1
keys "$question" Tab space  # Discard, the button after Restore
wait_gone "^Recover unsaved text$" || exit 1
id=$(wait_window "^Untitled - Welo$") || exit 1
[ "$(copies)" = "$live_copy" ] || fail "copies left: [$(copies)]" || exit 1
[ "$(od -An -tx1 "$live_copy")" = "$live_bytes" ] || fail "the live editor's copy was touched" || exit 1
close_welo "$id" || exit 1

start_welo
id=$(wait_window "^Untitled - Welo$") || exit 1
sleep 1
! find_window "^Recover unsaved text$" >/dev/null || fail "asked again after Discard" || exit 1
close_welo "$id" || exit 1
welo_pid=$first_pid
activate "$first_id"
close_answering "$first_id" n || exit 1
[ -z "$(copies)" ] || fail "copies left: [$(copies)]" || exit 1

# Two editors killed: the first copy comes back here, the other in a new window.
killed=
for name in a b; do
  doc=$sandbox/$name.txt
  open_doc || exit 1
  keys "$id" End
  type_text "$id" " again"
  sleep 2.5
  killed="$killed $welo_pid"
done
for welo_pid in $killed; do hard_kill; done
[ "$(copies | wc -l)" = 2 ] || fail "not two copies: [$(copies)]" || exit 1
start_welo
question=$(recovery_question) || exit 1
said=$(run_tool dialog_text "Recover unsaved text" 2>/dev/null)
[[ "$said" == "Welo ended before 2 texts were saved."*"a.txt, copied "*"b.txt, copied "* ]] ||
  fail "the question says [$said]" || exit 1
keys "$question" Return
here=$(wait_window "^a.txt - Welo$") || exit 1
other=$(wait_window "^b.txt - Welo$") || exit 1
sleep 1
activate "$here"
save_and_check "$here" "$sandbox/a.txt" 'a again' || exit 1
activate "$other"
save_and_check "$other" "$sandbox/b.txt" 'b again' || exit 1
keys "$other" alt+F4
wait_gone "^b.txt - Welo$" || exit 1
activate "$here"
close_welo "$here" || exit 1
[ -z "$(copies)" ] || fail "copies left after both were saved: [$(copies)]" || exit 1

# A file where the folder would be: the copy goes to %LOCALAPPDATA%\Welo\recovery.
: > "$sandbox/recovery"
mkdir "$sandbox/local"
# Wine sets the variable for every process it starts; a command processor
# hands the editor another.
start_with_local() {
  welo_out=$sandbox/stdout.txt
  (cd "$sandbox" && exec wine cmd /c "set LOCALAPPDATA=$(winpath "$sandbox/local")&& welo.exe" >"$welo_out" 2>/dev/null) &
  welo_pid=$!
}
start_with_local
id=$(wait_window "^Untitled - Welo$") || exit 1
type_text "$id" "elsewhere"
wait_copy "$sandbox/local/Welo/recovery" || exit 1
hard_kill all  # the editor and the command processor that started it
start_with_local
question=$(recovery_question) || exit 1
keys "$question" Escape  # kept for the next start
wait_gone "^Recover unsaved text$" || exit 1
id=$(wait_window "^Untitled - Welo$") || exit 1
[ -n "$(copies "$sandbox/local/Welo/recovery")" ] || fail "Keep did not keep the copy" || exit 1
keys "$id" alt+F4
wait_gone "^Untitled - Welo$" || exit 1
