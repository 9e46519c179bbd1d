// LookupNetworkDef and SpoolDirectory on arbitrary NETWORK.DEF contents, found where the
// run finds it ("\ETC\NETWORK.DEF" under a private root). The lookup is compared with a
// model that cuts the bytes into lines by the DOS text-file rules itself (the tests' model);
// every line's fields are checked against what the split must give: no TAB inside a field,
// the keyword up to the first separator, and the three fields no longer than the line.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "netconf/network_def_lookup.h"
#include "platform/host_files.h"
#include "platform/process.h"
#include "support/dos_line_model.h"
#include "support/in_process.h"
#include "support/temp_dir.h"
#include "text/text_ops.h"

namespace yubin::fuzz {
namespace {

std::string& DefPath() {
  static std::string path;
  return path;
}

void SetUpTree() {
  if (!DefPath().empty()) return;
  // A private root for this fuzz process, removed when it ends.
  static const test::TempDir tree;
  const std::string& root = tree.path();
  ::mkdir((root + "/ETC").c_str(), 0755);
  DefPath() = root + "/ETC/NETWORK.DEF";
  platform::SetRootDirectory(root);
  platform::SetProcessStart({0, nullptr, nullptr, "/usr/local/bin/yubin"});
}

void CheckFields(std::string_view line, const NetworkDefFields& fields) {
  FUZZ_CHECK(fields.Keyword.View().find('\t') == std::string_view::npos);
  FUZZ_CHECK(fields.Name.View().find('\t') == std::string_view::npos);
  FUZZ_CHECK(fields.Value.View().find('\t') == std::string_view::npos);
  FUZZ_CHECK(StartsWith(line, fields.Keyword));
  std::size_t tab = line.find('\t');
  if (tab != std::string_view::npos) FUZZ_CHECK(fields.Keyword.Length() == tab);
  FUZZ_CHECK(fields.Keyword.Length() + fields.Name.Length() + fields.Value.Length() <= line.size());
  if (!fields.Value.Empty()) FUZZ_CHECK(line.find(fields.Value.View()) != std::string_view::npos);
}

std::string ModelLookup(std::string_view bytes, std::string_view keyword, std::string_view name) {
  for (std::string line : test::ModelLines(bytes)) {
    for (char& c : line) {
      if (c == ' ') c = '\t';
    }
    if (line.empty() || line[0] == '#') continue;
    NetworkDefFields fields = SplitNetworkDefLine(line);
    CheckFields(line, fields);
    if (fields.Keyword.View() != keyword || !ContainsText(fields.Name, name)) continue;
    std::string value(fields.Value.View());
    for (char& c : value) {
      if (c == '/') c = '\\';
    }
    if (!value.empty() && value.back() == '\\') value.pop_back();
    return value;
  }
  return {};
}

}  // namespace
}  // namespace yubin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yubin;
  using namespace yubin::fuzz;
  SetUpTree();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream file(DefPath(), std::ios::binary | std::ios::trunc);
    file << bytes;
  }
  Text value, spool;
  test::InProcessResult lookup = test::RunInProcess([&] {
    value = LookupNetworkDef("directory", "SpoolDir");
    spool = SpoolDirectory();
  });
  if (lookup.ended) Fail("a readable NETWORK.DEF ended the run", __FILE__, __LINE__);
  FUZZ_CHECK(lookup.out.empty());
  FUZZ_CHECK(value == ModelLookup(bytes, "directory", "SpoolDir"));
  FUZZ_CHECK(value.View().find('/') == std::string_view::npos);
  FUZZ_CHECK(value.View().find(' ') == std::string_view::npos);
  FUZZ_CHECK(spool == (value.Empty() ? std::string_view("\\spool") : value.View()));
  return 0;
}
