#!/usr/bin/env bash
# After `cmake --build BUILD --target uninstall`: removes the folders under PREFIX (never
# PREFIX itself) that an install from BUILD made, wherever they are empty now, deepest
# first. Only the folders that BUILD/installed_folders.txt lists go, and only with rmdir:
# a folder that was there before the install stays, even when empty. DESTDIR is read from
# the environment, as `cmake --install` reads it:
#   [DESTDIR=STAGE] scripts/remove-empty-folders.sh PREFIX [BUILD]
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: [DESTDIR=STAGE] $0 PREFIX [BUILD]" >&2; exit 2; }
prefix=${1%/}
under=${DESTDIR-}$prefix/
record=${2:-build}/installed_folders.txt
[ -f "$record" ] || { echo "$record is missing: no install from ${2:-build} listed its folders" >&2; exit 1; }

folders=()
while IFS= read -r folder || [ -n "$folder" ]; do
  case $folder in
    "$under"?*) folders+=("$folder") ;;
  esac
done <"$record"
if [ ${#folders[@]} -eq 0 ]; then
  echo "no install from ${2:-build} made a folder under $under"
  exit 0
fi

# A folder's own subfolders sort after it, so in reverse order before it.
mapfile -t folders < <(printf '%s\n' "${folders[@]}" | LC_ALL=C sort -ru)
for folder in "${folders[@]}"; do
  if [ -d "$folder" ] && [ ! -L "$folder" ] && [ -z "$(ls -A -- "$folder")" ]; then
    rmdir -- "$folder"
    echo "removed $folder"
  fi
done
