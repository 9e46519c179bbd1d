# bash completion for yubin: the option letters, a file after -f, a mailbox of the spool
# after -u. The program reads an argument as an option by its first two bytes ("-" or "/",
# then the letter), so "-fmail" and "/f" take a file after them as "-f" does, and a file
# named "/..." or "-..." would be read as an option: such names are offered in a form the
# program opens, "c:/..." (it drops a drive letter) and "./-...". After -u come the names
# NAME of SPOOL/mail/NAME.txt, SPOOL as the NETWORK.DEF the program would read gives it,
# and nothing when there is none: that file is read as data, never run or expanded.

# The word as the shell will pass it: quotes and backslashes taken away, a leading "~"
# made $HOME. Nothing in it is expanded or run.
_yubin_dequote() {
  local word=$1 char quote=""
  REPLY=""
  if [[ $word == '~' || $word == '~/'* ]]; then
    REPLY=$HOME
    word=${word:1}
  fi
  while [[ -n $word ]]; do
    char=${word:0:1}
    word=${word:1}
    if [[ $quote == "'" ]]; then
      [[ $char == "'" ]] && quote="" || REPLY+=$char
    elif [[ $char == \\ && $quote == '"' ]]; then
      [[ $word == [\$\`\"\\]* ]] || REPLY+=\\
      REPLY+=${word:0:1}
      word=${word:1}
    elif [[ $char == \\ && $quote == '$' ]]; then
      char=${word:0:1}
      [[ $char == [\'\"] ]] || printf -v char '%b' "\\$char"
      REPLY+=$char
      word=${word:1}
    elif [[ $char == \\ ]]; then
      REPLY+=${word:0:1}
      word=${word:1}
    elif [[ -n $quote ]]; then
      [[ $quote$char == '""' || $quote$char == "\$'" ]] && quote="" || REPLY+=$char
    elif [[ $char == [\'\"] ]]; then
      quote=$char
    elif [[ $char == \$ && $word == \'* ]]; then
      quote='$'
      word=${word:1}
    else
      REPLY+=$char
    fi
  done
}

# The host path that the program opens for a DOS name: cut to 79 bytes, a drive letter
# dropped, "\" made "/", and where the name is missing as written, each missing part
# matched ignoring ASCII case, the lowest in byte order. (The program matches a part by its
# text in code page 932, which for the ASCII names of NETWORK.DEF and the spool is this.)
_yubin_host_path() {
  local LC_ALL=C
  local name=${1:0:79}
  [[ $name == [A-Za-z]:* ]] && name=${name:2}
  name=${name//\\//}
  REPLY=$name
  [[ -z $name || -e $name || -L $name ]] && return 0
  local rest=$name path="" part entry match
  while :; do
    part=${rest%%/*}
    if [[ -n $part && ! -e $path$part && ! -L $path$part ]]; then
      match=""
      for entry in "${path:-./}"* "${path:-./}".*; do
        entry=${entry##*/}
        if [[ ${entry,,} == "${part,,}" ]] && [[ -z $match || $entry < $match ]]; then
          match=$entry
        fi
      done
      [[ -n $match ]] || return 0
      part=$match
    fi
    path+=$part
    [[ $rest == */* ]] || break
    path+=/
    rest=${rest#*/}
  done
  REPLY=$path
}

# True when the name field holds the text as the program looks for it: after a byte that
# breaks a partial match the search goes on from the next byte.
_yubin_contains() {
  local text=$1 pattern=$2 i=0 j
  for ((j = 0; j < ${#text}; j++)); do
    if [[ ${text:j:1} == "${pattern:i:1}" ]]; then
      ((++i == ${#pattern})) && return 0
    else
      i=0
    fi
  done
  return 1
}

# For a NETWORK.DEF line whose blanks are TABs already: fails unless it is a "directory
# SpoolDir" line, else REPLY is its value. The fields are split as the program splits them:
# a field ends only at a TAB, and the line's last byte is never passed over as one.
_yubin_spool_value() {
  local line=$1 n=${#1} p=1 q
  while [[ ${line:p-1:1} != $'\t' ]] && ((p < n)); do ((p++)); done
  [[ ${line:0:p-1} == directory ]] || return 1
  q=$p
  while [[ ${line:q-1:1} == $'\t' ]] && ((q < n)); do ((q++)); done
  p=$q
  while [[ ${line:p-1:1} != $'\t' ]] && ((p < n)); do ((p++)); done
  _yubin_contains "${line:q-1:p-q}" SpoolDir || return 1
  q=$p
  while [[ ${line:q-1:1} == $'\t' ]] && ((q < n)); do ((q++)); done
  p=$q
  while [[ ${line:p-1:1} != $'\t' ]] && ((p < n)); do ((p++)); done
  if ((p == n)) && [[ ${line:n-1:1} != $'\t' ]]; then
    REPLY=${line:q-1:n-q+1}
  else
    REPLY=${line:q-1:p-q}
  fi
}

# True for a regular file that the program would take as NETWORK.DEF: one it can open for
# reading and writing, and that grants someone write access (DOS's read-only attribute).
_yubin_writable() {
  local mode
  [[ -f $1 && -r $1 && -w $1 ]] && mode=$(stat -L -c %a -- "$1" 2>/dev/null) &&
    ((8#$mode & 8#222))
}

# REPLY: the spool directory as a DOS name, read from the NETWORK.DEF the program would
# read (in $ETC, else \ETC, then the root). Fails when there is none. The file is only
# read, line by line, never run.
_yubin_spool() {
  local LC_ALL=C
  local etc=${ETC-} def="" place line last="" first=1
  local -a places=('\ETC\NETWORK.DEF' '\NETWORK.DEF')
  if [[ -n $etc ]]; then
    etc=${etc//\//\\}
    [[ $etc == *\\ ]] || etc+=\\
    places[0]=${etc}NETWORK.DEF
  fi
  for place in "${places[@]}"; do
    _yubin_host_path "$place"
    if _yubin_writable "$REPLY"; then
      def=$REPLY
      break
    fi
  done
  [[ -n $def ]] || return 1
  # Lines end at a CR, an LF right after it belongs to no line, a Ctrl-Z ends the file.
  while [[ -z $last ]] && { IFS= read -r -d $'\r' line || [[ -n $line ]]; }; do
    ((first)) || line=${line#$'\n'}
    first=0
    if [[ $line == *$'\x1a'* ]]; then
      line=${line%%$'\x1a'*}
      last=1
    fi
    line=${line:0:255}
    line=${line// /$'\t'}
    [[ -z $line || $line == '#'* ]] && continue
    if _yubin_spool_value "$line"; then
      REPLY=${REPLY//\//\\}
      REPLY=${REPLY%\\}
      [[ -n $REPLY ]] || REPLY='\spool'
      return 0
    fi
  done <"$def"
  REPLY='\spool'
}

# True when the program keeps all of $1: it cuts a name at 79 bytes of code page 932, and
# a cut name could open another file. A character never takes more bytes there than in the
# locale's set; a longer name is measured through iconv(1).
_yubin_fits() {
  local ctype=${LC_ALL:-${LC_CTYPE:-${LANG:-}}} charmap converted
  local LC_ALL=C
  ((${#1} <= 79)) && return 0
  charmap=$(LC_ALL=$ctype locale charmap 2>/dev/null)
  converted=$(printf '%s.' "$1" | iconv -f "$charmap" -t CP932 2>/dev/null) || return 1
  ((${#converted} <= 80))
}

# Completes $1 (as the shell passes it) with the files and folders that begin with it, in
# the form the program opens: a name that the program would read as an option or as a
# drive letter and colon gets "./" before it, and one that begins with "/" gets "c:"
# (the drive letter is dropped again). A name with "\" cannot be opened at all. Readline
# marks a folder with its "/" (-o filenames).
_yubin_files() {
  local drive="" word=$1 name
  if [[ $word == [A-Za-z]:* ]]; then
    drive=${word:0:2}
    word=${word:2}
  elif [[ $word == /* ]]; then
    drive=c:
  fi
  for name in "$word"*; do
    [[ $name == *\\* ]] && continue
    if [[ -n $drive ]]; then
      # Readline cannot see that "c:/..." is a folder, so the "/" is put here.
      [[ -d $name ]] && name+=/
      name=$drive$name
    elif [[ $name == -* || $name == [A-Za-z]:* ]]; then
      name=./$name
    fi
    _yubin_fits "$name" && COMPREPLY+=("$name")
  done
}

# Completes $1 with the names of the mailboxes of the spool: NAME.txt, of at most 8 bytes,
# the most a user name keeps, and not read as an option.
_yubin_users() {
  _yubin_spool || return 0
  local LC_ALL=C
  _yubin_host_path "$REPLY\\mail"
  local folder=$REPLY entry name
  [[ -d $folder ]] || return 0
  for entry in "$folder"/*; do
    name=${entry##*/}
    [[ ${name,,} == *.txt && -f $entry && -r $entry ]] || continue
    name=${name:0:${#name}-4}
    [[ -n $name && ${#name} -le 8 && $name != [-/]* && $name == "$1"* ]] && COMPREPLY+=("$name")
  done
}

_yubin() {
  COMPREPLY=()
  # Bash splits a word at an unquoted ":" or "=" (COMP_WORDBREAKS), and replaces only its
  # last piece: the pieces are joined again, and what precedes the last one is taken off
  # every name offered.
  local first=$COMP_CWORD typed=${COMP_WORDS[COMP_CWORD]} line=${COMP_LINE:0:COMP_POINT}
  local piece kept=""
  [[ $line == *"$typed" ]] && line=${line%"$typed"} || line=""
  while ((first > 1)); do
    piece=${COMP_WORDS[first - 1]}
    [[ -n $line && $line == *"$piece" ]] || break
    [[ $piece =~ ^[:=]+$ || ${COMP_WORDS[first]} =~ ^[:=]+$ ]] || break
    line=${line%"$piece"}
    typed=$piece$typed
    ((first--))
  done
  if ((first < COMP_CWORD)); then
    kept=${typed%"${COMP_WORDS[COMP_CWORD]}"}
    [[ ${COMP_WORDS[COMP_CWORD]} =~ ^[:=]+$ ]] && kept=$typed
    _yubin_dequote "$kept"
    kept=$REPLY
  fi
  _yubin_dequote "$typed"
  local word=$REPLY previous=""
  ((first > 0)) && previous=${COMP_WORDS[first - 1]}

  # A pattern that matches nothing gives nothing, whatever the user's settings.
  local nullglob=-u failglob=-u
  shopt -q nullglob && nullglob=-s
  shopt -q failglob && failglob=-s
  shopt -s nullglob
  shopt -u failglob
  case $previous in
    [-/]f*)
      compopt -o filenames 2>/dev/null
      _yubin_files "$word"
      ;;
    [-/]u*)
      compopt -o filenames 2>/dev/null
      _yubin_users "$word"
      ;;
    *)
      local option
      for option in -b -d -f -m -o -s -u -v '-?'; do
        [[ $option == "$word"* ]] && COMPREPLY+=("$option")
      done
      ;;
  esac
  shopt "$nullglob" nullglob
  shopt "$failglob" failglob

  local -a offered=()
  for piece in "${COMPREPLY[@]}"; do
    [[ $piece == "$kept"* ]] && offered+=("${piece#"$kept"}")
  done
  COMPREPLY=("${offered[@]}")
  # A folder is offered with its "/", so that the next Tab goes on inside it.
  ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} == */ ]] && compopt -o nospace 2>/dev/null
  return 0
}
complete -F _yubin yubin
