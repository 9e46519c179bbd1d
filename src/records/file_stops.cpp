#include "records/file_stops.h"

#include "platform/exit_status.h"
#include "platform/process.h"
#include "platform/std_output.h"
#include "text/text_ops.h"

namespace yubin {
namespace {

// The stops are handed only the file and its name, because the NETWORK.DEF lookup uses them
// too and holds no RunState. So they take the base name afresh instead of reading ProgName,
// and nothing keeps it to 8 bytes: a program file named mailcheck shows "mailcheck" in these
// two lines and "mailchec" in every other.
[[noreturn]] void FileStop(std::string_view name, std::string_view message, std::string_view site) {
  platform::WriteOut(ProgramBaseName(platform::OwnPath()));
  platform::WriteOut(": ");
  platform::WriteOut(name);
  platform::WriteOut(message);
  platform::WriteOut("\r\n");
  platform::CheckOut(site);
  platform::EndRun(platform::kStatusFileStop);
}

}  // namespace

void OpenTextOrDie(platform::TextFile& file, std::string_view name) {
  Text kept(name);
  if (platform::OpenText(file, kept) != 0) {
    // " の入力が出来ません." (cannot be read)
    FileStop(kept,
             "\x20\x82\xcc\x93\xfc\x97\xcd\x82\xaa\x8f\x6f\x97\x88\x82\xdc\x82\xb9\x82\xf1\x2e",
             "OpenTextOrDie");
  }
}

void CloseTextOrDie(platform::TextFile& file, std::string_view name) {
  Text kept(name);
  if (platform::CloseText(file) != 0) {
    // " のクローズに失敗しました." (closing failed)
    FileStop(kept,
             "\x20\x82\xcc\x83\x4e\x83\x8d\x81\x5b\x83\x59\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc"
             "\x82\xb5\x82\xbd\x2e",
             "CloseTextOrDie");
  }
}

}  // namespace yubin
