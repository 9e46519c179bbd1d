#!/usr/bin/env bash
# After `cmake --build BUILD --target uninstall`: removes the folders that the installed
# files were in, and their parents up to the prefix (never the prefix itself), wherever
# they are empty now. Only empty folders go (rmdir); every path comes from the list of the
# last install, BUILD/installed_files.txt, and each must lie under PREFIX, or nothing is
# removed. Under /usr/local this can take /usr/local/bin too, when nothing else is in it.
#   scripts/remove-empty-folders.sh PREFIX [BUILD]
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 PREFIX [BUILD]" >&2; exit 2; }
prefix=${1%/}
record=${2:-build}/installed_files.txt
[ -f "$record" ] || { echo "$record is missing: nothing was installed from ${2:-build}" >&2; exit 1; }

folders=()
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  case $file in
    "$prefix"/*) folders+=("${file%/*}") ;;
    *) echo "$record names $file, which is not under $prefix: nothing removed" >&2; exit 1 ;;
  esac
done <"$record"

# Deepest first: a folder's own subfolders sort after it, so in reverse order before it.
mapfile -t folders < <(printf '%s\n' "${folders[@]}" | LC_ALL=C sort -ru)
for folder in "${folders[@]}"; do
  while [ "$folder" != "$prefix" ] && [ -d "$folder" ] && [ -z "$(ls -A -- "$folder")" ]; do
    rmdir -- "$folder"
    echo "removed $folder"
    folder=${folder%/*}
  done
done
