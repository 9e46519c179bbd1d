#!/usr/bin/env bash
# Every ```sh block of the README, in order, as a new user would run it: in a fresh clone
# of the committed HEAD with nothing beside it, from the clone's root. Each block runs with
# `bash -e`; the first failing block fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."

# No dot in the path: the program takes its name from its path up to the first dot.
work=$(mktemp -d /tmp/yubin-readme-XXXXXX)
blocks=$(mktemp -d)
trap 'rm -rf "$work" "$blocks"' EXIT
git clone -q "$(pwd)" "$work/yubin"

awk -v dir="$blocks" '
  /^```sh[[:space:]]*$/ { n++; file = sprintf("%s/%02d.sh", dir, n); inside = 1; next }
  inside && /^```[[:space:]]*$/ { inside = 0; close(file); next }
  inside { print > file }
  END { if (inside) { print "README: unclosed ```sh block" > "/dev/stderr"; exit 1 } }
' "$work/yubin/README.md"

count=$(find "$blocks" -name '*.sh' | wc -l)
[ "$count" -gt 0 ] || { echo "README has no \`\`\`sh block" >&2; exit 1; }
for block in "$blocks"/*.sh; do
  echo "== README block $(basename "$block" .sh) of $count:"
  sed 's/^/   /' "$block"
  (cd "$work/yubin" && bash -e "$block") || {
    echo "README block $(basename "$block" .sh) failed" >&2
    exit 1
  }
done
echo "all $count README blocks ran"
