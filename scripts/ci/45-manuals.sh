#!/usr/bin/env bash
# Both manual pages render at every width, each within a time limit, without a groff
# warning from 60 columns up. The build adds the test that renders them only where groff
# is found, so install it, configure again and ask for that test.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh groff-base
cmake -S . -B build >/dev/null
ctest --test-dir build -R '^manual_pages_render$' --no-tests=error --output-on-failure
