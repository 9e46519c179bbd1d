#include "platform/process.h"

#include <cstdlib>
#include <new>

#include "platform/exit_status.h"
#include "platform/run_end.h"
#include "platform/std_output.h"

namespace yubin::platform {
namespace {

const char* const kEmptyBlock[] = {nullptr};

ProcessStart& Start() {
  static ProcessStart start;
  return start;
}

void WriteRuntimeErrorLine(int number, std::string_view site) {
  RuntimeErrorLine line(number, site);
  WriteOut(line.View());
  if (FlushOutQuietly() != 0) WriteStandardStream(true, line.bytes, line.size);
}

}  // namespace

void RuntimeErrorStop(int number, std::string_view site) {
  WriteRuntimeErrorLine(number, site);
  EndRun(number);
}

void SetProcessStart(const ProcessStart& start) { Start() = start; }

int ArgumentCount() { return Start().argumentCount; }

std::string_view Argument(int position) { return Start().arguments[position - 1]; }

const char* const* EnvironmentStrings() {
  const char* const* environment = Start().environment;
  return environment != nullptr ? environment : kEmptyBlock;
}

std::string_view OwnPath() { return Start().ownPath; }

// The run's end by unwinding, where the host has it; a bare host (DOS) ends the process in
// EndRun and brings its own RunProcess.
#if !defined(YUBIN_BARE_HOST)
namespace {

// A run ends by throwing RunEnd, and the C++ runtime takes an exception's storage from the
// heap. Where the heap gives nothing at all (a data or address-space limit that leaves
// room only to load the program), no run can end by the usual way; asking once at the
// start also leaves the heap ready for the few bytes that ending needs.
bool HeapAnswers() {
  void* volatile probe = std::malloc(std::size_t{4} * 1024);
  bool answered = probe != nullptr;
  std::free(probe);
  return answered;
}

template <class Body>
int Guarded(Body body) {
  int status = 0;
  try {
    body();
  } catch (const RunEnd& end) {
    status = end.status;
  } catch (const std::bad_alloc&) {
    WriteRuntimeErrorLine(kErrorHeapFull, "RunToEnd");
    status = kErrorHeapFull;
  }
  try {
    FinishOut();
  } catch (const RunEnd& end) {
    status = end.status;
  }
  return status;
}

}  // namespace

void HeldStart::Set() {
  argumentPointers_.clear();
  environmentPointers_.clear();
  for (const std::string& argument : arguments) argumentPointers_.push_back(argument.c_str());
  for (const std::string& entry : environment) environmentPointers_.push_back(entry.c_str());
  environmentPointers_.push_back(nullptr);
  SetProcessStart({static_cast<int>(arguments.size()), argumentPointers_.data(),
                   environmentPointers_.data(), ownPath});
}

int RunToEnd(void (*body)()) { return Guarded(body); }

int RunProcess(int argc, char** argv, void (*body)()) {
  if (!HeapAnswers()) {
    WriteRuntimeErrorLine(kErrorHeapFull, "RunProcess");
    return kErrorHeapFull;
  }
  return Guarded([argc, argv, body] {
    TakeProcessStart(argc, argv);
    body();
  });
}

#endif

}  // namespace yubin::platform
