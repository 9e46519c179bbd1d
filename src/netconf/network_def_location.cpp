#include "netconf/network_def_location.h"

#include <array>

#include "netconf/env_lookup.h"
#include "platform/exit_status.h"
#include "platform/host_files.h"
#include "platform/process.h"
#include "platform/std_output.h"
#include "text/text_ops.h"

namespace yubin {
namespace {

// Each line follows the program's name; the blanks inside are part of the layout.
constexpr std::array<std::string_view, 13> kHelpLines = {
    // : NETWORK.DEF の所在が確認出来ません.
    ": NETWORK.DEF \x82\xcc\x8f\x8a\x8d\xdd\x82\xaa\x8a\x6d\x94\x46\x8f\x6f\x97\x88\x82\xdc\x82\xb9"
    "\x82\xf1.",
    // : 以下に示すディレクトリに作成して下さい.
    ": \x88\xc8\x89\xba\x82\xc9\x8e\xa6\x82\xb7\x83\x66\x83\x42\x83\x8c\x83\x4e\x83\x67\x83\x8a\x82"
    "\xc9\x8d\xec\x90\xac\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2.",
    ":",
    // : 環境変数 ETC の定義がされていない場合は,カレントドライヴを参照します.
    ": \x8a\xc2\x8b\xab\x95\xcf\x90\x94 ETC \x82\xcc\x92\xe8\x8b\x60\x82\xaa\x82\xb3\x82\xea\x82"
    "\xc4\x82\xa2\x82\xc8\x82\xa2\x8f\xea\x8d\x87\x82\xcd,\x83\x4a\x83\x8c\x83\x93\x83\x67\x83\x68"
    "\x83\x89\x83\x43\x83\x94\x82\xf0\x8e\x51\x8f\xc6\x82\xb5\x82\xdc\x82\xb7.",
    ":",
    // :  ex. 環境変数 ETC が以下の場合
    ":  ex. \x8a\xc2\x8b\xab\x95\xcf\x90\x94 ETC \x82\xaa\x88\xc8\x89\xba\x82\xcc\x8f\xea\x8d\x87",
    // :      ETC=C:\TEST\ または ETC=C:\TEST
    ":      ETC=C:\\TEST\\ \x82\xdc\x82\xbd\x82\xcd ETC=C:\\TEST",
    ":      1: C:\\TEST\\NETWORK.DEF",
    ":",
    // :  ex. カレントドライヴ : B
    ":  ex. \x83\x4a\x83\x8c\x83\x93\x83\x67\x83\x68\x83\x89\x83\x43\x83\x94 : B",
    // :      環境変数 ETC の定義なし
    ":      \x8a\xc2\x8b\xab\x95\xcf\x90\x94 ETC \x82\xcc\x92\xe8\x8b\x60\x82\xc8\x82\xb5",
    ":      1: B:\\ETC\\NETWORK.DEF",
    ":      2: B:\\NETWORK.DEF",
};

}  // namespace

Text EnvDirectory(std::string_view name) {
  Text value = GetEnvValue(name);
  ReplaceEveryByte(value, '/', '\\');
  // Byte-wise: a double-byte character whose second byte is 0x5C counts as ending in "\".
  if (!value.Empty() && value.At(value.Length()) != '\\') value.Append('\\');
  return value;
}

bool FileExists(std::string_view name) {
  bool opened = false;
  platform::StopOnError(platform::ProbeReadWrite(name, opened), "FileExists");
  return opened;
}

Text LocateNetworkDef() {
  Text dir = EnvDirectory("ETC");
  Text candidate = dir.Empty() ? Text("\\ETC\\NETWORK.DEF") : dir;
  if (!dir.Empty()) candidate.Append("NETWORK.DEF");
  if (FileExists(candidate)) return candidate;
  // The root is tried whether ETC is set or not; \ETC is tried only while ETC is unset.
  candidate = "\\NETWORK.DEF";
  if (FileExists(candidate)) return candidate;
  NetworkDefHelpStop();
}

void NetworkDefHelpStop() {
  BoundedString<8> progName = ProgramBaseName(platform::OwnPath());
  for (std::string_view line : kHelpLines) {
    platform::WriteOut(progName);
    platform::WriteOut(line);
    platform::WriteOut("\r\n");
    platform::CheckOut("LocateNetworkDef");
  }
  platform::EndRun(platform::kStatusFileStop);
}

}  // namespace yubin
