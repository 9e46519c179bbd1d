#!/usr/bin/env bash
# Runs a Windows executable under wine for ctest: the emulator of the cross build.
# The prefix, WINEDEBUG and the running wine server come from the caller (see
# scripts/windows/wine-env.sh). The C runtime of the test programs writes their standard output
# in text mode, so CR LF line ends are turned back into LF for ctest and GoogleTest's test
# discovery. yubin itself is not run through here: the end-to-end tests start it inside wine
# and read its binary standard output unchanged.
set -uo pipefail
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run.sh: no WINEPREFIX; start one with scripts/windows/wine-env.sh (yubin_wine_start)" >&2
  exit 125
fi
export WINEDEBUG="${WINEDEBUG:--all}"
loader=wine
[ -x /usr/lib/wine/wine64 ] && loader=/usr/lib/wine/wine64

errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
"$loader" "$@" 2>"$errors" | sed -u 's/\r$//'
status="${PIPESTATUS[0]}"
cat "$errors" >&2
# Wine passes on only the low byte of an exception code (0xC0000005 ends as 5), which could
# even be 0; its own note of the unhandled exception is what tells a crash.
if grep -q '^wine: Unhandled' "$errors"; then
  echo "wine-run.sh: $1 crashed (status $status)" >&2
  exit 70
fi
exit "$status"
