#!/usr/bin/env bash
# Install, uninstall and folder removal under hostile prefixes, into a DESTDIR, around CPack
# runs from other folders and after an install that fails part-way, each in a fresh folder
# beside files that no install wrote. The bar: no file that the install did not write is
# removed, no folder that was there before, and the uninstall fails when a written file
# stays. BUILD is a configured and built folder (scripts/ci/50-package.sh passes its own).
#   scripts/install-table.sh BUILD
set -euo pipefail
export LC_ALL=C
[ $# -eq 1 ] || { echo "usage: $0 BUILD" >&2; exit 2; }
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
record=$build/installed_files.txt
folders=$build/installed_folders.txt
files_written=11

root=$(mktemp -d "${TMPDIR:-/tmp}/yubin-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() { echo "install table, $what: $*" >&2; exit 1; }
entries() { (cd "$work" && find . -mindepth 1 -printf '%y %p\n' | sort); }
files() { printf '%s\n' "$1" | sed -n 's/^[fl] //p' | sort; }
# Where the listed files are, through any symbolic link in their paths.
listed() {
  local file real
  while IFS= read -r file; do
    real=$(realpath -- "${file%/*}")/${file##*/}
    printf './%s\n' "${real#"$work"/}"
  done <"$record" | sort
}
install_into() { cmake --install "$build" --prefix "$1" >"$root/log" 2>&1; }
uninstall() { cmake --build "$build" --target uninstall >"$root/log" 2>&1; }
remove_folders() { bash "$source/scripts/remove-empty-folders.sh" "$1" "$build" >"$root/log" 2>&1; }

# A fresh folder with files and folders of the user's beside each prefix: "first" and
# "victim/bin/yubin" are what a prefix "first" LF "victim" would name line by line, "p"
# what "p;q" cut at ";" would name, "b/bin/yubin" what "a/../b" names.
fresh() {
  what=$1
  work="$root/$2"
  mkdir -p "$work/victim/bin" "$work/b/bin" "$work/outside/share"
  : >"$work/first"; : >"$work/victim/bin/yubin"; : >"$work/p"; : >"$work/b/bin/yubin"
  : >"$work/outside/keep"
}

# Installs, checks that the record names exactly the new files, uninstalls, removes the
# empty folders, and checks that exactly what was there before is left (the prefix aside).
round_trip() {
  local prefix=$1 before wrote left
  before=$(entries)
  install_into "$prefix" || fail "the install failed: $(cat "$root/log")"
  wrote=$(comm -13 <(files "$before") <(files "$(entries)"))
  [ "$(printf '%s\n' "$wrote" | wc -l)" -eq $files_written ] && [ "$wrote" = "$(listed)" ] ||
    fail "the install wrote:"$'\n'"$wrote"$'\n'"and listed:"$'\n'"$(cat "$record")"
  uninstall || fail "the uninstall failed: $(cat "$root/log")"
  remove_folders "$prefix" || fail "the folder script failed: $(cat "$root/log")"
  left=$(comm -3 <(printf '%s\n' "$before") <(entries))
  [ -z "$left" ] || [ "$left" = $'\t'"d ./${prefix##*/}" ] ||
    fail "not as before (first column: gone, second: new):"$'\n'"$left"
}

# Every character a CMake list, a regular expression, a variable reference or a shell word
# could take apart; a folder inside the prefix that was there before and stays empty; a
# folder inside the prefix that is a symbolic link to outside it.
fresh "a prefix with ;" semicolon
mkdir -p "$work/p;q/share/man"
round_trip "$work/p;q"
for row in "[ bracket|a[b" "] bracket|c]d" "\$ and \${...}|d\$x\${HOME}" "blanks| a  b"; do
  fresh "a prefix with ${row%%|*}" "${row%%|*}"
  round_trip "$work/${row#*|}"
done
fresh "a symbolic link inside the prefix to outside" symlink
mkdir "$work/s"
ln -s ../outside/share "$work/s/share"
round_trip "$work/s"

# A second install over the first writes the same files and makes no folder: the folders
# the first one made are still listed, and go.
fresh "an install over an earlier one" again
before=$(entries)
install_into "$work/r" && install_into "$work/r" || fail "an install failed: $(cat "$root/log")"
[ "$(wc -l <"$record")" -eq $files_written ] || fail "the second install listed: $(cat "$record")"
uninstall || fail "the uninstall failed: $(cat "$root/log")"
remove_folders "$work/r" || fail "the folder script failed: $(cat "$root/log")"
[ "$(comm -3 <(printf '%s\n' "$before") <(entries))" = $'\t'"d ./r" ] ||
  fail "not as before: $(comm -3 <(printf '%s\n' "$before") <(entries))"

# Prefixes that cannot be recorded as they are written: refused before anything is
# written, and the record of the last install stays as it was.
cp "$record" "$root/record-before"
refused=$root/refused
for row in "a line break|$refused/first"$'\n'"$refused/victim" "a backslash|$refused/back\\slash" \
           "..|$refused/a/../b" ".|$refused/./dot"; do
  fresh "a prefix with ${row%%|*}" refused
  before=$(entries)
  ! install_into "${row#*|}" || fail "the install went through"
  grep -q "nothing was installed" "$root/log" || fail "the refusal says: $(cat "$root/log")"
  [ "$(entries)" = "$before" ] || fail "the refused install wrote: $(comm -13 <(printf '%s\n' "$before") <(entries))"
  cmp -s "$record" "$root/record-before" || fail "the refused install changed the record"
  uninstall || fail "the uninstall after it failed: $(cat "$root/log")"
  [ "$(entries)" = "$before" ] || fail "the uninstall after it took: $(comm -23 <(printf '%s\n' "$before") <(entries))"
  rm -rf "$work"
done

# DESTDIR: the folders are made and removed inside the stage only; one that was there before
# stays, and without the DESTDIR the folder script removes nothing.
fresh "DESTDIR" destdir
mkdir -p "$work/stage/opt"
before=$(entries)
DESTDIR=$work/stage install_into /opt/yubin || fail "the install failed: $(cat "$root/log")"
[ "$(wc -l <"$record")" -eq $files_written ] && ! grep -qv '^/opt/yubin/' "$record" ||
  fail "the record names: $(cat "$record")"
DESTDIR=$work/stage uninstall || fail "the uninstall failed: $(cat "$root/log")"
remove_folders /opt/yubin || fail "the folder script failed: $(cat "$root/log")"
[ "$(find "$work/stage" -mindepth 3 | wc -l)" -gt 1 ] || fail "folders went without the DESTDIR"
DESTDIR=$work/stage remove_folders /opt/yubin || fail "the folder script failed: $(cat "$root/log")"
[ "$(comm -3 <(printf '%s\n' "$before") <(entries))" = $'\t'"d ./stage/opt/yubin" ] ||
  fail "not as before: $(comm -3 <(printf '%s\n' "$before") <(entries))"

# CPack, from the build folder with -B elsewhere and from another folder with --config: its
# staging installs leave the record of the real install alone.
fresh "CPack from other folders" cpack
install_into "$work/real" || fail "the install failed: $(cat "$root/log")"
cp "$record" "$root/record-before"
cp "$folders" "$root/folders-before"
mkdir "$work/elsewhere"
(cd "$build" && cpack -G TGZ -B "$work/packages" >"$root/log" 2>&1) || fail "cpack -B: $(cat "$root/log")"
(cd "$work/elsewhere" && cpack -G TGZ --config "$build/CPackConfig.cmake" >"$root/log" 2>&1) ||
  fail "cpack --config: $(cat "$root/log")"
cmp -s "$record" "$root/record-before" && cmp -s "$folders" "$root/folders-before" ||
  fail "a CPack run rewrote the record:"$'\n'"$(cat "$record")"
uninstall || fail "the uninstall failed: $(cat "$root/log")"
[ -z "$(find "$work/real" ! -type d)" ] || fail "left after the uninstall: $(find "$work/real" ! -type d)"
[ -n "$(find "$work/packages" "$work/elsewhere" -name '*.tar.gz')" ] || fail "CPack made no package"

# An install that fails part-way, cut off by the file-size limit in the program's copy, lists
# what it wrote, and the uninstall takes exactly that, not the earlier install's files.
fresh "an install cut off by the file-size limit" cut-off
install_into "$work/earlier" || fail "the install failed: $(cat "$root/log")"
! (trap '' XFSZ; ulimit -f 64; install_into "$work/later") || fail "the install went through"
[ "$(cat "$record")" = "$work/later/bin/yubin" ] || fail "the failed install listed: $(cat "$record")"
uninstall || fail "the uninstall failed: $(cat "$root/log")"
[ -z "$(find "$work/later" ! -type d)" ] && [ "$(find "$work/earlier" ! -type d | wc -l)" -eq $files_written ] ||
  fail "the uninstall did not take exactly what the failed install wrote"

# A folder of the user's, older than the document, where README.md goes: CMake copies the
# file into it. The install stops there, and the uninstall leaves the folder and fails.
fresh "a folder in the place of a file" in-the-way
mkdir -p "$work/q/share/doc/yubin/README.md"
: >"$work/q/share/doc/yubin/README.md/keep"
touch -d @0 "$work/q/share/doc/yubin/README.md"
! install_into "$work/q" || fail "the install went through"
grep -q "a folder stands where a file goes" "$root/log" || fail "the install says: $(cat "$root/log")"
! uninstall || fail "the uninstall ended with 0 though README.md/README.md stays"
[ "$(find "$work/q" ! -type d | sort)" = "$work/q/share/doc/yubin/README.md/README.md"$'\n'"$work/q/share/doc/yubin/README.md/keep" ] ||
  fail "after the uninstall: $(find "$work/q" ! -type d)"

# A written file that cannot be removed (a folder is in its place now) fails the uninstall,
# after every other file is gone.
fresh "a file that stays" stays
install_into "$work/s;t" || fail "the install failed: $(cat "$root/log")"
rm "$work/s;t/bin/yubin"
mkdir -p "$work/s;t/bin/yubin/in-the-way"
! uninstall || fail "the uninstall ended with 0 though bin/yubin stays"
[ -z "$(find "$work/s;t" ! -type d)" ] || fail "left after a failed uninstall: $(find "$work/s;t" ! -type d)"
echo "install table: every case holds"
