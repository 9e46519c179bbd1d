#!/usr/bin/env bash
# Runs the commands that each README given (README.md, README.ja.md) shows for a Unix
# mailbox, a script, the log-in lines and cron, as they are written there, against the
# yubin found on PATH, and fails where one gives another answer than the READMEs promise;
# first, that an LF mailbox gives the wrong answers they describe. The commands are found
# by their code, so the text around them can be in any language.
#   scripts/readme-commands.sh README...
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 README..." >&2; exit 2; }
command -v yubin >/dev/null || { echo "no yubin on PATH" >&2; exit 1; }

# Under /tmp, whatever TMPDIR is: a NETWORK.DEF value ends at a blank, and the program takes
# its name from its path up to the first dot.
work=$(mktemp -d /tmp/yubin-readme-commands-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$readme: $*" >&2; failures=$((failures + 1)); }

# The lines of every fenced block, a console prompt taken off.
code_lines() {
  awk '/^ *```/ { inside = !inside; next } inside { sub(/^ *(\$|>) /, ""); print }' "$1"
}
# The fenced block that holds the line $2, whole.
block_with() {
  want=$2 awk '
    BEGIN { want = ENVIRON["want"] }
    /^ *```/ { if (inside && found) { printf "%s", text; exit } inside = !inside; text = ""; found = 0; next }
    inside { sub(/^   /, ""); text = text $0 "\n"; if (index($0, want)) found = 1 }
  ' "$1"
}

# Unix mailboxes, LF line ends: two blanks before the weekday, as Unix mail systems write.
mkdir -p "$work/unix"
printf '%s\n' 'From hanako@example.co.jp  Sat Jan  2 09:05:00 2027' 'Subject: Notes' \
  'Status: RO' '' 'Read.' '' > "$work/unix/all-read"
cp "$work/unix/all-read" "$work/unix/one-unread"
printf '%s\n' 'From jiro@example.co.jp  Sun Jan  3 18:20:00 2027' 'Subject: Lunch' '' \
  'Not read.' '' >> "$work/unix/one-unread"
# An LF copy of a mailbox of read mail in the right layout, and local mail without a dot.
printf '%s\n' 'From hanako@example.co.jp Sat Jan  2 09:05:00 2027' 'Subject: Notes' \
  'Status: RO' '' > "$work/unix/lf-read"
printf '%s\n' 'From taro@myhost Sun Jan  3 18:20:00 2027' 'Subject: Local' '' > "$work/unix/no-dot"
banner=$'\r\n[ YOU HAVE NEW MAIL ]\r\n\r\n'

# A user with a NETWORK.DEF, a mailbox with new mail, and a Debian-style ~/.profile.
home="$work/home"
mkdir -p "$home/etc" "$home/spool/mail"
printf 'directory SpoolDir %s\r\n' "$home/spool" > "$home/etc/NETWORK.DEF"
printf 'From a.b@example.com Sat Jan  2 10:15:00 2027\r\nSubject: hi\r\n\r\n' > "$home/spool/mail/taro.txt"
printf 'From a.b@example.com Sat Jan  2 10:15:00 2027\r\nStatus: RO\r\nSubject: hi\r\n\r\n' \
  > "$home/spool/mail/hanako.txt"
printf '%s\n' 'if [ -n "$BASH_VERSION" ] && [ -f "$HOME/.bashrc" ]; then . "$HOME/.bashrc"; fi' \
  > "$home/.profile"
yubin_dir=$(dirname "$(command -v yubin)")
bare() { env -i HOME="$home" TERM=dumb PATH="$yubin_dir:/usr/bin:/bin" "$@"; }

# What the plain program does with an LF mailbox, as the READMEs say.
check_lf_facts() {
  local status
  # Relative names: a name after -f that begins with / is taken as an option.
  set +e; (cd "$work" && yubin -f unix/lf-read) > "$work/out"; status=$?; set -e
  [ "$status" -eq 0 ] && [ "$(cat "$work/out"; printf x)" = "${banner}x" ] ||
    fail "an LF mailbox of read mail gives status $status, not the banner and 0"
  set +e; (cd "$work" && yubin -f unix/no-dot) >/dev/null; status=$?; set -e
  [ "$status" -eq 2 ] || fail "an LF mailbox whose address has no dot gives $status, not 2"
}

check_conversions() {
  local line count=0 out status mailbox want
  while IFS= read -r line; do
    count=$((count + 1))
    for mailbox in all-read one-unread; do
      want=2; [ "$mailbox" = one-unread ] && want=0
      set +e; out=$(MAIL="$work/unix/$mailbox" sh -c "$line"); status=$?; set -e
      [ "$status" -eq "$want" ] || fail "\`$line\` on a Unix mailbox ($mailbox) gives $status, not $want"
      if [ "$want" -eq 2 ] && [ -n "$out" ]; then fail "\`$line\` prints for mail that is read"; fi
    done
  done < <(code_lines "$readme" | grep -E '"\$MAIL" *\| *yubin( +-[a-z])* +-f *$' || true)
  [ "$count" -gt 0 ] || fail 'shows no pipeline from "$MAIL" into yubin -f'
}

check_script() {
  local script="$work/newmail" case_ user script_name status want
  block_with "$readme" 'out=$(yubin -m)' > "$script"
  [ -s "$script" ] || { [ "$readme_needs_script" = no ] || fail 'shows no script around out=$(yubin -m)'; return; }
  sed 's/yubin -m/yubin -M/' "$script" > "$script-typo"
  for case_ in taro:newmail:0 hanako:newmail:2 jiro:newmail:1 taro:newmail-typo:1; do
    IFS=: read -r user script_name want <<<"$case_"
    set +e; bare ETC="$home/etc" USER="$user" sh "$work/$script_name" >/dev/null 2>&1; status=$?; set -e
    [ "$status" -eq "$want" ] || fail "the script ($script_name, USER=$user) ends with $status, not $want"
  done
}

check_log_in() {
  local lines out
  lines=$(block_with "$readme" 'case $- in *i*) yubin ;; esac')
  [ -n "$lines" ] || { fail 'shows no log-in lines'; return; }
  # A login shell sets PATH anew; an install of one's own puts its line first, as here.
  { printf 'export PATH="%s:$PATH"\n' "$yubin_dir"; printf '%s\n' "$lines"; } > "$home/.bashrc"
  out=$(bare USER=taro bash -i -c true 2>/dev/null </dev/null)
  [[ $out == *"[ YOU HAVE NEW MAIL ]"* ]] || fail "the log-in lines show no banner in bash -i"
  out=$(bare USER=taro bash -l -i -c true 2>/dev/null </dev/null)
  [[ $out == *"[ YOU HAVE NEW MAIL ]"* ]] || fail "the log-in lines show no banner in bash -l -i"
  out=$(bare USER=taro bash -l -c 'echo ran' 2>/dev/null </dev/null)
  [ "$out" = ran ] || fail "the log-in lines print in a login shell that runs a command: $out"
}

check_cron() {
  local job assignments out
  job=$(code_lines "$readme" | grep -E '^\*/[0-9]+ \* \* \* \* .*yubin' | head -n 1 | cut -d' ' -f6-)
  [ -n "$job" ] || { fail 'shows no cron line'; return; }
  mapfile -t assignments < <(block_with "$readme" "$job" | grep -E '^[A-Z]+=' | sed "s#/home/taro#$home#g")
  out=$(env -i HOME="$home" LOGNAME=taro SHELL=/bin/sh PATH="$yubin_dir:/usr/bin:/bin" \
          "${assignments[@]}" /bin/sh -c "$job" 2>&1)
  [[ $out == *"[ YOU HAVE NEW MAIL ]"* ]] || fail "the cron line does not tell new mail: $out"
}

readme=yubin
check_lf_facts
# The first README must show the script; a translation may leave it out.
readme_needs_script=yes
for readme in "$@"; do
  check_conversions
  check_script
  check_log_in
  check_cron
  readme_needs_script=no
done
[ "$failures" -eq 0 ] || exit 1
echo "the READMEs' commands give the answers they promise"
