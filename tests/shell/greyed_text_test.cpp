// The greyed caption's rule over plain colours, as every shell applies it:
// WCAG 2's contrast, and the shade taken from the system's candidates or
// mixed where none keeps to the rule.
#include "shell/greyed_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace seringue::shell {

// Eight characters hold the number sign, six digits and the terminating null, which is exact for
// components from 0 to 255.
void PrintTo(const Rgb& colour, std::ostream* out) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", colour.red, colour.green,
                colour.blue);
  *out << hex;
}

namespace {

// Equal components make the luminance rise with the level, so two neighbouring levels can pin a
// threshold from both sides.
constexpr Rgb grey(int level) { return {level, level, level}; }

struct ContrastCase {
  const char* name;
  Rgb a;
  Rgb b;
  double ratio;
};

void PrintTo(const ContrastCase& row, std::ostream* out) { *out << row.name; }

class ContrastRatio : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastRatio, IsWcagTwos) {
  const ContrastCase& row = GetParam();
  // The tolerance has to stay this small: one row expects 4.4999, which must remain distinct from
  // the 4.5 of the legibility rule.
  EXPECT_NEAR(contrast_ratio(row.a, row.b), row.ratio, 0.0001);
}

// The ratio puts the lighter colour on top, (L + 0.05) over (L' + 0.05), so the order of the two
// doesn't matter: black and white give 1.05 / 0.05 = 21 either way.
const ContrastCase kContrastCases[] = {
    {"BlackOnWhite", grey(0x00), grey(0xFF), 21.0},
    {"WhiteOnBlack", grey(0xFF), grey(0x00), 21.0},
    {"SameColour", grey(0x6C), grey(0x6C), 1.0},
    {"LightestLegibleGreyOnWhite", grey(0x76), grey(0xFF), 4.5422},
    {"FusionDisabledText", grey(0xBE), grey(0xEF), 1.6164},
    {"JustShortOfLegible", grey(0x6D), grey(0xEF), 4.4999},
    {"RedOnWhite", {0xFF, 0x00, 0x00}, grey(0xFF), 3.9985},
};

INSTANTIATE_TEST_SUITE_P(Colours, ContrastRatio,
                         ::testing::ValuesIn(kContrastCases),
                         [](const auto& row) { return row.param.name; });

// The window's face, its text, the system's candidate shades in turn, and
// the shade the greyed caption takes.
struct GreyedCase {
  const char* name;
  Rgb face;
  Rgb text;
  std::vector<Rgb> candidates;
  Rgb greyed;
};

void PrintTo(const GreyedCase& row, std::ostream* out) { *out << row.name; }

class GreyedTextColour : public ::testing::TestWithParam<GreyedCase> {};

TEST_P(GreyedTextColour, KeepsToTheRule) {
  const GreyedCase& row = GetParam();
  // The text goes before the face here, the reverse of the row's fields. All are Rgb, so the
  // compiler wouldn't notice a swap.
  EXPECT_EQ(greyed_text_colour(row.candidates, row.text, row.face), row.greyed);
}

// The first candidate that keeps to the rule wins, even when a later one has more contrast: 0x6D
// is taken before 0x76 on white. A mixed shade goes only as far from the face as it must: on 0xEF,
// 0x6D reaches 4.4999 and so 0x6C is the result. Where the text itself falls short of 4.5, as 0x80
// does on white, no greyer shade can do better and the text's own colour is returned.
const GreyedCase kGreyedCases[] = {
    {"NoneLegibleMixed",
     grey(0xEF),
     grey(0x00),
     {grey(0xBE), grey(0x77)},
     grey(0x6C)},
    {"FirstCandidateLegible",
     grey(0xFF),
     grey(0x00),
     {grey(0x6D), grey(0x76)},
     grey(0x6D)},
    {"SecondCandidateLegible",
     grey(0xFF),
     grey(0x00),
     {grey(0xA0), grey(0x76)},
     grey(0x76)},
    {"WindowsSevenGreyTextOnItsFaceKept",
     grey(0xF0),
     grey(0x00),
     {grey(0x6D)},
     grey(0x6D)},
    {"WineGreyTextOnItsFaceMixed",
     grey(0xF0),
     grey(0x00),
     {grey(0x80)},
     grey(0x6D)},
    {"NoCandidateMixed", grey(0xF0), grey(0x00), {}, grey(0x6D)},
    {"CandidateTooNearTheTextMixed",
     grey(0xFF),
     grey(0x00),
     {grey(0x33)},
     grey(0x76)},
    {"CandidateBeyondTheTextMixed",
     grey(0xEE),
     grey(0x44),
     {grey(0x00)},
     grey(0x6C)},
    {"DarkFaceMixed", grey(0x2A), grey(0xFF), {grey(0x6E)}, grey(0x91)},
    {"DarkFaceCandidateLegible",
     grey(0x2B),
     grey(0xE8),
     {grey(0x9A)},
     grey(0x9A)},
    {"TextItselfNotLegibleKept",
     grey(0xFF),
     grey(0x80),
     {grey(0xC0)},
     grey(0x80)},
};

INSTANTIATE_TEST_SUITE_P(Shades, GreyedTextColour,
                         ::testing::ValuesIn(kGreyedCases),
                         [](const auto& row) { return row.param.name; });

// The rule's two thresholds at their edges: 4.5:1 on the face, 2:1 from the
// text, on the face's side of it.
struct ShadeCase {
  const char* name;
  Rgb colour;
  Rgb text;
  Rgb face;
  bool greyed;
};

void PrintTo(const ShadeCase& row, std::ostream* out) { *out << row.name; }

class IsGreyedShade : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(IsGreyedShade, HoldsBothThresholds) {
  const ShadeCase& row = GetParam();
  EXPECT_EQ(is_greyed_shade(row.colour, row.text, row.face), row.greyed);
}

// Against black text, 0x3F has a contrast of about 1.99 and 0x40 about 2.03, so the second
// threshold falls between them. The last row is about 2.16 from its text and legible on the face,
// but lies on the far side of the text, so it would look stronger than the text instead of greyed.
const ShadeCase kShadeCases[] = {
    {"LegibleOnTheFace", grey(0x76), grey(0x00), grey(0xFF), true},
    {"JustShortOfLegible", grey(0x6D), grey(0x00), grey(0xEF), false},
    {"WebPageLight", grey(0x6C), grey(0x00), grey(0xF0), true},
    {"WebPageDark", grey(0x9A), grey(0xE8), grey(0x2B), true},
    {"TheTextItself", grey(0x00), grey(0x00), grey(0xFF), false},
    {"JustTooNearTheText", grey(0x3F), grey(0x00), grey(0xFF), false},
    {"JustFarEnoughFromTheText", grey(0x40), grey(0x00), grey(0xFF), true},
    {"DarkerThanTheTextOnALightFace", grey(0x00), grey(0x44), grey(0xEE),
     false},
};

INSTANTIATE_TEST_SUITE_P(Thresholds, IsGreyedShade,
                         ::testing::ValuesIn(kShadeCases),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace seringue::shell
