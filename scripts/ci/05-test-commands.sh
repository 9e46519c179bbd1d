#!/usr/bin/env bash
# Every ctest command that the documents, the scripts and CI give asks for a failure when it
# finds no test (--no-tests=error): without it, ctest in a build folder configured without
# the tests prints "No tests were found!!!" and ends with 0, or with -R NAME when no test
# has that name, and a step that checked nothing would pass.
set -euo pipefail
cd "$(dirname "$0")/../.."

# "ctest" followed by an option, as a command or in a line of text, in a manual page too.
lacking=$(git ls-files -z -- README.md README.ja.md docs scripts .ci bench fuzz |
            xargs -0 grep -nE '(^|[^[:alnum:]_/.-])ctest +\\?-' -- |
            grep -vF -- '--no-tests=error' | grep -v '^scripts/ci/05-test-commands\.sh:' || true)
if [ -n "$lacking" ]; then
  echo "ctest commands without --no-tests=error:" >&2
  printf '%s\n' "$lacking" | sed 's/^/  /' >&2
  exit 1
fi
echo "every ctest command fails when it finds no test"
