# Sourced by the Windows test steps: a wine prefix of our own in a temporary folder, ready for
# captured, non-interactive runs.
#   yubin_wine_start   creates the prefix, turns the crash debugger off, starts the server
#   yubin_wine_stop    stops that server and removes the prefix and the server's folder
# Every output of wine's own background processes goes to /dev/null: a server that inherited
# the caller's standard error would keep a capture open after the program has ended.

yubin_wine_loader() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else echo wine; fi
}

yubin_wine_start() {
  WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/yubin-wine-XXXXXX")"
  export WINEPREFIX
  export WINEDEBUG=-all
  export WINEARCH=win64
  # No desktop integration or Mono/Gecko installers in a throwaway prefix.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  local wine
  wine="$(yubin_wine_loader)"
  wineserver -p </dev/null >/dev/null 2>&1
  "$wine" wineboot -i </dev/null >/dev/null 2>&1
  # A crash must end the program with its exception code, not start winedbg, whose register
  # dump would go to the program's standard output and whose exit could look like success.
  "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1
  # Temporary files in Z:\tmp, that is /tmp as for the POSIX runs: short paths that fit in a
  # DOS name of 79 bytes and hold no dot (the prefix's own is C:\users\...\AppData\Local\Temp).
  local name
  for name in TEMP TMP; do
    "$wine" reg add 'HKCU\Environment' /v "$name" /t REG_SZ /d 'Z:\tmp' /f </dev/null >/dev/null 2>&1
  done
  local key
  for key in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
             'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug'; do
    # Without a Debugger value wine starts winedbg all the same; an empty one starts nothing.
    "$wine" reg add "$key" /v Debugger /t REG_SZ /d '' /f </dev/null >/dev/null 2>&1
    "$wine" reg add "$key" /v Auto /t REG_SZ /d 1 /f </dev/null >/dev/null 2>&1
  done
  return 0
}

yubin_wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  # The server keeps its socket in a folder of its own under TMPDIR, whose name the prefix's
  # "wineserver" file holds; it stays behind unless removed with the prefix.
  local server=""
  [ -f "$WINEPREFIX/wineserver" ] && server=$(cat "$WINEPREFIX/wineserver")
  wineserver -k </dev/null >/dev/null 2>&1
  wineserver -w </dev/null >/dev/null 2>&1
  case $server in
    wine-*) rm -rf "${TMPDIR:-/tmp}/$server" ;;
  esac
  rm -rf "$WINEPREFIX"
  unset WINEPREFIX
  return 0
}
