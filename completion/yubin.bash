# bash completion for yubin: the option letters, a file after -f, a user name after -u.
# The program reads an argument as an option by its first two bytes ("-" or "/", then the
# letter), so "-fmail" and "/f" take a file after them as "-f" does.
_yubin() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=""
  ((COMP_CWORD > 0)) && previous=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  case $previous in
    [-/]f*)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$current")
      return 0
      ;;
    [-/]u*)
      mapfile -t COMPREPLY < <(compgen -u -- "$current")
      return 0
      ;;
  esac
  local option
  for option in -b -d -f -m -o -s -u -v '-?'; do
    [[ $option == "$current"* ]] && COMPREPLY+=("$option")
  done
  return 0
}
complete -F _yubin yubin
