#!/usr/bin/env bash
# Times yubin on generated mailboxes beside cat, dd, wc -l, the floor pass
# (bench/floor_pass.cpp: the file read in 128 KiB pieces and every line that begins with
# "From " found in one pass of the block search) and the Unix peers (nmh scan -file when it
# is installed, an awk one-liner always), checks that every yubin run printed the lines the
# generator expects, and prints a table of medians (wall, user and system time), the target
# ratios, the peak memory, the SIMD form of the body skip, the machine's load and the state
# of the page cache (how much of the file it holds, and dd's own rate).
#
#   bench/run.sh            1 GiB mailboxes (and 100 MiB, 1 MiB, 1 KiB ones)
#   BENCH_MIB=256 bench/run.sh   smaller, for a quick look; the ratios still hold
#
# Environment: YUBIN (the binary; default: a Release build in build-bench/), BENCH_DIR (the
# scratch folder for the mailboxes, default $TMPDIR/yubin-bench; kept between runs and
# reused while the generator and sizes are unchanged), YUBIN_FLOOR (the floor pass;
# default: built beside the Release yubin), BENCH_ROUNDS (default 15) and BENCH_RUNS (timed
# runs of each long command per round, default 1; the shorter commands run 4 times as often,
# and the shortest in 5 times as many rounds), BENCH_SEED (default 1994), BENCH_CPU (a CPU
# number: every timed command runs pinned to it with taskset, apart from what else the
# machine runs), YUBIN_BEFORE (an earlier binary, whose -d and -b are timed in the same
# rounds, for a fair comparison on a machine whose load changes).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
scratch=${BENCH_DIR:-${TMPDIR:-/tmp}/yubin-bench}
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
runs=${BENCH_RUNS:-1}
rounds=${BENCH_ROUNDS:-15}
seed=${BENCH_SEED:-1994}
big_mib=${BENCH_MIB:-1024}
pin=()
[ -n "${BENCH_CPU:-}" ] && pin=(taskset -c "$BENCH_CPU")
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
mid_mib=$((big_mib * 100 / 1024))

bash "$root/scripts/install-build-deps.sh" hyperfine time python3

if [ -z "${YUBIN:-}" ] || [ -z "${YUBIN_FLOOR:-}" ]; then
  cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DYUBIN_BUILD_TESTS=OFF >/dev/null
  cmake --build "$root/build-bench" --target yubin yubin-floor -j4 >/dev/null
fi
YUBIN=$(realpath "${YUBIN:-$root/build-bench/yubin}")
YUBIN_FLOOR=$(realpath "${YUBIN_FLOOR:-$root/build-bench/yubin-floor}")
before=""
[ -n "${YUBIN_BEFORE:-}" ] && before=$(realpath "$YUBIN_BEFORE")

scan=""
for candidate in /usr/bin/mh/scan /usr/lib/mh/scan "$(command -v scan || true)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then scan=$candidate; break; fi
done
if [ -n "$scan" ]; then
  # nmh wants a profile; a scratch one keeps the user's own out of it.
  mkdir -p "$scratch/mh/Mail"
  printf 'Path: %s\n' "$scratch/mh/Mail" >"$scratch/mh/profile"
  export MH=$scratch/mh/profile MHCONTEXT=$scratch/mh/context
fi

# gen NAME BYTES UNREAD [lf]: writes NAME.txt (CR LF), NAME.lf with "lf", and NAME.json.
gen() {
  local name=$1 bytes=$2 unread=$3 lf=${4:-}
  local key
  key="$(sha1sum "$root/bench/gen_mailbox.py" | cut -c1-12) $bytes $unread $seed $lf"
  if [ -f "$scratch/$name.json" ] && [ "$(cat "$scratch/$name.key" 2>/dev/null)" = "$key" ]; then
    return
  fi
  echo "bench: generating $name ($bytes bytes)" >&2
  local lf_args=()
  [ -n "$lf" ] && lf_args=(--lf "$scratch/$name.lf")
  python3 "$root/bench/gen_mailbox.py" --size "$bytes" --unread "$unread" --seed "$seed" \
    --crlf "$scratch/$name.txt" "${lf_args[@]}" >"$scratch/$name.json"
  echo "$key" >"$scratch/$name.key"
}
gen big_first $((big_mib << 20)) first lf
gen big_last $((big_mib << 20)) last
gen big_none $((big_mib << 20)) none
gen mid_first $((mid_mib << 20)) first
gen mid_none $((mid_mib << 20)) none
gen mib_first $((1 << 20)) first
gen kib_first 1024 first

expect() {  # NAME FIELD: a figure from the generator's summary
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$scratch/$1.json" "$2"
}

# yubin takes an argument that begins with "/" for an option, as on DOS, so every run is
# made from the scratch folder with the mailbox named relative to it.
cd "$scratch"

# A fast wrong run must not pass: every yubin run below prints what the generator expects.
failures=0
check() {  # NAME STATUS FIELD ARGS...
  local name=$1 want_status=$2 field=$3
  shift 3
  local status=0
  "$YUBIN" "$@" -f "$name.txt" >out.txt || status=$?
  local lines want
  lines=$(wc -l <out.txt)
  want=$(expect "$name" "$field")
  if [ "$lines" -ne "$want" ] || [ "$status" -ne "$want_status" ]; then
    echo "bench: yubin $* on $name printed $lines lines with status $status;" \
      "expected $want lines with status $want_status" >&2
    failures=$((failures + 1))
  fi
}
check big_first 0 lines_d -d
check big_first 0 lines_b -b
check big_first 0 lines_check
check big_last 0 lines_check
check big_none 2 lines_check
check mid_first 0 lines_d -d
check mid_none 2 lines_check
check kib_first 0 lines_check
check mib_first 0 lines_d -d

