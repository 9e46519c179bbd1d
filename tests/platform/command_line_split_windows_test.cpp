// The command line split as the C runtime splits it: a table of the rules, and each line of
// the table checked against the C runtime itself in a child process.
#include "platform/windows/command_line_split.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace yubin::platform {
namespace {

struct Case {
  std::wstring line;
  std::vector<std::wstring> words;
};

const Case kCases[] = {
    {L"yubin", {L"yubin"}},
    {L"yubin -b -d", {L"yubin", L"-b", L"-d"}},
    {L"yubin  \t-b\t\t -d  ", {L"yubin", L"-b", L"-d"}},
    {L"\"C:\\Program Files\\yubin.exe\" -b", {L"C:\\Program Files\\yubin.exe", L"-b"}},
    {L"C:\\bin\\yubin.exe -f C:\\spool\\", {L"C:\\bin\\yubin.exe", L"-f", L"C:\\spool\\"}},
    // The program name follows the rules of every word.
    {L"C:\\a\"b\\c -b", {L"C:\\ab\\c -b"}},
    {L"C:\\\"Program Files\"\\yubin.exe -b", {L"C:\"Program", L"Files\\yubin.exe -b"}},
    {L"\"yubin\"-b", {L"yubin-b"}},
    {L"\"yubin", {L"yubin"}},
    {L"yubin \"a b\" c", {L"yubin", L"a b", L"c"}},
    {L"yubin a\" b \"c", {L"yubin", L"a b c"}},
    {L"yubin \"\"", {L"yubin", L""}},
    {L"yubin \"\" \"\"", {L"yubin", L"", L""}},
    {L"yubin \"a", {L"yubin", L"a"}},
    {L"yubin \"a b", {L"yubin", L"a b"}},
    {L"yubin a\\b \\\\c\\", {L"yubin", L"a\\b", L"\\\\c\\"}},
    {L"yubin a\\\"b", {L"yubin", L"a\"b"}},
    {L"yubin a\\\\\"b c\"", {L"yubin", L"a\\b c"}},
    {L"yubin a\\\\\\\"b", {L"yubin", L"a\\\"b"}},
    {L"yubin \"C:\\spool\\\\\" -b", {L"yubin", L"C:\\spool\\", L"-b"}},
    {L"yubin \"C:\\spool\\\" -b", {L"yubin", L"C:\\spool\" -b"}},
    {L"yubin \"a\"\"b\" c", {L"yubin", L"a\"b", L"c"}},
    {L"yubin \"a\"\"\"b c", {L"yubin", L"a\"b", L"c"}},
    {L"yubin a\"\"b", {L"yubin", L"ab"}},
    {L"yubin \"\"\"a\"\"\"", {L"yubin", L"\"a\""}},
    {L"yubin -f *.txt -?", {L"yubin", L"-f", L"*.txt", L"-?"}},
    {L"yubin \u8868 \"\u80fd \u529b\"", {L"yubin", L"\u8868", L"\u80fd \u529b"}},  // 表 能 力
};

TEST(SplitCommandLine, SplitsAsTheCRuntimeDoes) {
  for (const Case& c : kCases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.words) << testing::PrintToString(c.line);
  }
}

// main's argv of the helper started with `line` as its command line.
std::vector<std::wstring> RuntimeWords(std::wstring line) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!::CreatePipe(&read, &write, &inherit, 0)) throw std::runtime_error("CreatePipe");
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  PROCESS_INFORMATION process{};
  std::wstring helper = YUBIN_CRT_ARGUMENTS;
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(200);  // wine now and then fails a start under load
    started = ::CreateProcessW(helper.c_str(), line.data(), nullptr, nullptr, TRUE,
                               DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
  }
  ::CloseHandle(write);
  if (!started) {
    ::CloseHandle(read);
    throw std::runtime_error("CreateProcess failed");
  }
  std::string out;
  char buffer[4096];
  DWORD n = 0;
  while (::ReadFile(read, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  ::CloseHandle(read);
  std::vector<std::wstring> words;
  for (std::size_t start = 0; start < out.size();) {
    std::size_t end = out.find('\0', start);
    words.emplace_back(out.begin() + static_cast<long>(start),
                       out.begin() + static_cast<long>(end));
    start = end + 1;
  }
  return words;
}

// The runtime reads the command line in the system's ANSI code page, so the check keeps to
// ASCII lines.
TEST(SplitCommandLine, AgreesWithTheCRuntimeOfThisSystem) {
  for (const Case& c : kCases) {
    bool ascii = true;
    for (wchar_t unit : c.line) ascii = ascii && unit < 0x80;
    if (!ascii) continue;
    EXPECT_EQ(RuntimeWords(c.line), SplitCommandLine(c.line)) << testing::PrintToString(c.line);
  }
}

}  // namespace
}  // namespace yubin::platform
