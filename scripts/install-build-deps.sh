#!/usr/bin/env bash
# Installs the Debian packages named (by default what building and testing needs) that are
# not installed yet, with sudo unless run as root. Every script that needs a package gets it
# through here.
#   scripts/install-build-deps.sh [package...]
set -euo pipefail
[ $# -gt 0 ] || set -- g++ cmake make libgtest-dev
need=()
for pkg in "$@"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
