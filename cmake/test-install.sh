#!/usr/bin/env bash
# test-install.sh BUILD-DIR PREFIX
# Installs the build into PREFIX as a user would (cmake --install) and checks
# the layout: programs in bin, the data in share/korvalen, the manual pages in
# share/man; the installed game must find its data by itself (no --data, no
# KORVALEN_DATA) and the pages must format without warnings.
set -euo pipefail
build=$1 prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
check() {
  if [ ! -e "$prefix/$1" ]; then
    echo "missing: $1" >&2
    fail=1
  fi
}
for f in bin/soccer bin/korvalen-res bin/korvalen-sim share/korvalen/VIDEO.DLL share/korvalen/AUDIO.DLL \
         share/korvalen/SOCCER.SDB share/man/man6/soccer.6 share/man/man1/korvalen-res.1 share/man/man1/korvalen-sim.1; do
  check "$f"
done
if [ -e "$build/bin/KADERED" ]; then
  check bin/KADERED
  check share/man/man1/KADERED.1
fi
for data in VIDEO.DLL AUDIO.DLL SOCCER.SDB; do
  if [ -e "$prefix/bin/$data" ]; then
    echo "data file in bin: $data" >&2
    fail=1
  fi
done
[ "$fail" = 0 ] || exit 1

# The installed game finds the installed data: no missing-files report.
home=$prefix/home
err=$(env -u KORVALEN_DATA SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$home/config" \
      XDG_DATA_HOME="$home/data" "$prefix/bin/soccer" --frames 3 --no-vsync 2>&1 >/dev/null) || {
  echo "the installed game failed:" >&2
  echo "$err" >&2
  exit 1
}
if [ -n "$err" ]; then
  echo "the installed game complained:" >&2
  echo "$err" >&2
  exit 1
fi
"$prefix/bin/soccer" --version | grep -q '^soccer (Korvalen) '
# The simulator finds the installed data too.
env -u KORVALEN_DATA "$prefix/bin/korvalen-sim" --frames 5 >/dev/null

if command -v groff >/dev/null; then
  for page in "$prefix"/share/man/man*/*; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
      echo "$page: $warnings" >&2
      exit 1
    fi
  done
fi
rm -rf "$prefix"
