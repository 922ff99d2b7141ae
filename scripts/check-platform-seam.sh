#!/usr/bin/env bash
# The game's logic (soccer/, apart from the front doors in soccer/main/) must not
# reach SDL, Qt, POSIX or the C library's generator, clock and environment
# directly: all of that goes through platform/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
[ -d soccer ] || exit 0
files=$(find soccer -path soccer/main -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print)
[ -n "$files" ] || exit 0
bad=0
if grep -n -E '^\s*#\s*include\s*[<"](SDL|Q[A-Z]|qt|unistd\.h|sys/|pthread\.h|dirent\.h|fcntl\.h|dlfcn\.h|termios\.h|netinet/|arpa/|poll\.h|signal\.h)' $files; then
  echo "error: SDL, Qt or POSIX include inside the game's logic (use platform/)" >&2
  bad=1
fi
if grep -n -E '(^|[^_A-Za-z0-9.>:])(std::)?(rand|srand|getenv|system|time)\s*\(' $files | grep -v -E '//.*(rand|time)\('; then
  echo "error: C library rand/srand/time/getenv/system inside the game's logic (use platform/)" >&2
  bad=1
fi
exit $bad
