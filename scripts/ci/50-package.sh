#!/usr/bin/env bash
# The installed program and its Debian package: install into a staging tree, run it from
# there and uninstall it again, run the install table (scripts/install-table.sh: hostile
# prefixes, DESTDIR, CPack from other folders, failed installs), check the manual page
# renders without warnings, build the package with CPack, inspect its files and control
# fields, check it with lintian (no error, no warning), install it with dpkg, run `yubin -v`
# from the path and the manual page's example as an unprivileged user, and remove the
# package again. Runs as root (CI).
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh dpkg dpkg-dev man-db groff-base lintian binutils

build=build-package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DYUBIN_BUILD_TESTS=OFF -DYUBIN_WERROR=ON
cmake --build "$build" -j
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
maintainer=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_MAINTAINER "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] && [ -n "$maintainer" ] || { echo "no version or maintainer in the CPack configuration" >&2; exit 1; }
pages=(man1/yubin.1 ja/man1/yubin.1)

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
installed=(bin/yubin share/doc/yubin/README.md share/doc/yubin/README.ja.md
           share/doc/yubin/behaviour.md share/doc/yubin/copyright share/doc/yubin/changelog.gz
           share/doc/yubin/examples/etc/NETWORK.DEF share/doc/yubin/examples/spool/mail/TARO.txt
           share/bash-completion/completions/yubin)
for page in "${pages[@]}"; do installed+=("share/man/$page.gz"); done
for f in "${installed[@]}"; do
  [ -f "$stage/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
# The same bytes in every build: no name and no time stamp in the gzip headers.
for page in "${pages[@]}"; do
  cmp -s <(gzip -9n -c "docs/${page/man1\//}") "$stage/share/man/$page.gz" ||
    { echo "share/man/$page.gz is not docs/${page/man1\//} compressed with gzip -9n" >&2; exit 1; }
done
if readelf -S "$stage/bin/yubin" | grep -q '\.comment'; then
  echo "the installed program keeps its .comment section" >&2
  exit 1
fi
# The bundled example installation works from the installed documents.
listing=$(cd "$stage/share/doc/yubin" && ETC=examples/etc USER=TARO "$stage/bin/yubin" -b -d) || {
  echo "the installed example did not report new mail" >&2
  exit 1
}
case "$listing" in
  *"YOU HAVE NEW MAIL"*) ;;
  *) echo "the installed example printed no banner:" >&2; printf '%s\n' "$listing" >&2; exit 1 ;;
esac
# The uninstall target takes back every file of that install.
cmake --build "$build" --target uninstall >/dev/null
left=$(find "$stage" ! -type d)
[ -z "$left" ] || { echo "left after the uninstall target: $left" >&2; exit 1; }

echo "-- install and uninstall under hostile prefixes, DESTDIR, CPack and a failed install"
bash scripts/install-table.sh "$build"

echo "-- cpack -G DEB"
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/yubin_"$version"_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = yubin ] || { echo "Package is not yubin" >&2; exit 1; }
[ "$(field Version)" = "$version" ] || { echo "Version is not $version" >&2; exit 1; }
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || {
  echo "Architecture is not $(dpkg --print-architecture)" >&2
  exit 1
}
[ -n "$(field Description)" ] || { echo "no Description" >&2; exit 1; }
[ "$(field Maintainer)" = "$maintainer" ] || { echo "Maintainer is not $maintainer" >&2; exit 1; }
# Nothing beyond the C and C++ runtime.
depends=$(field Depends)
echo "Depends: $depends"
extra=$(printf '%s\n' "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g' |
        grep -vxE 'libc6|libstdc\+\+6|libgcc-s1|' || true)
[ -z "$extra" ] || { echo "unexpected dependencies: $extra" >&2; exit 1; }

files=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in "${installed[@]}"; do
  printf '%s\n' "$files" | grep -qxF "./usr/$f" || { echo "missing from the package: $f" >&2; exit 1; }
done
stray=$(printf '%s\n' "$files" | grep -vE '^\./(usr/?|usr/(bin|share)(/.*)?)$' || true)
[ -z "$stray" ] || { echo "files outside /usr/bin and /usr/share: $stray" >&2; exit 1; }

echo "-- lintian --pedantic"
# Information tags may stay (see the package notes in the README); errors and warnings not.
# lintian renders the page through man, which leaves a database file in the temporary
# folder: that folder is the step's own, removed with it.
TMPDIR=$work lintian --pedantic --display-info "$deb" | tee "$work/lintian.txt"
if grep -qE '^[EW]: ' "$work/lintian.txt"; then
  echo "lintian reports errors or warnings for $deb" >&2
  exit 1
fi

echo "-- dpkg -i"
if dpkg-query -W -f='${Status}' yubin 2>/dev/null | grep -q 'install ok installed'; then
  echo "a yubin package is installed already; not touching it" >&2
  exit 1
fi
dpkg -i "$deb"
trap 'dpkg -r yubin >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
# The program from the path, run from a folder without a dot in its path, so that its
# name is "yubin": the interface's version, then the credit that names the release.
version_line=$(cd / && yubin -v)
[ "$version_line" = "yubin: Ver 1.6.1 - yubin $version, the mail checker"$'\r' ] || {
  echo "yubin -v from the path printed: $version_line" >&2
  exit 1
}
[ "$(command -v yubin)" = /usr/bin/yubin ] || { echo "yubin is not /usr/bin/yubin" >&2; exit 1; }

echo "-- the manual page's example, as nobody"
# The EXAMPLES block that tries the bundled examples, exactly as the English page writes
# it, run by a user who is not root, in a home of its own.
example=$(awk '
  /^\.EX$/ { block = ""; inside = 1; next }
  inside && /^\.EE$/ { inside = 0; if (block ~ /yubin-try/) printf "%s", block; next }
  inside { gsub(/\\-/, "-"); block = block $0 "\n" }
' docs/yubin.1)
[ -n "$example" ] || { echo "docs/yubin.1 has no example block with yubin-try" >&2; exit 1; }
printf '%s\n' "$example" | sed 's/^/   /'
chmod 711 "$work"
home="$work/home"
mkdir "$home"
chown nobody "$home"
status=0
listing=$(cd "$home" && setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
            env -i HOME="$home" PATH=/usr/bin:/bin bash -e -c "$example") || status=$?
if [ "$status" -ne 0 ] || [[ "$listing" != *"[ YOU HAVE NEW MAIL ]"* ]]; then
  echo "the manual page's example, run as nobody, ended with status $status and printed:" >&2
  printf '%s\n' "$listing" >&2
  exit 1
fi

dpkg -r yubin
trap 'rm -rf "$work"' EXIT
if [ -e /usr/bin/yubin ]; then
  echo "/usr/bin/yubin is still there after dpkg -r" >&2
  exit 1
fi
echo "package ok: $deb"
