# Unsaved text survives a hard kill (kill -9, as a power cut): the next start
# offers it back, Enter restores it bound to its file, and Ctrl+S writes it
# there; the same for an untitled text, and for a file that changed on disk
# meanwhile, which is said before saving. A clean exit leaves no copy.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/notes.txt
printf 'first' > "$doc"

# A file's unsaved text, restored at the next start, with a file on the command line.
open_doc || exit 1
keys "$id" End
type_text "$id" " second"
sleep 3
[ -n "$(copies)" ] || fail "no copy 3 s after typing" || exit 1
hard_kill
start_welo "$(winpath "$doc")"
question=$(recovery_question) || exit 1
said=$(run_tool dialog_text "Recover unsaved text" 2>/dev/null)
[[ "$said" == *"notes.txt, copied "*", 12 characters"* ]] || fail "the question says [$said]" || exit 1
keys "$question" Return
id=$(wait_window "^notes.txt - Welo$") || exit 1
save_and_check "$id" "$doc" 'first second' || exit 1
close_welo "$id" || exit 1
[ -z "$(copies)" ] || fail "a clean exit left a copy" || exit 1
[ ! -e "$sandbox/recovery" ] || fail "a clean exit left the recovery folder" || exit 1

# An untitled text comes back untitled; Save as names it.
start_welo
id=$(wait_window "^Untitled - Welo$") || exit 1
type_text "$id" "nameless"
wait_copy || exit 1
hard_kill
start_welo
question=$(recovery_question) || exit 1
keys "$question" Return
wait_gone "^Recover unsaved text$" || exit 1
id=$(wait_window "^Untitled - Welo$") || exit 1
keys "$id" ctrl+s
dialog=$(wait_window "^Save as$") || exit 1
type_text "$dialog" "$(winpath "$sandbox/named.txt")"
keys "$dialog" Return
wait_window "^named.txt - Welo$" >/dev/null || exit 1
expect_bytes "$sandbox/named.txt" 'nameless' || exit 1
close_welo "$id" || exit 1

# The file changed on disk after the copy was taken: the restore says so.
open_doc || exit 1
keys "$id" ctrl+End
type_text "$id" " third"
wait_copy || exit 1
sleep 1.5  # the copy follows the last keys
hard_kill
printf 'written by another program' > "$doc"
start_welo
question=$(recovery_question) || exit 1
keys "$question" Return
warning=$(wait_window "^Warning$") || exit 1
said=$(run_tool dialog_text Warning 2>/dev/null)
[[ "$said" == "notes.txt has changed on disk since this copy was made."* ]] || fail "the warning says [$said]" || exit 1
keys "$warning" Return
id=$(wait_window "^notes.txt - Welo$") || exit 1
save_and_check "$id" "$doc" 'first second third' || exit 1
close_welo "$id" || exit 1
