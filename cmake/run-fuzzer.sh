#!/usr/bin/env bash
# run-fuzzer.sh FUZZER SEEDS-PROGRAM CORPUS-DIR SECONDS
# Writes the seed corpus, then fuzzes it for SECONDS; any crash fails the test.
set -euo pipefail
fuzzer=$1 seeds=$2 corpus=$3 seconds=$4
rm -rf "$corpus"
mkdir -p "$corpus"
if [ "$seeds" != "true" ]; then
  "$seeds" "$corpus"
fi
exec "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$corpus"
