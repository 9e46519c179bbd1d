#!/usr/bin/env bash
# Shows with strace that yubin opens no file for writing: every mode and every kind of stop
# runs on a scratch tree; the opens of each run are counted, and every open for writing and
# every call that could create, change or remove a file is shown. The one write-mode open allowed is the NETWORK.DEF existence test
# (O_RDWR, never O_CREAT or O_TRUNC, closed at once); with standard input closed, the
# platform also fills descriptor 0 with /dev/null opened write-only so that it keeps failing.
# Exits 1 on anything else.
#   scripts/strace-no-write.sh [path/to/yubin]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-build-deps.sh strace

binary=${1:-}
if [ -z "$binary" ]; then
  cmake -S . -B build-strace -DYUBIN_BUILD_TESTS=OFF >/dev/null
  cmake --build build-strace -j --target yubin >/dev/null
  binary=build-strace/yubin
fi
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

tree=$(mktemp -d "${TMPDIR:-/tmp}/yubinstraceXXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/etc" "$tree/ro" "$tree/spool/mail"
cp tests/fixtures/netdef_typical.def "$tree/etc/NETWORK.DEF"
cp tests/fixtures/netdef_typical.def "$tree/ro/NETWORK.DEF"
chmod 0444 "$tree/ro/NETWORK.DEF"
cp tests/fixtures/one_read_two_unread.txt "$tree/spool/mail/TARO.txt"
cp tests/fixtures/subject_decode_error.txt "$tree/spool/mail/HANAKO.txt"
cp tests/fixtures/all_read.txt "$tree/spool/mail/JIRO.txt"

runs=(
  "ETC=etc USER=TARO --"
  "ETC=etc USER=TARO -- -m"
  "ETC=etc USER=TARO -- -b"
  "ETC=etc USER=TARO -- -d"
  "ETC=etc USER=TARO -- -b -d -o -s"
  "ETC=etc USER=JIRO -- -d"
  "ETC=etc USER=HANAKO -- -b"
  "ETC=etc USER=NOBODY --"
  "ETC=ro USER=TARO --"
  "ETC=nowhere USER=TARO --"
  "-- -f spool\\mail\\TARO.txt -b -d"
  "-- -f missing.txt"
  "-- -v"
  "-- -?"
  "-- -x"
)

status=0
check() {
  local label=$1 log=$2
  local opens bad
  opens=$(grep -cE '^[0-9]+ +(open|openat|creat)\(' "$log" || true)
  # Write-mode opens other than the allowed two, and calls that change the file system.
  bad=$( { grep -E '^[0-9]+ +(open|openat|creat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)' "$log" |
             grep -vE 'openat\(AT_FDCWD, "[^"]*/NETWORK\.DEF", O_RDWR\|O_NOCTTY\|O_NONBLOCK\|O_CLOEXEC\)' |
             grep -vE 'openat\(AT_FDCWD, "/dev/null", O_WRONLY\|O_CLOEXEC\)'
           grep -E '^[0-9]+ +(creat|truncate|ftruncate|unlink|unlinkat|rename|renameat2?|mkdir|mkdirat|rmdir|link|linkat|symlink|symlinkat|chmod|fchmod|fchmodat|chown|fchown|fchownat|lchown|utime|utimes|utimensat|futimesat)\(' "$log"
         } || true)
  local rw
  rw=$(grep -cE 'NETWORK\.DEF", O_RDWR' "$log" || true)
  printf '%-40s opens %3s  existence-test rw opens %s\n' "$label" "$opens" "$rw"
  if [ -n "$bad" ]; then
    status=1
    sed 's/^/    WRITE: /' <<<"$bad"
  fi
}

cd "$tree"
for run in "${runs[@]}"; do
  env_part=${run%%--*}
  args_part=${run#*--}
  # shellcheck disable=SC2086
  env -i $env_part strace -f -qq -o "$tree.log" "$binary" $args_part </dev/null >/dev/null 2>&1 || true
  check "${env_part}yubin${args_part}" "$tree.log"
done
env -i strace -f -qq -o "$tree.log" "$binary" -b -f <"$OLDPWD/tests/fixtures/one_read_two_unread.txt" >/dev/null 2>&1 || true
check "mailbox on standard input: yubin -b -f" "$tree.log"
env -i strace -f -qq -o "$tree.log" "$binary" -f <&- >/dev/null 2>&1 || true
check "standard input closed: yubin -f" "$tree.log"
rm -f "$tree.log"

if [ $status -eq 0 ]; then echo "no file opened for writing"; else echo "FILES OPENED FOR WRITING"; fi
exit $status
