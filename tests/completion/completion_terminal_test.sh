#!/usr/bin/env bash
# The bash completion as a user meets it: keys typed into an interactive bash on a
# pseudo-terminal (script(1)), which splits the words, calls the completion, and quotes and
# inserts what it offers; each line then runs the program on the word completed after -f,
# which must open the file meant: an empty mailbox, status 2. A missing file gives 5, a word
# read as an option the short usage and 0, and standard input, which -f with no file
# reads, holds new mail: 0.
#   bash completion_terminal_test.sh COMPLETION_FILE SCRIPT BASH YUBIN
set -u
completion=$(realpath "$1") script=$2 bash=$3 yubin=$(realpath "$4")

work=$(mktemp -d "${TMPDIR:-/tmp}/yubin-terminal-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
for name in 'a:b.txt' 'q=r.txt' 'p(q.txt' $'n\nl.txt' -dash.txt 'sp ace.txt' sub/inner.txt; do
  : >"$name"
done

printf 'From a.b@example.com Sat Jan  2 10:15:00 2027\r\nSubject: hi\r\n\r\nbody\r\n' >held-new
cat >rc <<EOF
PS1='\$ '
unset HISTFILE
bind 'set enable-bracketed-paste off'
source '$completion' || exit
yubin() {
  printf 'ARG<%q>' "\$2"
  '$yubin' -m "\$@" <'$work/held-new' >/dev/null 2>&1
  printf ' %s\n' "\$?"
}
EOF

# Each row: the keys typed after "yubin -f " (a Tab is \t), then the word the program gets.
cases=(
  'a\t'                     './a:b.txt'                # a drive letter and colon, unless ./
  './a:\t'                  './a:b.txt'                # bash splits the word at ":"
  'q\t'                     'q=r.txt'
  'q=\t'                    'q=r.txt'                  # and at "="
  'p\t'                     'p(q.txt'
  'p\\(\t'                  'p(q.txt'
  "'p(\\t"                  'p(q.txt'
  'n\t'                     $'n\nl.txt'
  '-\t'                     './-dash.txt'              # not an option
  'sp\t'                    'sp ace.txt'
  'su\tin\t'                'sub/inner.txt'            # a folder, then what is in it
)
# The folder's full path, typed as a user would, blanks and the shell's own characters each
# after a backslash. A name opens under its first 79 bytes, so these rows need a temporary
# folder whose path leaves room.
typed=""
for ((i = 0; i < ${#work}; i++)); do
  c=${work:i:1}
  case $c in
    [][\ \'\"\\\$\&\;\|\<\>\(\)\*\?\#\~\=\:\!\{\}\`]) typed+="\\\\$c" ;;
    *) typed+=$c ;;
  esac
done
full_path_rows=(
  "$typed/su\\tin\\t"       "c:$work/sub/inner.txt"    # "/..." would be an option
  "c:$typed/su\\tin\\t"     "c:$work/sub/inner.txt"
  '~/su\tin\t'              "c:$work/sub/inner.txt"
)
left_out=""
if [ "$(printf '%s' "${full_path_rows[1]}" | wc -c)" -le 79 ]; then
  cases+=("${full_path_rows[@]}")
else
  left_out="left out, the rows that type the folder's full path: c:$work/sub/inner.txt is"
  left_out+=" longer than the 79 bytes a name opens under"
fi
keys=""
expected=""
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  keys+="yubin -f ${cases[i]}\n"
  expected+=$(printf 'ARG<%q> 2' "${cases[i + 1]}")$'\n'
done
printf "${keys//%/%%}exit\\n" >keys

# A bash of its own: no settings of the user's, no history written.
env -i HOME="$work" PATH="$PATH" TERM=dumb INPUTRC=/dev/null LC_ALL=C.UTF-8 \
  "$script" -qec "'$bash' --noprofile --rcfile '$work/rc' -i" /dev/null <keys >typescript 2>&1
got=$(tr -d '\r' <typescript | grep -a '^ARG<')$'\n'
if [ "$got" != "$expected" ]; then
  echo "typed after \"yubin -f \", expected:"
  printf '%s' "$expected"
  echo "got:"
  printf '%s\n' "$got"
  exit 1
fi
# Reported as skipped (ctest's SKIP_RETURN_CODE), once every other row has passed.
if [ -n "$left_out" ]; then
  echo "$left_out"
  exit 77
fi
