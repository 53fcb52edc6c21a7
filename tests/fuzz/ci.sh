#!/usr/bin/env bash
# The fuzzer's short run for every test run: a few fixed seeds, each in both
# script encodings. ci.sh WELO_EXE SENDER_EXE
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
status=0
for seed in 1 2 3; do
  for encoding in 0 65001; do
    bash "$here/run.sh" "$1" "$2" "$seed" "${FUZZ_CI_CALLS:-1000}" "$encoding" || status=1
  done
done
exit $status
