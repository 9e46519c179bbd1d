#!/usr/bin/env bash
# The installed program and its Debian package: install into a staging tree and run it
# from there, check the manual page renders without warnings, build the package with
# CPack, inspect its files and control fields, install it with dpkg, run `yubin -v` from
# the path and remove the package again. Runs as root (CI).
set -euo pipefail

need=()
for tool in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev man:man-db groff:groff-base; do
  command -v "${tool%%:*}" >/dev/null || need+=("${tool##*:}")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y --no-install-recommends "${need[@]}"
fi

build=build-package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DYUBIN_BUILD_TESTS=OFF -DYUBIN_WERROR=ON
cmake --build "$build" -j

echo "-- manual page"
warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l docs/yubin.1 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "man reports warnings for docs/yubin.1:" >&2
  echo "$warnings" >&2
  exit 1
fi
warnings=$(groff -t -man -ww -z docs/yubin.1 2>&1)
if [ -n "$warnings" ]; then
  echo "groff reports warnings for docs/yubin.1:" >&2
  echo "$warnings" >&2
  exit 1
fi

echo "-- cmake --install into a staging tree"
stage="$work/stage"
cmake --install "$build" --prefix "$stage"
for f in bin/yubin share/man/man1/yubin.1 share/doc/yubin/README.md \
         share/doc/yubin/behaviour.md share/doc/yubin/examples/etc/NETWORK.DEF \
         share/doc/yubin/examples/spool/mail/TARO.txt; do
  [ -f "$stage/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
# The bundled example installation works from the installed documents.
listing=$(cd "$stage/share/doc/yubin" && ETC=examples/etc USER=TARO "$stage/bin/yubin" -b -d) || {
  echo "the installed example did not report new mail" >&2
  exit 1
}
case "$listing" in
  *"YOU HAVE NEW MAIL"*) ;;
  *) echo "the installed example printed no banner:" >&2; printf '%s\n' "$listing" >&2; exit 1 ;;
esac

echo "-- cpack -G DEB"
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/yubin_1.6.1_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = yubin ] || { echo "Package is not yubin" >&2; exit 1; }
[ "$(field Version)" = 1.6.1 ] || { echo "Version is not 1.6.1" >&2; exit 1; }
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || {
  echo "Architecture is not $(dpkg --print-architecture)" >&2
  exit 1
}
[ -n "$(field Description)" ] || { echo "no Description" >&2; exit 1; }
[ "$(field Maintainer)" = "yubin developers" ] || { echo "unexpected Maintainer" >&2; exit 1; }
# Nothing beyond the C and C++ runtime.
depends=$(field Depends)
echo "Depends: $depends"
extra=$(printf '%s\n' "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' |
        grep -vxE 'libc6|libstdc\+\+6|libgcc-s1|' || true)
[ -z "$extra" ] || { echo "unexpected dependencies: $extra" >&2; exit 1; }

files=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/bin/yubin ./usr/share/man/man1/yubin.1 ./usr/share/doc/yubin/README.md \
         ./usr/share/doc/yubin/behaviour.md ./usr/share/doc/yubin/examples/etc/NETWORK.DEF \
         ./usr/share/doc/yubin/examples/spool/mail/TARO.txt; do
  printf '%s\n' "$files" | grep -qxF "$f" || { echo "missing from the package: $f" >&2; exit 1; }
done
stray=$(printf '%s\n' "$files" | grep -vE '^\./(usr/?|usr/(bin|share)(/.*)?)$' || true)
[ -z "$stray" ] || { echo "files outside /usr/bin and /usr/share: $stray" >&2; exit 1; }

echo "-- dpkg -i"
if dpkg-query -W -f='${Status}' yubin 2>/dev/null | grep -q 'install ok installed'; then
  echo "a yubin package is installed already; not touching it" >&2
  exit 1
fi
dpkg -i "$deb"
trap 'dpkg -r yubin >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
# The program from the path, run from a folder without a dot in its path, so that its
# name is "yubin".
version=$(cd / && yubin -v)
version=${version:0:16}
[ "$version" = "yubin: Ver 1.6.1" ] || {
  echo "yubin -v from the path began with: $version" >&2
  exit 1
}
[ "$(command -v yubin)" = /usr/bin/yubin ] || { echo "yubin is not /usr/bin/yubin" >&2; exit 1; }
dpkg -r yubin
trap 'rm -rf "$work"' EXIT
if [ -e /usr/bin/yubin ]; then
  echo "/usr/bin/yubin is still there after dpkg -r" >&2
  exit 1
fi
echo "package ok: $deb"
