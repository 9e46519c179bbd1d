// What the header-only parts of the C++ library call when a bound is broken (a
// string_view's position past its end), which no run of the program does. Other hosts
// throw there, and an exception no one catches ends the process; here the run ends at
// once too, as the runtime error of a value out of its range.
#include <string_view>

#include "platform/exit_status.h"
#include "platform/process.h"

namespace std {  // NOLINT(cert-dcl58-cpp): the library's own hook, which this host provides

void __throw_out_of_range_fmt(const char* /*format*/, ...) {  // NOLINT
  yubin::platform::RuntimeErrorStop(yubin::platform::kErrorBitValue, "library bound");
}

}  // namespace std
