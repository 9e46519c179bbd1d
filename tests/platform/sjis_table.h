// The rows of tests/data/jis_x0208_sjis.tsv: each JIS X 0208 cell with its JIS and Shift_JIS
// bytes and the character in UTF-8. The table was made with the JIS mapping to Unicode; code
// page 932 maps six of the signs to other code points, which `Cp932Utf8` gives instead.
#pragma once

#include <string>
#include <vector>

#include "support/test_files.h"

namespace yubin::platform {

struct SjisRow {
  std::string jis;   // two bytes
  std::string sjis;  // two bytes
  std::string utf8;  // the character as the table has it
};

inline std::vector<SjisRow> SjisRows() {
  std::vector<SjisRow> rows;
  for (const auto& fields : test::ReferenceRows("jis_x0208_sjis.tsv")) {
    rows.push_back({test::HexBytes(fields.at(0)), test::HexBytes(fields.at(1)), fields.at(2)});
  }
  return rows;
}

// The character code page 932 gives the row.
inline std::string Cp932Utf8(const SjisRow& row) {
  struct Sign {
    const char* sjis;
    const char* utf8;
  };
  static const Sign kSigns[] = {
      {"\x81\x60", "\xef\xbd\x9e"},  // ～ U+FF5E, for 〜 U+301C
      {"\x81\x61", "\xe2\x88\xa5"},  // ∥ U+2225, for ‖ U+2016
      {"\x81\x7c", "\xef\xbc\x8d"},  // － U+FF0D, for − U+2212
      {"\x81\x91", "\xef\xbf\xa0"},  // ￠ U+FFE0, for ¢ U+00A2
      {"\x81\x92", "\xef\xbf\xa1"},  // ￡ U+FFE1, for £ U+00A3
      {"\x81\xca", "\xef\xbf\xa2"},  // ￢ U+FFE2, for ¬ U+00AC
  };
  for (const Sign& sign : kSigns) {
    if (row.sjis == sign.sjis) return sign.utf8;
  }
  return row.utf8;
}

}  // namespace yubin::platform
