#!/usr/bin/env bash
# The Windows console build: cross-compiled with mingw-w64, its unit and end-to-end tests
# run under wine in a prefix of our own, which is removed again however the run ends. Then
# the download, yubin-VERSION-win64.zip, is packed, unpacked into a fresh folder and run
# from there.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh g++-mingw-w64-x86-64 wine wine64 googletest cmake make groff

source scripts/windows/wine-env.sh
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/yubin-download-XXXXXX")  # no dot: see the program name
trap 'yubin_wine_stop; rm -rf "$unpacked"' EXIT
yubin_wine_start

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DYUBIN_BUILD_TESTS=ON -DYUBIN_WERROR=ON
cmake --build build-windows -j
# Under load wine now and then fails to start a test program at all, which shows as a
# failure without a line of output: a test that fails is run once more, alone, and must
# pass then. Both runs' output stays in the log.
if ! ctest --test-dir build-windows --no-tests=error --output-on-failure -j "$(nproc)" --timeout 300; then
  echo "-- the failed tests once more, one at a time"
  ctest --test-dir build-windows --rerun-failed --no-tests=error --output-on-failure --timeout 300
fi

echo "-- cpack -G ZIP"
(cd build-windows && cpack -G ZIP)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build-windows/CPackConfig.cmake)
zip="$PWD/build-windows/yubin-$version-win64.zip"
(cd "$unpacked" && cmake -E tar xf "$zip")
contents=$(cd "$unpacked" && find . -type f | sort)
printf '%s\n' "$contents"
for f in yubin.exe LICENSE.txt README.md README.ja.md README-Windows.txt README-Windows.ja.txt \
         yubin.txt yubin.ja.txt behaviour.md examples/etc/NETWORK.DEF examples/spool/mail/TARO.txt; do
  printf '%s\n' "$contents" | grep -qxF "./yubin/$f" || { echo "missing from the download: $f" >&2; exit 1; }
done
# Every text file (all but the program and the example installation, which is the
# program's own Shift_JIS input) is UTF-8 with a byte-order mark and CR LF line ends.
while IFS= read -r f; do
  case "$f" in ./yubin/yubin.exe | ./yubin/examples/*) continue ;; esac
  [ "$(head -c 3 "$unpacked/$f" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    { echo "no byte-order mark: $f" >&2; exit 1; }
  iconv -f UTF-8 -t UTF-8 "$unpacked/$f" >/dev/null || { echo "not UTF-8: $f" >&2; exit 1; }
  if grep -q $'[^\r]$\|^$' "$unpacked/$f"; then
    echo "a line without CR LF: $f" >&2
    exit 1
  fi
done <<<"$contents"

# Every link of a Markdown text goes within the text, to the web or to a file of the download.
while IFS= read -r f; do
  while IFS= read -r target; do
    file=${target%%#*}
    [ -z "$file" ] || [[ $target == *://* ]] || [ -f "$unpacked/yubin/$file" ] ||
      { echo "$f links to $target, which the download lacks" >&2; exit 1; }
  done < <(grep -o '\]([^)]*)' "$unpacked/$f" | sed 's/^](//; s/)$//')
done < <(printf '%s\n' "$contents" | grep '\.md$')

# Run from the unpacked folder, as a user who opened the download would.
wine=$(yubin_wine_loader)
cd "$unpacked/yubin"
"$wine" yubin.exe -v >"$unpacked/version.out" </dev/null
# The interface's version, then the credit that names the release.
version_line="yubin: Ver 1.6.1 - yubin $version, the mail checker"$'\r'
[ "$(cat "$unpacked/version.out")" = "$version_line" ] || {
  echo "yubin.exe -v printed: $(cat "$unpacked/version.out")" >&2
  exit 1
}
status=0
ETC=examples/etc USER=TARO "$wine" yubin.exe -b -d >"$unpacked/listing.out" </dev/null || status=$?
# The example mailbox: the mailbox line, one opened message, the banner, two unread ones.
first=$(head -n 1 "$unpacked/listing.out")
lines=$(wc -l <"$unpacked/listing.out")
crlf=$(grep -c $'\r$' "$unpacked/listing.out" || true)
numbered=$(grep -cE '^00[12] ' "$unpacked/listing.out" || true)
if [ "$status" -ne 0 ] || [ "$first" != $'yubin: DataSet_Name: examples\\spool\\mail\\TARO.txt.\r' ] ||
   ! grep -qF '[ YOU HAVE NEW MAIL ]' "$unpacked/listing.out" || [ "$numbered" -ne 2 ] ||
   [ "$crlf" -ne "$lines" ]; then
  echo "the example listing from the download (status $status) is not the expected one:" >&2
  od -c "$unpacked/listing.out" | head -20 >&2
  exit 1
fi
echo "download ok: $zip"
