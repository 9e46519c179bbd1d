// A suite of tests run once for each form of the block searches this build has, named by
// the form. A form the processor does not run is skipped, and the skip names it, unless
// YUBIN_TEST_EVERY_FORM is set: then it runs all the same, which is how
// scripts/ci/20-emulated-forms.sh sees a form die on a processor model that lacks it, and
// so knows that the form's own instructions run:
//   class MySuite : public EachBlockSearch {};
//   INSTANTIATE_TEST_SUITE_P(Forms, MySuite, testing::ValuesIn(BlockSearchForms()), FormName);
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/block_search.h"

namespace yubin::platform {

// A form shows as its name in the test's parameter.
inline void PrintTo(const BlockSearch& form, std::ostream* out) { *out << form.name; }

class EachBlockSearch : public testing::TestWithParam<BlockSearch> {
 protected:
  void SetUp() override {
    if (!GetParam().runs && std::getenv("YUBIN_TEST_EVERY_FORM") == nullptr)
      GTEST_SKIP() << GetParam().name << " does not run on this processor";
  }
};

// The form's name as a test's name may hold it: "AVX-512BW" is "AVX512BW".
inline std::string FormName(const testing::TestParamInfo<BlockSearch>& info) {
  std::string name;
  for (const char* at = info.param.name; *at != '\0'; ++at) {
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  }
  return name;
}

}  // namespace yubin::platform
