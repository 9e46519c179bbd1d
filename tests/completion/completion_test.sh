#!/usr/bin/env bash
# The bash completion sourced into plain bash, without the bash-completion package, and
# called with the words bash gives it: the option letters, the files after -f, and after
# -u the mailboxes of the spool that NETWORK.DEF names, each of which the program itself
# must then find. It runs under "C" and again under C.UTF-8, the program with it.
#   bash completion_test.sh COMPLETION_FILE YUBIN
set -u
if [ -z "${YUBIN_COMPLETION_LOCALE-}" ]; then
  status=0
  for locale in C C.UTF-8; do
    if [ "$locale" != C ] && ! locale -a 2>/dev/null | grep -qix 'c.utf-\?8'; then
      echo "no C.UTF-8 locale on this machine: the completion is tested under C only"
      continue
    fi
    YUBIN_COMPLETION_LOCALE=$locale LC_ALL=$locale bash "$0" "$@" || status=1
  done
  exit "$status"
fi
export LC_ALL=$YUBIN_COMPLETION_LOCALE
source "$1"
yubin=$(realpath "$2")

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
# Readline marks a folder with its "/" itself.
check $'mail.txt\nmailboxes' yubin -f ma
check $'mail.txt\nmailboxes\nnotes' yubin -b -f ""
check "notes" yubin /f no
check "notes" yubin -fmail no
check "" yubin -f absent
# A full path is offered only where the program keeps it whole (79 bytes in code page 932),
# which a long TMPDIR may not allow.
full="c:$work/mailboxes/"
if [ "$LC_ALL" = C ]; then size=${#full}; else size=$(printf '%s' "$full" | iconv -f UTF-8 -t CP932 | wc -c); fi
if [ "$size" -le 79 ]; then check "$full" yubin -f "$work/mailb"; else check "" yubin -f "$work/mailb"; fi

# opens NAME STATUS: the program, run as the completion was, opens NAME with that status
# (0 for new mail, 2 for an empty mailbox).
opens() {
  local status=0
  env -i LC_ALL="$LC_ALL" "$yubin" -m -f "$1" </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" -eq "$2" ] || { echo "yubin -f $1 under $LC_ALL: status $status, not $2"; failed=1; }
}

# The program keeps 79 bytes of a name in code page 932: a longer name is not offered.
long=long-$(printf 'x%.0s' {1..70})
: >"${long}abc.txt"
: >"${long}ab"
check "${long}ab" yubin -f "$long"
opens "${long}ab" 2
if [ "$LC_ALL" = C.UTF-8 ]; then
  # Under UTF-8 a name is measured in code page 932: 40 kanji are 120 bytes there and 80
  # here, 20 are 60 and 40.
  kanji=$(printf '\xe6\xbc\xa2%.0s' {1..20})
  mkdir forms
  : >"forms/$kanji"
  : >"forms/$kanji$kanji"
  check "forms/$kanji" yubin -f forms/
  # Either Unicode form of 〜, the one with new mail and the other empty: each name offered
  # opens its own file, and a folder in one form holds a file in the other.
  new=$'From a@example.com Sat Jan  2 10:15:00 2027\r\nSubject: hi\r\n\r\nbody\r\n'
  jis=$'\xe3\x80\x9c' cp=$'\xef\xbd\x9e'
  mkdir "waves" "waves/$jis"
  printf '%s' "$new" >"waves/${jis}a.txt"
  : >"waves/${cp}a.txt"
  printf '%s' "$new" >"waves/$jis/${cp}b.txt"
  check $'waves/'"${cp}a.txt"$'\nwaves/'"${jis}a.txt"$'\nwaves/'"$jis" yubin -f waves/
  check "waves/${jis}a.txt" yubin -f "waves/${jis}a"
  check "waves/$jis/${cp}b.txt" yubin -f "waves/$jis/"
  opens "waves/${jis}a.txt" 0
  opens "waves/${cp}a.txt" 2
  opens "waves/$jis/${cp}b.txt" 0
fi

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
    env -i LC_ALL="$LC_ALL" ETC="$ETC" "$yubin" -m -u "$name" </dev/null >/dev/null 2>&1 || status=$?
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
