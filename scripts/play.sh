#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and starts it.
# Any arguments go to the game (see: build/bin/soccer --help).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALEN_TESTS=OFF -DKORVALEN_BENCH=OFF
cmake --build "$root/build"
exec "$root/build/bin/soccer" "$@"
