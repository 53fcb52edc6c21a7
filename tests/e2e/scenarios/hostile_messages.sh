# Messages any desktop program can send: a 4 MB WM_COPYDATA, requests larger
# than any path, and the private open-request selector with a garbage
# lParam. The editor stays, its unsaved text intact, and still answers.
new_sandbox
trap cleanup_sandbox EXIT
doc=$sandbox/work.txt
printf 'saved' > "$doc"
open_doc || exit 1
type_text "$id" "unsaved "

send_message copydata 79 --units 2097152 >/dev/null
expect_alive "a 4 MB WM_COPYDATA" || exit 1
reply=$(send_message copydata 76 --units 40000)
[ "$reply" = "reply 0" ] || fail "a request larger than any path got '$reply'" || exit 1
send_message post 1179 0xDEADBEEF
expect_alive "selector 1179 with a garbage lParam" || exit 1
reply=$(send_message copydata 76 "$(winpath "$doc")")
[ "$reply" = "reply 1" ] || fail "the editor no longer answers: '$reply'" || exit 1
! find_window "^(Question|Error)$" >/dev/null || fail "a question or an error came from nowhere" || exit 1

save_and_check "$id" "$doc" 'unsaved saved' || exit 1
close_welo "$id" || exit 1
