// The envelope line: "From ", the sender field, one blank, a date text in one of two fixed
// layouts. The test only looks for its pieces somewhere in the line; the parse reads them
// at fixed positions and never validates them.
#pragma once

#include <string_view>

#include "records/records.h"
#include "text/bounded_string.h"

namespace yubin {

bool IsEnvelopeLine(std::string_view text);
// Fills Sender, Weekday, MonthName, MonthNumber, Day, Time and Year from an envelope line.
void ParseEnvelope(std::string_view line, MessageInfo& message);
Text KanjiWeekday(std::string_view text);
Text MonthNameToNumber(std::string_view text);
// postmaster@ or mailer-daemon@ at the start of the (lower-cased) sender.
bool IsSystemSender(const MessageInfo& message);

}  // namespace yubin
