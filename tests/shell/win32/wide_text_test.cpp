#include "shell/win32/wide_text.h"

#include <gtest/gtest.h>

namespace seringue::shell::win32 {
namespace {

struct Pair {
  const char* name;
  std::string_view utf8;
  std::wstring_view utf16;
};

// Texts the window shows or reads: ASCII, Latin accents, the report's
// no-break spaces and guillemets, and a character beyond the BMP, which
// UTF-16 holds as a surrogate pair.
constexpr Pair kPairs[] = {
    {"empty", "", L""},
    {"ascii", "Calculer", L"Calculer"},
    {"accents", "Arr\xC3\xAAt", L"Arr\u00EAt"},
    {"guillemets",
     "\xC2\xAB\xC2\xA0"
     "abc\xC2\xA0\xC2\xBB",
     L"\u00AB\u00A0abc\u00A0\u00BB"},
    {"surrogate pair", "5\xF0\x9D\x84\x9E", L"5\xD834\xDD1E"},
    {"line break kept", "a\r\nb", L"a\r\nb"},
};

TEST(WideText, ConvertsBothWays) {
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(pair.name);
    EXPECT_EQ(to_utf16(pair.utf8), pair.utf16);
    EXPECT_EQ(to_utf8(pair.utf16), pair.utf8);
  }
}

TEST(WideText, WhatDoesNotConvertBecomesAReplacementCharacter) {
  EXPECT_EQ(to_utf8(std::wstring_view(L"1\xD800"
                                      L"2",
                                      3)),
            "1\xEF\xBF\xBD"
            "2");
  EXPECT_EQ(to_utf16("1\xFF"
                     "2"),
            L"1\uFFFD"
            L"2");
}

}  // namespace
}  // namespace seringue::shell::win32
