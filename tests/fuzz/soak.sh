#!/usr/bin/env bash
# The long fuzz, by hand: soak.sh WELO_EXE SENDER_EXE FIRST_SEED SEEDS [CALLS]
# Runs seeds FIRST_SEED .. FIRST_SEED+SEEDS-1, each in both script encodings,
# CALLS calls a run (default 20000), one after the other in the current Wine
# prefix and display; prints each run's line and at the end the calls made in
# all and the seeds that failed. Several soaks can run side by side, each with
# a WINEPREFIX of its own (a copy of .wine) under its own xvfb-run.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
welo=$1 sender=$2 first=$3 seeds=$4 calls=${5:-20000}
total=0 failed=""
for seed in $(seq "$first" $((first + seeds - 1))); do
  for encoding in 0 65001; do
    output=$(bash "$here/run.sh" "$welo" "$sender" "$seed" "$calls" "$encoding")
    echo "$output"
    line=$(echo "$output" | head -1)
    made=$(echo "$line" | grep -o '[0-9]* calls' | head -1 | cut -d' ' -f1)
    total=$((total + ${made:-0}))
    echo "$line" | grep -q ', ok' || failed="$failed $seed/$encoding"
  done
done
echo "soak: $total calls, seeds $first to $((first + seeds - 1)) in both encodings; failed:${failed:- none}"
[ -z "$failed" ]