floor_count=$("$YUBIN_FLOOR" big_first.txt)
grep_count=$(LC_ALL=C grep -ac '^From ' big_first.txt)
if [ "$floor_count" -ne "$grep_count" ]; then
  echo "bench: the floor pass found $floor_count lines that begin with \"From \";" \
    "grep finds $grep_count" >&2
  failures=$((failures + 1))
fi

for f in *.txt *.lf; do cat "$f" >/dev/null; done
# What the page cache holds of the large mailbox, and how fast dd reads it from there: the
# same file can cost dd three times as much in 4 KiB pages as in large folios.
cache_state() {
  local held rate
  held=$(fincore --noheadings --bytes --output RES big_first.txt 2>/dev/null | tr -d ' ' || true)
  rate=$(LC_ALL=C dd if=big_first.txt of=/dev/null bs=128K 2>&1 | sed -n 's/.*, \([^,]*\)$/\1/p')
  echo "page cache holds ${held:-?} of $(stat -c %s big_first.txt) bytes; dd reads it at ${rate:-?}"
}
cache_before=$(cache_state)

awk_list='awk "/^From /{print \$2, \$3, \$4, \$5, \$6, \$7}"'
long=(
  -n cat "cat big_first.txt"
  -n "wc -l" "wc -l big_first.txt"
  -n dd "dd if=big_first.txt of=/dev/null bs=128K"
  -n "floor pass" "$YUBIN_FLOOR big_first.txt"
  -n "yubin -d" "$YUBIN -d -f big_first.txt"
  -n "yubin -b" "$YUBIN -b -f big_first.txt"
  -n "yubin, unread last" "$YUBIN -f big_last.txt"
  -n "yubin, none unread" "$YUBIN -f big_none.txt"
  -n "awk one-liner (LF)" "$awk_list big_first.lf"
)
[ -n "$scan" ] && long+=(-n "nmh scan -file (LF)" "$scan -file big_first.lf")
if [ -n "$before" ]; then
  long+=(-n "yubin -d, before" "$before -d -f big_first.txt" -n "yubin -b, before" "$before -b -f big_first.txt")
fi
# The smaller runs take a tenth of the time, so more of them keep the ratio steady.
mid=(
  -n "yubin -d, smaller" "$YUBIN -d -f mid_first.txt"
  -n "yubin, none unread, smaller" "$YUBIN -f mid_none.txt"
)
short=(
  -n "yubin, unread first" "$YUBIN -f big_first.txt"
  -n "yubin, unread first, 1 KiB" "$YUBIN -f kib_first.txt"
)
# In many short rounds, each command once (after a warm-up run) in turn, so that the
# machine's changes of speed, which here come and go within seconds, meet every command
# alike; the report takes the median of all the runs of a command, and each ratio between
# two long commands as the median of its rounds' ratios.
rm -f times-*.json
: >hyperfine.log
for round in $(seq "$rounds"); do
  "${pin[@]}" hyperfine -N -i --style basic --output=null -w 1 -r "$runs" --export-json "times-long-$round.json" \
    "${long[@]}" >>hyperfine.log 2>&1
  # A 100 MiB mailbox read again and again stays in the processor's last-level cache,
  # which a 1 GiB one cannot; reading another file first leaves both sizes uncached.
  "${pin[@]}" hyperfine -N -i --style basic --output=null -w 5 -r $((runs * 4)) --prepare "cat big_none.txt" \
    --export-json "times-mid-$round.json" "${mid[@]}" >>hyperfine.log 2>&1
done
# The short runs take 2 ms, where a moment's load elsewhere weighs most: many small rounds.
for round in $(seq $((rounds * 5))); do
  "${pin[@]}" hyperfine -N -i --style basic --output=null -w 5 -r $((runs * 4)) \
    --export-json "times-short-$round.json" "${short[@]}" >>hyperfine.log 2>&1
done

peak() {  # NAME ARGS...: peak resident memory of yubin, in KiB, the median of 5 runs
  local name=$1
  shift
  for _ in 1 2 3 4 5; do
    "${pin[@]}" /usr/bin/time -f %M -o time.txt "$YUBIN" "$@" -f "$name.txt" >/dev/null || true
    tail -n 1 time.txt
  done | sort -n | sed -n 3p
}
mem_mib=$(peak mib_first -d)
mem_big=$(peak big_first -d)
mem_big_b=$(peak big_first -b)
mem_none=$(peak big_none)

missed=0
cache="$cache_before; after the runs, $(cache_state)"
load="$load_before, then $(cut -d' ' -f1-3 /proc/loadavg)${BENCH_CPU:+, pinned to CPU $BENCH_CPU}"
python3 "$root/bench/report.py" "$scratch" "$big_mib" "$mem_mib" "$mem_big" "$mem_big_b" "$mem_none" \
  "$load" "$cache" "${scan:+nmh}" || missed=1
if [ "$failures" -ne 0 ]; then
  echo "bench: $failures yubin runs printed the wrong output" >&2
  exit 1
fi
exit "$missed"
