#!/usr/bin/env bash
# The whole test suite once under valgrind's memcheck, in a build of its own without the
# sanitizers (they cannot run together). Child processes are traced too, so every yubin
# process the end-to-end tests start runs under memcheck as well. Reports go to files, never
# to the standard error that the tests compare. Exits 1 on any memory error, any leak, or
# any failing test.
#   scripts/valgrind.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-build-deps.sh valgrind

build=build-valgrind
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DYUBIN_BUILD_TESTS=ON -DYUBIN_WERROR=ON >/dev/null
cmake --build "$build" -j >/dev/null

logs=$(mktemp -d /tmp/yubinvalgrindXXXXXX)
chmod 1777 "$logs"  # the tests that drop to an ordinary user write their reports here too
# GoogleTest prints a test parameter without a printer byte by byte, padding included; those
# bytes were never written, which memcheck reports inside the printer, not in our code.
# The C library's loader compares "$ORIGIN" in the run path of the iconv modules it loads
# eight bytes at a time, past the end of its own copy of the string, and newlocale keeps
# the list it makes of LOCPATH, which the locale tests set, for good.
cat >"$logs/memcheck.supp" <<'SUPP'
{
   gtest-prints-padding-of-parameters
   Memcheck:Cond
   ...
   fun:*PrintBytesInObjectTo*
}
{
   gtest-prints-padding-of-parameters-value
   Memcheck:Value8
   ...
   fun:*PrintBytesInObjectTo*
}
{
   newlocale-keeps-its-locpath-list
   Memcheck:Leak
   ...
   fun:argz_add_sep
   fun:newlocale
}
{
   dl-load-compares-origin-a-word-at-a-time
   Memcheck:Addr8
   fun:strncmp
   fun:is_dst
}
SUPP
# Some end-to-end runs cannot be made under memcheck's child tracing: a child that drops to
# another user before exec fails to start under valgrind, valgrind's own start-up fills a
# closed standard output before the program sees it, and valgrind itself needs far more than
# the memory and file-size limits the limit tests set; and memcheck takes the place of the
# allocation calls that the heap-call count replaces. They run in the ordinary build (the
# sanitizer build skips the memory limits and the count for the same reasons).
skip='-Outputs/OutputFaults.*/Closed:ProcessFaults.*MayNot*:Limits/MemoryLimits.*:FileSizeLimit.*'
skip+=':LocaleEdges.AConversionThatCannotBeSetUp*:HeapCalls.*'

suites=$(find "$build/tests" -maxdepth 2 -type f -executable -name '*_tests' | sort)
[ -n "$suites" ] || { echo "no test program in $build/tests" >&2; exit 1; }
status=0
for suite in $suites; do
  name=$(basename "$suite")
  # The shell and localedef, which the locale tests run to build a locale of their own,
  # are not ours.
  if ! valgrind --tool=memcheck --trace-children=yes --trace-children-skip='*/sh,*/localedef' \
      --leak-check=full \
      --errors-for-leak-kinds=definite,indirect --error-exitcode=99 \
      --suppressions="$logs/memcheck.supp" --log-file="$logs/$name.%p.log" \
      "$suite" --gtest_brief=1 --gtest_filter="$([ "$name" = e2e_tests ] && echo "$skip" || echo '*')" >"$logs/$name.out" 2>&1; then
    echo "$name: FAILED (see $logs/$name.out)"
    tail -20 "$logs/$name.out"
    status=1
  else
    echo "$name: passed"
  fi
done

processes=$(find "$logs" -name '*.log' | wc -l)
# A forked test process that went on into an untraced program (the shell above) leaves a
# report of its banner alone: memcheck had nothing of ours to look at there.
dirty=$(for log in $(grep -L 'ERROR SUMMARY: 0 errors' "$logs"/*.log || true); do
          grep -qvE '^==[0-9]+== ((Memcheck|Copyright|Using Valgrind|Command|Parent PID).*)?$' "$log" &&
            echo "$log"
        done || true)
echo "memcheck reports: $processes processes"
if [ -n "$dirty" ]; then
  status=1
  for log in $dirty; do
    echo "== $log"
    grep -A12 -E 'Invalid|uninitialised|definitely lost|indirectly lost|ERROR SUMMARY' "$log" | head -40
  done
else
  echo "no memory errors, no leaks"
fi
[ $status -eq 0 ] && rm -rf "$logs"
exit $status
