// Each user document names every option, environment variable, exit status and file of
// the program, so that one brought up to date without the others fails here.
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/exit_status.h"
#include "support/run_binary.h"

namespace {

enum class Format { kMarkdown, kManual };

struct Document {
  const char* path;
  Format format;
};

constexpr Document kDocuments[] = {
    {"README.md", Format::kMarkdown},
    {"README.ja.md", Format::kMarkdown},
    {"docs/yubin.1", Format::kManual},
    {"docs/ja/yubin.1", Format::kManual},
};

constexpr const char* kEnvironment[] = {"MAILMSG", "USER", "ETC"};
constexpr const char* kFiles[] = {"NETWORK.DEF", "\\mail\\"};
constexpr const char* kStatuses[] = {"0", "1", "2", "5"};

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(YUBIN_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A manual page as its reader sees the names in it: "\-" is "-", "\e" is "\", and font
// changes ("\fB") and the zero-width escapes ("\&", "\%") vanish.
std::string ShownText(std::string_view roff) {
  std::string shown;
  for (std::size_t i = 0; i < roff.size(); ++i) {
    if (roff[i] != '\\' || i + 1 == roff.size()) {
      shown += roff[i];
      continue;
    }
    char escape = roff[++i];
    if (escape == '-') {
      shown += '-';
    } else if (escape == 'e') {
      shown += '\\';
    } else if (escape == 'f') {
      ++i;  // the pages use one-letter font names only
    } else if (escape != '&' && escape != '%') {
      shown += '\\';
      shown += escape;
    }
  }
  return shown;
}

bool IsWordByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// True when text holds name as a word of its own: "-b" is not named by "-bd", nor "ETC"
// by "ETCETERA".
bool Names(const std::string& text, const std::string& name) {
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    bool startsWord = !IsWordByte(name.front()) || at == 0 || !IsWordByte(text[at - 1]);
    std::size_t end = at + name.size();
    bool endsWord = !IsWordByte(name.back()) || end == text.size() || !IsWordByte(text[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

// An entry of the exit-status list: a table row "| 5 |" in Markdown, a tagged paragraph
// ".TP" with the tag "5" in a manual page.
bool HasStatusRow(const std::string& text, Format format, const std::string& status) {
  return text.find(format == Format::kMarkdown ? "\n| " + status + " |"
                                               : "\n.TP\n" + status + "\n") != std::string::npos;
}

// The options as the program itself shows them: "[-v]" in the usage line and "[ -? ]" in
// the short one, so that an option added to the program must be added to every document.
std::vector<std::string> ProgramOptions() {
  std::string usage;
  for (const char* argument : {"-?", "-Z"}) {
    yubin::test::RunOptions run;
    run.args = {argument};
    usage += yubin::test::RunBinary(run).out;
  }
  std::vector<std::string> options;
  std::regex option(R"(\[ ?(-.))");
  for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it) {
    options.push_back((*it)[1]);
  }
  return options;
}

TEST(Documents, NameEveryOptionVariableStatusAndFile) {
  std::vector<std::string> options = ProgramOptions();
  ASSERT_GE(options.size(), 2u) << "no options found in the usage lines";
  for (const Document& document : kDocuments) {
    std::string source = ReadSource(document.path);
    ASSERT_FALSE(source.empty()) << document.path;
    std::string text = document.format == Format::kManual ? ShownText(source) : source;
    for (const std::string& option : options) {
      EXPECT_TRUE(Names(text, option)) << document.path << " lacks the option " << option;
    }
    for (const char* name : kEnvironment) {
      EXPECT_TRUE(Names(text, name)) << document.path << " lacks the variable " << name;
    }
    for (const char* file : kFiles) {
      EXPECT_TRUE(Names(text, file)) << document.path << " lacks the file " << file;
    }
    for (const char* status : kStatuses) {
      EXPECT_TRUE(HasStatusRow(text, document.format, status))
          << document.path << " lacks a row for exit status " << status;
    }
  }
}

// The numbers a batch file or script sees, each name against its number as a literal, the
// documents' own where they give it: the tests elsewhere compare with the names, so a name
// moved by one would pass them.
TEST(Documents, GiveEachNamedStatusItsNumber) {
  namespace platform = yubin::platform;
  struct {
    const char* name;
    int value;
    int number;
    // A runtime error number every document names; 0, 1, 2 and 5 are rows of the exit-status
    // table, which the test above looks for.
    bool namedAsRuntimeError;
  } cases[] = {
      {"kStatusNewMail", platform::kStatusNewMail, 0, false},
      {"kStatusInfoShown", platform::kStatusInfoShown, 0, false},
      {"kStatusDecodeError", platform::kStatusDecodeError, 1, false},
      {"kStatusNoNewMail", platform::kStatusNoNewMail, 2, false},
      {"kStatusFileStop", platform::kStatusFileStop, 5, false},
      {"kErrorShortWrite", platform::kErrorShortWrite, 101, true},
      {"kErrorHeapFull", platform::kErrorHeapFull, 203, true},
      // Only a fault of the program itself reaches these, so no document lists them.
      {"kErrorFileNotOpen", platform::kErrorFileNotOpen, 103, false},
      {"kErrorNotOpenForInput", platform::kErrorNotOpenForInput, 104, false},
      {"kErrorBitValue", platform::kErrorBitValue, 201, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value, c.number) << c.name;
    if (!c.namedAsRuntimeError) continue;
    for (const Document& document : kDocuments) {
      EXPECT_TRUE(Names(ReadSource(document.path), std::to_string(c.number)))
          << document.path << " lacks runtime error " << c.number;
    }
  }
}

}  // namespace
