#!/usr/bin/env bash
# Runs every end-to-end scenario against the welo.exe given as $1, with the
# test tools (tests/e2e/tools, built) in the folder given as $2.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WELO_EXE=$(realpath "$1")
export E2E_TOOLS=$(realpath "$2")
export WINEDEBUG=-all
. "$here/lib.sh"

passed=0 failed=0
for scenario in "$here"/scenarios/*.sh; do
  name=$(basename "$scenario" .sh)
  if bash -c '. "$1"; . "$2"' run "$here/lib.sh" "$scenario"; then
    echo "ok   $name"; passed=$((passed + 1))
  else
    echo "FAIL $name"; failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
