#!/usr/bin/env bash
# A short run of every libFuzzer target (30 s each, all at once); any finding fails CI.
set -euo pipefail
cd "$(dirname "$0")/../.."

# clang with its fuzzer runtime (a recommended package of clang on Debian).
fuzzer_links() {
  local probe
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$probe/probe.cpp"
  clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
  local ok=$?
  rm -rf "$probe"
  return $ok
}
if ! command -v clang++ >/dev/null || ! fuzzer_links; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y clang
fi
bash fuzz/run.sh "${YUBIN_FUZZ_SECONDS:-30}"
