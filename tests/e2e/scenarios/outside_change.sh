# With Auto reload on, a file changed by another program is reloaded when the
# window is activated again; with unsaved changes the editor asks first.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/watched.txt
printf 'old' > "$doc"
open_doc || exit 1
sleep 1.2
printf 'new from outside' > "$doc"
# Opening and closing the About box activates the main window again.
keys "$id" alt+h Return
about=$(wait_window "^About Welo$") || exit 1
keys "$about" Return
wait_gone "^About Welo$" || exit 1
sleep 0.5
type_text "$id" "!"
save_and_check "$id" "$doc" '!new from outside' || exit 1

sleep 1.2
printf 'changed again' > "$doc"
type_text "$id" "?"
keys "$id" alt+h Return
about=$(wait_window "^About Welo$") || exit 1
keys "$about" Return
q=$(wait_window "^Question$") || exit 1
keys "$q" n
wait_gone "^Question$" || exit 1
save_and_check "$id" "$doc" '!?new from outside' || exit 1
close_welo "$id" || exit 1
