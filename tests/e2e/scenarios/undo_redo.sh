# Undo and Redo walk back and forth over several steps (releasing an arrow
# key ends a step), on a short document and on one of 2 MB, where each step
# puts back only what it changed.
new_sandbox
trap cleanup_sandbox EXIT

# walk WINDOW FILE: types three steps at the end, then walks back and forth,
# checking the saved file after each move against the original $start.
walk() {
  local id=$1 file=$2
  keys "$id" ctrl+End
  type_text "$id" " one"
  keys "$id" Up ctrl+End
  type_text "$id" " two"
  keys "$id" Up ctrl+End
  type_text "$id" " three"
  keys "$id" ctrl+z
  save_and_compare "$id" "$file" "$start one two" || return 1
  keys "$id" ctrl+z ctrl+z
  save_and_compare "$id" "$file" "$start" || return 1
  keys "$id" ctrl+shift+z
  save_and_compare "$id" "$file" "$start one" || return 1
  keys "$id" ctrl+shift+z ctrl+shift+z
  save_and_compare "$id" "$file" "$start one two three" || return 1
}

doc=$sandbox/steps.txt
start="first line"
printf '%s' "$start" >"$doc"
open_doc || exit 1
walk "$id" "$doc" || exit 1
close_welo "$id" || exit 1

doc=$sandbox/large.txt
start=$(python3 -c 'import sys; sys.stdout.write(("x" * 78 + "\r\n") * 25000 + "last line")')
printf '%s' "$start" >"$doc"
open_doc || exit 1
walk "$id" "$doc" || exit 1
close_welo "$id" || exit 1
