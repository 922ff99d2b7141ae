#!/usr/bin/env bash
# Plays every recorded match in soccer/match/recordings again and writes what
# it gives into its file. Run it when a change is meant to alter play, look at
# the diff, and commit the recordings with the change, saying why.
# A new recording: a file with the header of the others (teams, minutes,
# seed, step, frames; frames 0 plays the match out) and nothing after "---".
# The matches played at the screen in soccer/match/replays keep their inputs;
# what replaying them gives is written after their end line.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target soccer_recording_tests soccer_replay_tests assetgen_data
KORVALEN_DATA="$build/bin" "$build/bin/soccer_recording_tests" \
  --gtest_also_run_disabled_tests --gtest_filter='RecordingsWriter.DISABLED_Rewrite'
KORVALEN_DATA="$build/bin" "$build/bin/soccer_replay_tests" \
  --gtest_also_run_disabled_tests --gtest_filter='ReplaysWriter.DISABLED_Rewrite'
git -C "$root" diff --stat -- soccer/match/recordings soccer/match/replays
