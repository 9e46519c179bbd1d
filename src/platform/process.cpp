#include "platform/process.h"

#include <string>
#include <utility>

#include "platform/std_output.h"

namespace yubin::platform {
namespace {

ProcessStart& Start() {
  static ProcessStart start;
  return start;
}

std::string RuntimeErrorLine(int number, std::string_view site) {
  std::string line = "Runtime error ";
  line += static_cast<char>('0' + number / 100 % 10);
  line += static_cast<char>('0' + number / 10 % 10);
  line += static_cast<char>('0' + number % 10);
  line += " at ";
  line += site;
  line += "\r\n";
  return line;
}

void WriteToStandardError(const std::string& line) {
  std::size_t written = 0;
  WriteStandardStream(true, line.data(), line.size(), written);
}

}  // namespace

void EndRun(int status) { throw RunEnd{status}; }

void RuntimeErrorStop(int number, std::string_view site) {
  std::string line = RuntimeErrorLine(number, site);
  WriteOut(line);
  if (FlushOutQuietly() != 0) WriteToStandardError(line);
  EndRun(number);
}

void OutputErrorStop(int number, std::string_view site) {
  ResetOutput();
  WriteToStandardError(RuntimeErrorLine(number, site));
  EndRun(number);
}

void SetProcessStart(ProcessStart start) { Start() = std::move(start); }

int ArgumentCount() { return static_cast<int>(Start().arguments.size()); }

std::string_view Argument(int position) {
  return Start().arguments[static_cast<std::size_t>(position - 1)];
}

const std::vector<std::string>& EnvironmentStrings() { return Start().environment; }

std::string_view OwnPath() { return Start().ownPath; }

int RunToEnd(void (*body)()) {
  int status = 0;
  try {
    body();
  } catch (const RunEnd& end) {
    status = end.status;
  }
  try {
    FinishOut();
  } catch (const RunEnd& end) {
    status = end.status;
  }
  return status;
}

}  // namespace yubin::platform
