/*
 * Checks is_control_or_format in two ways: a sweep over all code points against the ranges
 * included below, and a short table of named characters. The sweep joins those ranges with the
 * later additions in added_in_unicode_15 before it compares, so an older database still gives the
 * right expectation. The table states its answers outright and doesn't depend on the included
 * ranges.
 */
#include "runtime/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace seringue::runtime {
namespace {

struct Range {
  std::uint32_t first;
  std::uint32_t last;
};

// Cc and Cf as Python's Unicode database has them.
constexpr Range kPythonControlAndFormat[] = {
#include "unicode_cc_cf.inc"
};

// Format characters that Unicode 15 added after the database Python may
// ship: the Egyptian hieroglyph format controls.
bool added_in_unicode_15(char32_t c) { return c >= 0x13439 && c <= 0x1343F; }

bool python_says_hidden(char32_t c) {
  // Both ends count as inside, so a range may hold a single character with first equal to last.
  for (const Range& range : kPythonControlAndFormat) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

TEST(ControlOrFormat, AgreesWithPythonsUnicodeDatabase) {
  int disagreements = 0;
  // Ends after ten disagreements, so that a wrong table doesn't report a failure for each of over
  // a million code points.
  for (char32_t c = 0; c <= 0x10FFFF && disagreements < 10; ++c) {
    const bool ours = is_control_or_format(c);
    const bool expected = python_says_hidden(c) || added_in_unicode_15(c);
    if (ours != expected) {
      ++disagreements;
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c)
                    << (ours ? " is" : " is not")
                    << " taken for a control or format character";
    }
  }
}

struct CharacterCase {
  const char* name;
  char32_t character;
  bool hidden;
};

class ControlOrFormatCharacter
    : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(ControlOrFormatCharacter, IsClassified) {
  EXPECT_EQ(is_control_or_format(GetParam().character), GetParam().hidden);
}

// Several rows sit on either side of an edge: U+009F is hidden and U+00A0 is not, U+E007F is and
// U+E0080 is not. U+2028 breaks lines, yet its category is Zl, neither Cc nor Cf.
const CharacterCase kCharacters[] = {
    {"Nul", U'\0', true},
    {"LineFeed", U'\n', true},
    {"UnitSeparator", U'\x1F', true},
    {"Space", U' ', false},
    {"Tilde", U'~', false},
    {"Delete", U'\x7F', true},
    {"NextLine", U'\u0085', true},
    {"LastC1Control", U'\u009F', true},
    {"NoBreakSpace", U'\u00A0', false},
    {"SoftHyphen", U'\u00AD', true},
    {"EAcute", U'\u00E9', false},
    {"ZeroWidthSpace", U'\u200B', true},
    {"RightToLeftMark", U'\u200F', true},
    {"LineSeparator", U'\u2028', false},
    {"RightToLeftOverride", U'\u202E', true},
    {"NarrowNoBreakSpace", U'\u202F', false},
    {"ByteOrderMark", U'\uFEFF', true},
    {"ReplacementCharacter", U'\uFFFD', false},
    {"LanguageTag", U'\U000E0001', true},
    {"LastTag", U'\U000E007F', true},
    {"AfterLastTag", U'\U000E0080', false},
    {"LastCodePoint", U'\U0010FFFF', false},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Characters, ControlOrFormatCharacter,
                         ::testing::ValuesIn(kCharacters), [](const auto& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace seringue::runtime
