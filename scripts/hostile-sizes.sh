#!/usr/bin/env bash
# Hostile sizes, measured: one 1 GiB line without a CR, a header block of millions of lines,
# a million messages listed with -b -d, subjects of 255 bytes of encoded words, arguments of
# 100 KiB. Each case runs at two sizes, one twice the other, under /usr/bin/time -v: the
# maximum resident size must stay the same (bounded memory) and the time about double
# (linear). Inputs are generated on the fly into a scratch folder under TMPDIR (/tmp when
# it is unset), up to 1 GiB at a time, and removed afterwards.
# Not part of CI: it reads several GiB. Exits 1 when memory grows with the input.
#   scripts/hostile-sizes.sh [path/to/yubin]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-build-deps.sh time

binary=${1:-}
if [ -z "$binary" ]; then
  cmake -S . -B build-hostile -DCMAKE_BUILD_TYPE=Release -DYUBIN_BUILD_TESTS=OFF >/dev/null
  cmake --build build-hostile -j --target yubin >/dev/null
  binary=build-hostile/yubin
fi
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/yubinhostileXXXXXX")
trap 'rm -rf "$scratch"' EXIT
envelope='From taro@example.co.jp Mon Jan  3 12:34:56 1994'

# Writes the case's mailbox at scale N into $scratch/mbox.
make_input() {
  local kind=$1 n=$2
  set +o pipefail  # yes and head end their pipes early on purpose
  case $kind in
    long-line)  # one line of N MiB, no CR anywhere
      head -c $((n * 1048576)) /dev/zero | tr '\0' 'x' >"$scratch/mbox" ;;
    header-lines)  # one envelope line, then 5N million header lines and no empty line
      { printf '%s\r\n' "$envelope"
        yes 'X-Filler: a header line that is passed over' | head -n $((n * 5000000)) | sed 's/$/\r/'
      } >"$scratch/mbox" ;;
    messages)  # N million unread messages with a subject
      yes "$envelope"$'\r\nSubject: hello\r\n\r\nbody\r' | head -n $((n * 4000000)) >"$scratch/mbox" ;;
    encoded-subjects)  # N hundred thousand messages whose subject line is 255 bytes of words
      local word='=?ISO-2022-JP?B?GyRCJCIbKEI=?=' subject=''
      while [ ${#subject} -lt 210 ]; do subject+=$word; done
      while [ ${#subject} -lt 232 ]; do subject+=' '; done
      subject+='=?ISO-2022-JP?'  # and a word cut off by the end of the line
      yes "$envelope"$'\r\nSubject: '"$subject"$'\r\n\r' | head -n $((n * 300000)) >"$scratch/mbox" ;;
  esac
  set -o pipefail
}

status=0
printf '%-18s %5s %12s %9s %11s %6s\n' case scale bytes seconds max-rss-KiB status
measure() {
  local label=$1 scale=$2 bytes=$3
  shift 3
  local rc=0
  # In the scratch folder, since a name that begins with "/" would be taken as an option.
  (cd "$scratch" && /usr/bin/time -v -o "$scratch/time" "$@" >/dev/null 2>&1) || rc=$?
  local rss secs
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$scratch/time")
  secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$scratch/time")
  printf '%-18s %5s %12s %9s %11s %6s\n' "$label" "$scale" "$bytes" "$secs" "$rss" "$rc"
  last_rss=$rss
}

compare() {
  local label=$1 small=$2 large=$3
  # Twice the input may not take more memory; a few hundred KiB of noise is the loader's.
  if [ "$large" -gt $((small + 512)) ]; then
    echo "    $label: memory grows with the input ($small KiB -> $large KiB)"
    status=1
  fi
}

for kind in long-line header-lines messages encoded-subjects; do
  case $kind in long-line) scales="512 1024" ;; *) scales="1 2" ;; esac
  rss_small=""
  for scale in $scales; do
    make_input "$kind" "$scale"
    bytes=$(stat -c %s "$scratch/mbox")
    measure "$kind" "$scale" "$bytes" "$binary" -b -d -f mbox
    if [ -z "$rss_small" ]; then rss_small=$last_rss; else compare "$kind" "$rss_small" "$last_rss"; fi
  done
  rm -f "$scratch/mbox"
done

# Arguments: one of 100 KiB (cut to 79 bytes as a file name), then 50 KiB and 100 KiB of
# options.
long=$(head -c 102400 /dev/zero | tr '\0' 'a')
measure long-argument 100K 102400 "$binary" -m -f "$long"
measure long-user 100K 102400 "$binary" -m -u "$long" -f none
set +o pipefail
options_small=$(yes -- '-b' | head -n 17066 | tr '\n' ' ')
options_large=$(yes -- '-b' | head -n 34133 | tr '\n' ' ')
set -o pipefail
printf 'From a@b.c Mon Jan  3 12:34:56 1994\r\n\r\n' >"$scratch/mbox"
# shellcheck disable=SC2086
measure many-options 50K 51200 "$binary" $options_small -f mbox
rss_small=$last_rss
# shellcheck disable=SC2086
measure many-options 100K 102400 "$binary" $options_large -f mbox
# The arguments are held once, as the process start gives them: some 30 to 60 bytes each.
rss_args=$((rss_small + (34133 - 17066) * 96 / 1024))
[ "$last_rss" -le "$rss_args" ] || { echo "    many-options: memory grows beyond the arguments"; status=1; }

[ $status -eq 0 ] && echo "bounded memory in every case"
exit $status
