// A private temporary folder for one fuzz process, made on first use and removed when the
// process ends, so that a target only ever opens files made for it.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace yubin::fuzz {

inline const std::string& PrivateTree() {
  // Never destroyed: the removal at exit runs after the destructors of static objects.
  static const std::string* root = [] {
    char pattern[] = "/tmp/yubinfuzzXXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(PrivateTree(), ignored);
    });
    return new std::string(pattern);
  }();
  return *root;
}

}  // namespace yubin::fuzz
