#!/usr/bin/env bash
# Whole-text edits on large documents, Welo against Wine's own notepad.exe on
# the same files (8 and 32 MB of 80-character lines, CR LF) in one run. Each
# operation is timed by operation_probe.exe as the time the program takes to
# answer the message that asks for it, and printed as a ratio to the peer's
# cheapest comparable operation: its control's own undo for Undo and Redo, a
# typed character for the rest. The script rows also compare reading every
# line with edit[n] against edit.text and gmatch in the same run.
# Run by hand: bash benchmarks/user_wait/large_documents.sh [sizes in MB]
. "$(dirname "${BASH_SOURCE[0]}")/peer_runs.sh" "$@"
shift  # --inside-xvfb
sizes=${*:-8 32}
E2E_TIMEOUT=600
probe=$(winpath "$PWD/build/benchmarks/user_wait/operation_probe.exe")

# The script commands get the ids 20000, 20001 and 20002 in this order.
cat >"$sandbox/startup.lua" <<'EOF'
local bench = window.menubar:addSubMenu("Bench")
bench:add("Append", function() local edit = window.edit; edit.text = edit.text .. "x" end)
bench:add("Every line", function()
  local edit, units = window.edit, 0
  for n = 1, edit.lineCount do units = units + #(edit[n] or "") end
end)
bench:add("Text and gmatch", function()
  local units = 0
  for line in window.edit.text:gmatch("[^\r\n]+") do units = units + #line end
end)
EOF

time_op() { wine "$probe" "$@" | tr -d '\r'; }

open_in() {  # program title file: starts it and waits for its window
  (cd "$sandbox" && exec wine "$1" "$(winpath "$3")" >/dev/null 2>&1) &
  wait_window "^$2$" >/dev/null
}

row() {  # name welo_ms baseline_name baseline_ms target
  awk -v n="$1" -v w="$2" -v pn="$3" -v p="$4" -v t="$5" \
    'BEGIN { printf "%-36s %9.1f  %-22s %9.1f %7.2f  (target <= %s)\n", n, w, pn, p, w / p, t }'
}

# Each row times the peer's operation right before Welo's, so that a change
# of the machine's load in the meantime touches both.
printf "%-36s %9s  %-22s %9s %7s\n" operation welo_ms baseline baseline_ms ratio
for size in $sizes; do
  file=$sandbox/doc$size.txt
  make_file "$file" "$size" needle
  lines=$(( $(stat -c %s "$file") / 80 ))
  peer="doc$size.txt - Notepad" welo="doc$size.txt - Welo"
  open_in notepad "$peer" "$file"
  open_in "$sandbox/welo.exe" "$welo" "$file"
  sleep 2
  echo "-- $size MB, $lines lines"
  # The first edit after opening takes the whole text into the undo history;
  # the probe then marks the document unmodified again for the reload.
  typed=$(time_op "$peer" type); ms=$(time_op "$welo" type-once)
  row "first typed character after opening" "$ms" "peer typed character" "$typed" -
  # Reloads next: they ask no question only while the document is unmodified
  # (the best run of each row is taken, so the character typed above, which
  # the first reload takes away, does not count).
  typed=$(time_op "$peer" type); ms=$(time_op "$welo" reload "$(winpath "$file")" $((lines / 2)))
  row "reload, one line changed" "$ms" "peer typed character" "$typed" 1.5
  typed=$(time_op "$peer" type); ms=$(time_op "$welo" first-type)
  row "first typed character after a reload" "$ms" "peer typed character" "$typed" -
  gmatch=$(time_op "$welo" command 20002); ms=$(time_op "$welo" command 20001)
  row "edit[n] for every line" "$ms" "edit.text + gmatch" "$gmatch" 3
  typed=$(time_op "$peer" type); ms=$(time_op "$welo" command 20000)
  row "edit.text = edit.text .. \"x\"" "$ms" "peer typed character" "$typed" 1.5
  undone=$(time_op "$peer" control-undo); ms=$(time_op "$welo" undo)
  row "undo of a typed character" "$ms" "peer EM_UNDO" "$undone" 1.5
  undone=$(time_op "$peer" control-undo); ms=$(time_op "$welo" redo)
  row "redo of a typed character" "$ms" "peer EM_UNDO" "$undone" 1.5
  typed=$(time_op "$peer" type); ms=$(time_op "$welo" replace-all needle pin)
  row "replace all, one match near the end" "$ms" "peer typed character" "$typed" 1.5
  typed=$(time_op "$peer" type); ms=$(time_op "$welo" tab-lines 3)
  row "Tab on the last 3 lines" "$ms" "peer typed character" "$typed" 1.5
  typed=$(time_op "$peer" type); ms=$(time_op "$welo" type)
  row "typed character (for comparison)" "$ms" "peer typed character" "$typed" -
  wineserver -k 2>/dev/null || true; sleep 0.5; wineserver -p || true
  wine cmd /c exit </dev/null >/dev/null 2>&1
done
