# Ctrl+Shift+Delete leaves the text in welo-auto-save.tmp (UTF-16LE, no mark,
# no terminator), says so, and ends with status 1.
new_sandbox
trap cleanup_sandbox EXIT
start_welo
id=$(wait_window "^Untitled - Welo$") || exit 1
type_text "$id" "rescue"
emergency_exit "$id" || exit 1
expect_bytes "$sandbox/welo-auto-save.tmp" 'r\0e\0s\0c\0u\0e\0' || exit 1
