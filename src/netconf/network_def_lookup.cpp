/*
 * Reads NETWORK.DEF line by line until a keyword and name match, and returns the value as a
 * directory without its closing "\". Each line is copied, its blanks are made TABs, and only then
 * is it split, since the splitter knows no other separator. The file is closed on a match and at
 * the end alike.
 */
#include "netconf/network_def_lookup.h"

#include <cstddef>

#include "netconf/network_def_location.h"
#include "platform/process.h"
#include "platform/text_file.h"
#include "records/file_stops.h"
#include "text/text_ops.h"

namespace yubin {
namespace {

constexpr char kTab = '\t';

// Bytes first..last, counted from 1; empty when last lies before first.
std::string_view Range(std::string_view line, std::size_t first, std::size_t last) {
  return Copy(line, static_cast<long>(first),
              static_cast<long>(last) - static_cast<long>(first) + 1);
}

}  // namespace

NetworkDefFields SplitNetworkDefLine(std::string_view line) {
  NetworkDefFields fields;
  const std::size_t n = line.size();
  if (n == 0) return fields;
  // The field rules count positions from 1, and so does everything below.
  auto byte = [line](std::size_t position) { return line[position - 1]; };

  // Each scan stops at n at the latest, so byte() stays inside the line. "directory" alone stops
  // at p = 9: keyword "director", empty name, value "y".
  std::size_t p = 1;
  while (byte(p) != kTab && p < n) ++p;
  fields.Keyword = Range(line, 1, p - 1);

  std::size_t q = p;
  while (byte(q) == kTab && q < n) ++q;
  p = q;
  while (byte(p) != kTab && p < n) ++p;
  fields.Name = Range(line, q, p - 1);

  q = p;
  while (byte(q) == kTab && q < n) ++q;
  p = q;
  while (byte(p) != kTab && p < n) ++p;
  // A value running to the line's end has no TAB after it, so byte n belongs to it.
  fields.Value = (p == n && byte(n) != kTab) ? Range(line, q, n) : Range(line, q, p - 1);
  return fields;
}

Text LookupNetworkDef(std::string_view keyword, std::string_view name) {
  Text path = LocateNetworkDef();
  // Storage of the process for its read block, like the mailbox's; OpenText starts it afresh.
  static platform::TextFile file;
  OpenTextOrDie(file, path);
  for (;;) {
    bool atEnd = false;
    platform::StopOnError(platform::TextAtEnd(file, atEnd), "LookupNetworkDef");
    // Tested before the read, so that the end of the file leaves the loop while a failed read ends
    // the run.
    if (atEnd) break;
    std::string_view read;
    platform::StopOnError(platform::ReadTextLine(file, read), "LookupNetworkDef");
    Text line(read);
    ReplaceEveryByte(line, ' ', kTab);
    if (line.Empty() || line.At(1) == '#') continue;
    NetworkDefFields fields = SplitNetworkDefLine(line);
    if (fields.Keyword.View() == keyword && ContainsText(fields.Name, name)) {
      platform::StopOnError(platform::CloseText(file), "LookupNetworkDef");
      Text value = fields.Value;
      ReplaceEveryByte(value, '/', '\\');
      if (!value.Empty() && value.At(value.Length()) == '\\') {
        return Text(Copy(value, 1, static_cast<long>(value.Length()) - 1));
      }
      return value;
    }
  }
  platform::StopOnError(platform::CloseText(file), "LookupNetworkDef");
  return Text();
}

Text SpoolDirectory() {
  Text value = LookupNetworkDef("directory", "SpoolDir");
  // A value of "/" also lands here: it becomes "\", loses that and is empty.
  if (value.Empty()) value = "\\spool";
  return value;
}

}  // namespace yubin
