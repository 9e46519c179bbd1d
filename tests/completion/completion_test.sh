#!/usr/bin/env bash
# The bash completion sourced into plain bash, without the bash-completion package: the
# option letters, the files after -f, the user names after -u.
#   bash completion_test.sh COMPLETION_FILE
set -u
source "$1"

work=$(mktemp -d "${TMPDIR:-/tmp}/yubin-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir mailboxes
: >mail.txt
: >notes

failed=0
sorted() { LC_ALL=C sort; }

# check EXPECTED WORD...: completing the last WORD of the command line gives the lines of
# EXPECTED, in any order.
check() {
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  _yubin
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sorted)
  if [ "$got" != "$(printf '%s\n' "$expected" | sed '/^$/d' | sorted)" ]; then
    echo "completing \"$*\": expected [${expected//$'\n'/ }], got [${got//$'\n'/ }]"
    failed=1
  fi
}

options=$'-?\n-b\n-d\n-f\n-m\n-o\n-s\n-u\n-v'
check "$options" yubin ""
check "$options" yubin -
check "-b" yubin -m -b
check "" yubin -x
check $'mail.txt\nmailboxes' yubin -f ma
check $'mail.txt\nmailboxes\nnotes' yubin -b -f ""
check "notes" yubin /f no
check "" yubin -f absent

# The user names come from the system: the one running the test is among them, and every
# name offered begins with what was typed.
user=$(id -un)
COMP_WORDS=(yubin -u "${user:0:1}")
COMP_CWORD=2
_yubin
printf '%s\n' "${COMPREPLY[@]}" | grep -qxF "$user" || {
  echo "completing \"yubin -u ${user:0:1}\" does not offer $user: ${COMPREPLY[*]}"
  failed=1
}
for name in "${COMPREPLY[@]}"; do
  [[ $name == "${user:0:1}"* ]] || { echo "completing \"yubin -u ${user:0:1}\" offers $name"; failed=1; }
done

[ "$(complete -p yubin)" = "complete -F _yubin yubin" ] || {
  echo "the completion is not registered for yubin: $(complete -p yubin 2>&1)"
  failed=1
}
exit "$failed"
