#!/usr/bin/env bash
# Every ```sh block of the README, then of docs/testing.md, in order, as a new user would
# run them: in a fresh clone of the committed HEAD with nothing beside it, from the clone's
# root. Each block runs with `bash -e`; the first failing block fails the step. (A block
# fenced as ```shell or ```console is shown, not run.) Then the commands that both READMEs
# give for a Unix mailbox, a script, the log-in and cron are run as they are written, in
# whatever language the text around them is, against the program just built.
set -euo pipefail
cd "$(dirname "$0")/../.."

documents=(README.md docs/testing.md)

# No dot in the path: the program takes its name from its path up to the first dot.
work=$(mktemp -d /tmp/yubin-readme-XXXXXX)
blocks=$(mktemp -d)
trap 'rm -rf "$work" "$blocks"' EXIT
git clone -q "$(pwd)" "$work/yubin"

for document in "${documents[@]}"; do
  awk -v dir="$blocks" -v document="$document" -v first="$(find "$blocks" -name '*.sh' | wc -l)" '
    BEGIN { n = first }
    /^```sh[[:space:]]*$/ { n++; file = sprintf("%s/%02d.sh", dir, n); inside = 1
                            print "# " document > file; next }
    inside && /^```[[:space:]]*$/ { inside = 0; close(file); next }
    inside { print > file }
    END { if (inside) { print document ": unclosed ```sh block" > "/dev/stderr"; exit 1 } }
  ' "$work/yubin/$document"
  grep -qx '```sh' "$work/yubin/$document" || { echo "$document has no \`\`\`sh block" >&2; exit 1; }
done

count=$(find "$blocks" -name '*.sh' | wc -l)
for block in "$blocks"/*.sh; do
  echo "== block $(basename "$block" .sh) of $count, from $(head -n 1 "$block" | cut -c3-):"
  sed '1d; s/^/   /' "$block"
  (cd "$work/yubin" && bash -e "$block") || {
    echo "block $(basename "$block" .sh) failed" >&2
    exit 1
  }
done
echo "all $count blocks ran"

export PATH="$work/yubin/build:$PATH"
bash "$work/yubin/scripts/readme-commands.sh" "$work/yubin/README.md" "$work/yubin/README.ja.md"
