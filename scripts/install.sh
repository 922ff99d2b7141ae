#!/usr/bin/env bash
# Installs Korvalen for the current user, as the game's installation program
# did: the game, the team editor, the uninstaller, the two libraries, the
# data set and the icons go into one folder "Korvalen" under the installation
# parent; the registry store records the parent ("ProgramFilesDir") and the
# uninstall entry; the menu (and the desktop, when there is one) gets the
# links "Korvalen" and "Korvalen Team Editor". KorvalenRM in that folder
# removes all of it again.
#
#   bash scripts/install.sh [--prefix PARENT] [--from FOLDER]
#
#   --prefix PARENT  the installation parent (default: $XDG_DATA_HOME, i.e.
#                    ~/.local/share); the programs go into PARENT/Korvalen
#   --from FOLDER    install what is built in FOLDER (a build's bin folder)
#                    instead of building first
#
# Installing again replaces the programs and the data but keeps the team
# database the installed team editor may have changed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
product=Korvalen
current_version='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion'
uninstall_key="$current_version\\Uninstall\\$product"

die() {
  echo "install.sh: $*" >&2
  exit 1
}

parent=
from=
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) [ $# -ge 2 ] || die "--prefix needs a folder"; parent=$2; shift 2 ;;
    --from) [ $# -ge 2 ] || die "--from needs a folder"; from=$2; shift 2 ;;
    -h|--help) sed -n '2,19p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) die "unknown argument: $1 (see --help)" ;;
  esac
done

if [ -z "$parent" ]; then
  if [ -n "${XDG_DATA_HOME:-}" ] && [ "${XDG_DATA_HOME#/}" != "$XDG_DATA_HOME" ]; then
    parent=$XDG_DATA_HOME
  else
    [ -n "${HOME:-}" ] || die "HOME is not set; name the folder with --prefix"
    parent=$HOME/.local/share
  fi
fi
# The parent is stored and later trusted by the uninstaller: make it absolute.
parent=$(realpath -m -- "$parent")
[ "$parent" != / ] || die "refusing to install into /Korvalen"

if [ -z "$from" ]; then
  bash "$root/scripts/setup.sh"
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALEN_TESTS=OFF \
    -DKORVALEN_BENCH=OFF
  cmake --build "$root/build"
  from=$root/build/bin
fi
from=$(realpath -- "$from")

programs=(soccer KADERED KorvalenRM)
libraries=(KorvalenRM.DLL)
data=(VIDEO.DLL AUDIO.DLL SOCCER.SDB Intro.avi)
for f in "${programs[@]}" "${libraries[@]}" "${data[@]}" korvalen-install; do
  [ -f "$from/$f" ] || die "$from/$f is missing (was the build complete?)"
done
[ -d "$from/icons/hicolor" ] || die "$from/icons is missing (was the build complete?)"
# The setup audio library and the later parts of the data set, where the build has them.
for f in libsetup.so; do [ -f "$from/$f" ] && libraries+=("$f"); done
for f in GAMEUI.DLL FRONTEND.DLL; do [ -f "$from/$f" ] && data+=("$f"); done
helper=$from/korvalen-install

dest=$parent/$product
if [ -L "$dest" ] || { [ -e "$dest" ] && ! [ -f "$dest/KorvalenRM" ]; }; then
  die "$dest exists and is not a $product installation; move it away or choose another --prefix"
fi
mkdir -p -- "$parent"

# Everything goes into a new folder beside the old one first, so that a
# failed copy leaves the old installation as it was.
stage=$(mktemp -d "$parent/.$product.install.XXXXXX")
trap 'rm -rf -- "$stage"' EXIT
chmod 755 "$stage"
for f in "${programs[@]}"; do install -m 755 -- "$from/$f" "$stage/$f"; done
for f in "${libraries[@]}"; do install -m 644 -- "$from/$f" "$stage/$f"; done
for f in "${data[@]}"; do install -m 644 -- "$from/$f" "$stage/$f"; done
[ -d "$from/MUSIC" ] && cp -R -- "$from/MUSIC" "$stage/MUSIC"
cp -R -- "$from/icons" "$stage/icons"
if [ -f "$dest/SOCCER.SDB" ]; then
  install -m 644 -- "$dest/SOCCER.SDB" "$stage/SOCCER.SDB"
  echo "Kept the team database of the installation there: $dest/SOCCER.SDB"
fi
if [ -d "$dest" ]; then
  old=$(mktemp -d "$parent/.$product.old.XXXXXX")
  mv -- "$dest" "$old/$product"
  mv -- "$stage" "$dest"
  rm -rf -- "$old"
else
  mv -- "$stage" "$dest"
fi
trap - EXIT

"$helper" registry-set "$current_version" ProgramFilesDir "$parent"
"$helper" registry-set "$uninstall_key" DisplayName "$product"
"$helper" registry-set "$uninstall_key" UninstallString "$dest/KorvalenRM"
"$helper" registry-set "$uninstall_key" InstallLocation "$dest"

# The links: in the menu (CSIDL 2), and on the desktop (CSIDL 16) when there is one.
# Both are filed with the games: the team editor belongs beside the game it
# edits the teams of ("Game;Utility;" would list it in two menus at once).
categories='Game;SportsGame;'
folders=(2)
if "$helper" folder 16 > /dev/null 2>&1; then folders+=(16); fi
entries=()
for folder in "${folders[@]}"; do
  "$helper" link "$product.lnk" "$dest/soccer" "$folder" "$categories"
  "$helper" link "$product Team Editor.lnk" "$dest/KADERED" "$folder" "$categories"
  where=$("$helper" folder "$folder")
  entries+=("$where/$product.desktop" "$where/$product Team Editor.desktop")
done
if command -v desktop-file-validate > /dev/null; then
  for entry in "${entries[@]}"; do
    desktop-file-validate "$entry" || echo "install.sh: warning: $entry does not validate" >&2
  done
fi

echo "Installed $product into $dest"
for entry in "${entries[@]}"; do echo "  link: $entry"; done
echo "Remove it again with: $dest/KorvalenRM"
