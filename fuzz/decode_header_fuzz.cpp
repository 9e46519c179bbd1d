// DecodeHeaderText on arbitrary subject texts of up to 255 bytes, with the charset the
// subject line uses. Checks that it agrees with the plain reading of its steps in result,
// output and stop, that decoding never lengthens the text, that a text without an
// encoded word is only converted from JIS, that converted text without ESC is stable under
// a further conversion, and that the only stop is "MIME Decode ERROR" with status 1.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decode/encoded_words.h"
#include "fuzz_check.h"
#include "support/decoding_steps.h"
#include "support/in_process.h"
#include "support/plain_decoding.h"
#include "text/text_ops.h"

namespace yubin::fuzz {
namespace {

constexpr std::string_view kMarker = "=?ISO-2022-JP?";

bool HoldsEscape(std::string_view text) { return text.find('\x1b') != std::string_view::npos; }

void CheckJisToSjis(std::string_view text) {
  Text converted = test::JisToSjis(text);
  FUZZ_CHECK(converted.Length() <= text.size());
  FUZZ_CHECK(!HoldsEscape(text) || converted.Length() < text.size());
  if (!HoldsEscape(converted)) FUZZ_CHECK(test::JisToSjis(converted) == converted.View());
  if (!HoldsEscape(text)) FUZZ_CHECK(converted == text);
}

}  // namespace
}  // namespace yubin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yubin;
  using namespace yubin::fuzz;
  if (size > 255) return -1;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckJisToSjis(text);

  Text result;
  test::InProcessResult decoded =
      test::RunInProcess([&] { result = DecodeHeaderText(text, "ISO-2022-JP"); });
  Text plain;
  test::InProcessResult plainRun =
      test::RunInProcess([&] { plain = test::PlainDecodeHeaderText(text, "ISO-2022-JP"); });
  FUZZ_CHECK(decoded.ended == plainRun.ended && decoded.out == plainRun.out);
  FUZZ_CHECK(result == plain.View());
  if (decoded.ended) {
    FUZZ_CHECK(decoded.status == 1);
    FUZZ_CHECK(decoded.out == "MIME Decode ERROR\r\n");
    return 0;
  }
  FUZZ_CHECK(decoded.out.empty());
  FUZZ_CHECK(result.Length() <= size);
  if (FindText(UpperAscii(text), kMarker) == 0) FUZZ_CHECK(result == test::JisToSjis(text).View());
  if (!HoldsEscape(result)) FUZZ_CHECK(test::JisToSjis(result) == result.View());
  // The charset is matched without regard to ASCII case, so a lower-cased marker in the
  // same place decodes the same; the input is left as it is otherwise.
  FUZZ_CHECK(DecodeHeaderText(text, "iso-2022-jp") == result.View());
  return 0;
}
