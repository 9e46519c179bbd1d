#!/usr/bin/env bash
# Both manual pages render through man at every terminal width from 1 to 200 columns, each
# rendering within a time limit, without a troff warning from 60 columns up. The everyday
# suite renders a few widths only; this step is the one run of the whole sweep. The build
# adds the rendering tests only where man and groff are found, so install them, and ask a
# folder of its own for the sweep (nothing needs building for it), its bands side by side.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh groff-base man-db
cmake -S . -B build-manuals -DYUBIN_BUILD_TESTS=ON -DYUBIN_MANUAL_SWEEP=ON >/dev/null
ctest --test-dir build-manuals -R '^manual_sweep_' -j "$(nproc)" --no-tests=error --output-on-failure
