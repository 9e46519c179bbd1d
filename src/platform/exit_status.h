// The exit statuses: the program's interface to the batch files and scripts that run it.
// A runtime error stop ends with its error number as the status: the system's own error
// code for a failed call, or one of the numbers below where the run itself found the fault.
// They live beside the run's end, at the bottom of the house, because the platform layer
// ends runs with some of them too.
#pragma once

namespace yubin::platform {

inline constexpr int kStatusNewMail = 0;
inline constexpr int kStatusInfoShown = 0;  // after the usage, short usage and version lines
inline constexpr int kStatusDecodeError = 1;
inline constexpr int kStatusNoNewMail = 2;
inline constexpr int kStatusFileStop = 5;

// A write that the system accepted no byte of without naming an error.
inline constexpr int kErrorShortWrite = 101;
// A text file closed while it was not open.
inline constexpr int kErrorFileNotOpen = 103;
// A text file read, skipped in or tested for its end while it was not open.
inline constexpr int kErrorNotOpenForInput = 104;
// A bit string's value outside 0..255.
inline constexpr int kErrorBitValue = 201;
// Memory ran out (the number of a full heap).
inline constexpr int kErrorHeapFull = 203;

}  // namespace yubin::platform
