// The characters as UTF-16 for a console: every JIS X 0208 cell as code page 932 maps it,
// the repertoire against the system's own code page 932, and the console write itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/screen_text.h"
#include "platform/windows/code_page.h"
#include "sjis_table.h"

namespace yubin::platform {
namespace {

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            static_cast<int>(wide.size()))));
  return wide;
}

std::wstring Console(const std::string& chars) {
  std::wstring wide(chars.size(), L'\0');
  wide.resize(ConsoleCharacters(chars.data(), chars.size(), wide.data()));
  return wide;
}

TEST(ConsoleCharacters, ConvertsEveryJisX0208CellAsCodePage932MapsIt) {
  std::vector<SjisRow> rows = SjisRows();
  ASSERT_EQ(rows.size(), 6879u);
  for (const SjisRow& row : rows) {
    EXPECT_EQ(Console(row.sjis), Wide(Cp932Utf8(row))) << testing::PrintToString(row.sjis);
  }
}

TEST(ConsoleCharacters, ConvertsKatakanaAsciiAndTheExtensions) {
  struct {
    std::string chars;
    std::wstring shown;
  } cases[] = {
      {"a\\~\r\n", L"a\\~\r\n"},
      {"\xa1\xb1\xdf", L"\uff61\uff71\uff9f"},              // ｡ｱﾟ
      {"\x87\x40\xed\x40\xfa\x40", L"\u2460\u7e8a\u2170"},  // ①纊ⅰ
      {"x\x8a\xbf\x8e\x9ay", L"x\u6f22\u5b57y"},            // 漢字
  };
  for (const auto& c : cases) EXPECT_EQ(Console(c.chars), c.shown) << c.chars;
}

// Our double-byte characters are those of the system's code page 932, but for the
// user-defined area, which it maps to the private use area.
TEST(ScreenRepertoire, IsTheSystemsCodePage932WithoutTheUserDefinedArea) {
  int differences = 0;
  for (int lead = 0x80; lead < 0x100; ++lead) {
    for (int trail = 0x40; trail < 0x100; ++trail) {
      char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t wide[2] = {};
      int units = ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, pair, 2, wide, 2);
      bool system = units == 1 && !(wide[0] >= 0xe000 && wide[0] <= 0xf8ff);
      bool ours = IsDoubleByteCharacter(static_cast<unsigned char>(lead),
                                        static_cast<unsigned char>(trail));
      if (ours != system && ++differences <= 10) {
        ADD_FAILURE() << std::hex << lead << " " << trail << " ours " << ours;
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// The console path itself, where the system gives this process a console: wine gives one
// when the test runs at a terminal, none when its streams are pipes (as under ctest).
TEST(ScreenOutput, WritesUtf16ToAConsole) {
  auto openConsole = [] {
    return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  };
  HANDLE console = openConsole();
  if (console == INVALID_HANDLE_VALUE && ::AllocConsole()) console = openConsole();
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode)) {
    GTEST_SKIP() << "no console for this process: " << ::GetLastError();
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(console, &info));
  HANDLE previous = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::SetStdHandle(STD_OUTPUT_HANDLE, console);
  StartScreenText();
  EXPECT_TRUE(ScreenTextOn());
  const std::string line = " \x8a\xf9\x93\xc7 \x82\xa0\x82";  // " 既読 あ" and half of い
  int error = WriteScreenText(line.data(), 5);                // the pair of 読 is cut here
  if (error == 0) error = WriteScreenText(line.data() + 5, line.size() - 5);
  int finished = FinishScreenText();
  ::SetStdHandle(STD_OUTPUT_HANDLE, previous);
  StartScreenText();
  EXPECT_EQ(ScreenTextOn(), ::GetConsoleMode(previous, &mode) != 0) << "the test's own output";
  EXPECT_EQ(error, 0);
  EXPECT_EQ(finished, 0);

  wchar_t shown[16] = {};
  DWORD read = 0;
  ASSERT_TRUE(::ReadConsoleOutputCharacterW(console, shown, 6, info.dwCursorPosition, &read));
  EXPECT_EQ(std::wstring(shown, read), L" \u65e2\u8aad \u3042?");
  ::CloseHandle(console);
}

}  // namespace
}  // namespace yubin::platform
