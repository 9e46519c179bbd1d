// How a DOS name finds its file on disk, the same on every host that converts (host_files.h).
//
// First as the user typed it: code page 932 gives one form to each of the seven cells that
// Unicode writes in two, so the conversion alone cannot say which one a name held, and the
// start keeps its strings as typed beside the code page 932 forms the program reads
// (process.h), in the host's own units (UTF-16 on Windows, the locale's bytes elsewhere).
//
// Then each folder and the file on their own, by an entry's name in code page 932: the same
// text before the same ignoring letter case, and among equals the lowest name in byte order.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/lead_byte.h"

namespace yubin::platform {

template <typename Unit>
struct TypedString {
  std::string_view converted;          // as the program reads it, in code page 932
  std::basic_string_view<Unit> typed;  // as the system handed it over
};

// Kept for the rest of the run; the strings themselves stay where their owner holds them.
template <typename Unit>
std::vector<TypedString<Unit>>& KeptTypedStrings() {
  static std::vector<TypedString<Unit>> kept;
  return kept;
}

// Cuts dosName into pieces, in order: the converted form of a kept string, taken whole from
// a character's start (the longest where several begin there), "\" and "/" counting as one
// in it (a folder from the environment has its "/" made "\"); else one character of code
// page 932. Calls typed(string's typed form) for the first kind, bytes(character) for the
// other, and stops at the first that returns false; returns false then.
template <typename Unit, typename Typed, typename Bytes>
bool EachTypedPiece(std::string_view dosName, Typed&& typed, Bytes&& bytes) {
  auto same = [](char a, char b) {
    return a == b || ((a == '\\' || a == '/') && (b == '\\' || b == '/'));
  };
  std::size_t i = 0;
  while (i < dosName.size()) {
    std::string_view rest = dosName.substr(i);
    const TypedString<Unit>* longest = nullptr;
    for (const TypedString<Unit>& kept : KeptTypedStrings<Unit>()) {
      std::string_view piece = kept.converted;
      if (piece.empty() || piece.size() > rest.size() ||
          (longest != nullptr && piece.size() <= longest->converted.size())) {
        continue;
      }
      std::size_t j = 0;
      while (j < piece.size() && same(rest[j], piece[j])) ++j;
      if (j == piece.size()) longest = &kept;
    }
    if (longest != nullptr) {
      if (!typed(longest->typed)) return false;
      i += longest->converted.size();
      continue;
    }
    bool pair = IsLeadByte(static_cast<unsigned char>(rest[0])) && rest.size() > 1;
    if (!bytes(rest.substr(0, pair ? 2 : 1))) return false;
    i += pair ? 2 : 1;
  }
  return true;
}

// The end of the part of dosName that begins at start: the next "\" or "/" outside a
// double-byte character, or the name's end.
inline std::size_t PartEnd(std::string_view dosName, std::size_t start) {
  std::size_t end = start;
  while (end < dosName.size() && dosName[end] != '\\' && dosName[end] != '/') {
    end += IsLeadByte(static_cast<unsigned char>(dosName[end])) ? 2 : 1;
  }
  return end < dosName.size() ? end : dosName.size();
}

enum class Match { kNone, kLetterCase, kExact };

// How the entry whose name in code page 932 is `form` matches the part `component`. Case is
// that of the single-byte letters A to Z: a double-byte character stays whole, and its second
// byte, which may fall among the letters, is none.
inline Match MatchOf(std::string_view form, std::string_view component) {
  if (form.size() != component.size()) return Match::kNone;
  if (form == component) return Match::kExact;
  auto fold = [](char c) {
    auto x = static_cast<unsigned char>(c);
    return x >= 'A' && x <= 'Z' ? static_cast<unsigned char>(x + 32) : x;
  };
  for (std::size_t i = 0; i < component.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(component[i])) && i + 1 < component.size()) {
      if (form[i] != component[i] || form[i + 1] != component[i + 1]) return Match::kNone;
      ++i;
    } else if (fold(form[i]) != fold(component[i])) {
      return Match::kNone;
    }
  }
  return Match::kLetterCase;
}

// True when the entry `name`, matching as `match`, is to be taken over the best so far.
template <typename Unit>
bool IsBetter(Match match, std::basic_string_view<Unit> name, Match bestMatch,
              std::basic_string_view<Unit> best) {
  if (match == Match::kNone) return false;
  return match != bestMatch ? match > bestMatch : name < best;
}

}  // namespace yubin::platform
