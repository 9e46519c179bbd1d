#!/usr/bin/env bash
# Both manual pages render through man at every terminal width from 1 to 200 columns, each
# rendering within a time limit, without a troff warning from 60 columns up. The build adds
# the tests that render them only where man and groff are found, so install them, configure
# again and ask for those tests, side by side.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh groff-base man-db
cmake -S . -B build >/dev/null
ctest --test-dir build -R '^manual_render_' -j "$(nproc)" --no-tests=error --output-on-failure
