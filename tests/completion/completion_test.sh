#!/usr/bin/env bash
# The bash completion sourced into plain bash, without the bash-completion package, and
# called with the words bash gives it: the option letters, the files after -f, and after
# -u the mailboxes of the spool that NETWORK.DEF names, each of which the program itself
# must then find.
#   bash completion_test.sh COMPLETION_FILE YUBIN
set -u
source "$1"
yubin=$2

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
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  _yubin
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sorted)
  if [ "$got" != "$(printf '%s\n' "$expected" | sed '/^$/d' | sorted)" ]; then
    echo "completing \"$*\"${ETC+ with ETC=$ETC}: expected [${expected//$'\n'/ }], got [${got//$'\n'/ }]"
    failed=1
  fi
}

options=$'-?\n-b\n-d\n-f\n-m\n-o\n-s\n-u\n-v'
check "$options" yubin ""
check "$options" yubin -
check "-b" yubin -m -b
check "" yubin -x
check $'mail.txt\nmailboxes/' yubin -f ma
check $'mail.txt\nmailboxes/\nnotes' yubin -b -f ""
check "notes" yubin /f no
check "notes" yubin -fmail no
check "" yubin -f absent

# After -u: the mailboxes NAME.txt of SPOOL/mail, SPOOL from the NETWORK.DEF the program
# reads. A NETWORK.DEF is a DOS text file: CR LF line ends.
crlf() { printf '%s\r\n' "$@"; }
mkdir -p etc spool/mail other/mail spool/mail/DIR.txt
for name in TARO POSTMAST LONGNAME9 -x; do : >"spool/mail/$name.txt"; done
: >spool/mail/hanako.TXT
: >spool/mail/notes
: >other/mail/JIRO.txt
spool=$'POSTMAST\nTARO\nhanako'

# users EXPECTED: completing "yubin -u " offers the names of EXPECTED, and the program, run
# as the completion was, finds the mailbox of each (its status is 0 or 2, not 5).
users() {
  check "$1" yubin -u ""
  local name status
  for name in $1; do
    status=0
    env -i ETC="$ETC" "$yubin" -m -u "$name" </dev/null >/dev/null 2>&1 || status=$?
    [ "$status" -ne 5 ] || { echo "yubin -u $name, offered with ETC=$ETC, finds no mailbox"; failed=1; }
  done
}

# network_def CASE LINE...: etc/NETWORK.DEF as the LINEs with CR LF ends, for the case named.
network_def() {
  shift
  crlf "$@" >etc/NETWORK.DEF
}
export ETC=etc
network_def plain 'directory	SpoolDir	spool'
users "$spool"
check $'TARO' yubin -b -u T
check "" yubin -u x
network_def "blanks for TABs, a comment, a trailing /" \
  '#directory SpoolDir other' 'directory   SpoolDir  spool/'
users "$spool"
network_def "the first line that names SpoolDir wins; the keyword is exact" \
  'Directory	SpoolDir	other' 'directory	MySpoolDir	spool' 'directory	SpoolDir	other'
users "$spool"
network_def "a name field where SpoolDir follows an S is not seen" \
  'directory	SSpoolDir	spool' 'directory	SpoolDir	other'
users JIRO
network_def "a backslash path, with a trailing backslash" 'directory	SpoolDir	.\other\'
users JIRO
ETC=ETC users JIRO  # DOS names ignore case: the folder is "etc"
network_def "no SpoolDir line: \\spool, the root's, which is not there" 'directory	MailDir	spool'
[ -e /spool ] || check "" yubin -u ""
# A Unix line end is part of the line: the spool "spool<LF>" is not there.
printf 'directory\tSpoolDir\tspool\n' >etc/NETWORK.DEF
check "" yubin -u ""
# Nothing of the file is run, whatever it holds.
crlf 'directory	SpoolDir	$(touch${IFS}ran)`touch ran`' >etc/NETWORK.DEF
check "" yubin -u ""
[ ! -e ran ] || { echo "completing after -u ran a command from NETWORK.DEF"; failed=1; }

# The program passes over a read-only NETWORK.DEF (and one that is a folder), and never
# offers accounts of the system: without a NETWORK.DEF, nothing.
network_def plain 'directory	SpoolDir	spool'
chmod 0444 etc/NETWORK.DEF
if [ ! -e /NETWORK.DEF ]; then
  check "" yubin -u ""
  ETC=absent check "" yubin -u ""
  ETC=spool/mail/DIR.txt check "" yubin -u ""
  check "" yubin -u r
fi
chmod 0644 etc/NETWORK.DEF

unset ETC

[ "$(complete -p yubin)" = "complete -F _yubin yubin" ] || {
  echo "the completion is not registered for yubin: $(complete -p yubin 2>&1)"
  failed=1
}
exit "$failed"
