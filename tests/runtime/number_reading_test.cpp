#include "runtime/number_reading.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "runtime/number_text.h"
#include "runtime/utf8.h"
#include "separator_sets.h"

namespace seringue::runtime {
namespace {

using testing::kEnglish;
using testing::kFrench;
using testing::kGerman;
using testing::kImpossible;
using testing::kSwiss;

struct Locale {
  const char* name;
  Separators separators;
};

// Arabic's decimal separator is not ASCII: fast_float cannot be told of
// it, so its numbers are written out in fast_float's form first.
constexpr Separators kArabic{U'\u066B', U'\u066C'};

const Locale kLocales[] = {{"English", kEnglish},       {"French", kFrench},
                           {"German", kGerman},         {"Swiss", kSwiss},
                           {"Impossible", kImpossible}, {"Arabic", kArabic}};

// Locales that group digits with a blank or an apostrophe, and those whose
// grouping separator is a comma, a period or anything else, which never
// groups: a comma or a period is somebody's decimal separator.
const Locale kGroupingLocales[] = {{"French", kFrench}, {"Swiss", kSwiss}};
const Locale kNonGroupingLocales[] = {{"English", kEnglish},
                                      {"German", kGerman},
                                      {"Impossible", kImpossible},
                                      {"Arabic", kArabic}};

// Writes a case's text for one locale: 'D' stands for the decimal separator
// and 'G' for the grouping separator, so one row checks every locale.
std::string in_locale(std::string_view pattern, Separators separators) {
  std::string text;
  for (const char c : pattern) {
    if (c == 'D') {
      append_utf8(text, separators.decimal);
    } else if (c == 'G') {
      append_utf8(text, separators.grouping);
    } else {
      text.push_back(c);
    }
  }
  return text;
}

// What a text must give: a value, exactly, or an error kind.
struct Expected {
  std::optional<double> value;
  std::optional<ErrorKind> error;
};

Expected reads(double value) { return {value, std::nullopt}; }
Expected refused(ErrorKind kind = ErrorKind::TypeMismatch) {
  return {std::nullopt, kind};
}

void expect_reading(std::string_view text, Separators separators,
                    const Expected& expected) {
  const NumberReading reading = read_locale_number(text, separators);
  if (expected.value) {
    ASSERT_TRUE(reading.ok())
        << '"' << text << "\" gave error " << error_number(*reading.error);
    EXPECT_EQ(reading.value, *expected.value) << '"' << text << '"';
    EXPECT_EQ(std::signbit(reading.value), std::signbit(*expected.value))
        << '"' << text << "\" read as " << reading.value;
  } else {
    ASSERT_FALSE(reading.ok()) << '"' << text << "\" read as " << reading.value;
    EXPECT_EQ(*reading.error, *expected.error) << '"' << text << '"';
  }
}

// Columns: row name, pattern ('D' and 'G' as in_locale() writes them), what
// it gives in every locale.
struct PatternCase {
  const char* name;
  const char* pattern;
  Expected expected;
};

class EveryLocale
    : public ::testing::TestWithParam<std::tuple<Locale, PatternCase>> {};

TEST_P(EveryLocale, ReadsAsExpected) {
  const auto& [locale, row] = GetParam();
  expect_reading(in_locale(row.pattern, locale.separators), locale.separators,
                 row.expected);
}

std::string every_locale_row_name(
    const ::testing::TestParamInfo<EveryLocale::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + "_" +
         std::get<1>(info.param).name;
}

const PatternCase kNumbers[] = {
    {"Zero", "0", reads(0.0)},
    {"Integer", "500", reads(500.0)},
    {"LeadingZero", "0500", reads(500.0)},
    {"Decimal", "12D5", reads(12.5)},
    {"NoIntegerPart", "D5", reads(0.5)},
    {"NoFraction", "5D", reads(5.0)},
    {"NegativeFraction", "-D5", reads(-0.5)},
    {"PlusSign", "+7", reads(7.0)},
    {"MinusSign", "-7", reads(-7.0)},
    {"SpaceAndTabAround", "  12D5\t", reads(12.5)},
    {"NoBreakSpacesAround", "\u00A012D5\u00A0", reads(12.5)},
    {"Exponent", "1E3", reads(1000.0)},
    {"NegativeExponent", "1e-3", reads(0.001)},
    {"DecimalWithExponent", "2D5E+2", reads(250.0)},
    {"ExponentAfterSeparator", "5DE1", reads(50.0)},
    {"OneTenth", "0D1", reads(0.1)},
    {"MinusZero", "-0", reads(-0.0)},
    {"MinusZeroFraction", "-0D000", reads(-0.0)},
    {"TieRoundsToEven", "9007199254740993", reads(9007199254740992.0)},
    {"JustAboveTieRoundsUp", "9007199254740993D000000000000000000000000001",
     reads(9007199254740994.0)},
    {"JustBelowTieRoundsDown", "9007199254740992D999999999999999999999999999",
     reads(9007199254740992.0)},
    {"HardNearSmallestNormal", "2D2250738585072011E-308",
     reads(2.2250738585072011e-308)},
    {"SeventeenDigitsOnTheRightDouble", "0D30000000000000004",
     reads(0.30000000000000004)},
    {"LargestDouble", "1D7976931348623157E308", reads(DBL_MAX)},
    {"SmallestSubnormal", "4D9406564584124654E-324",
     reads(4.9406564584124654e-324)},
    {"AboveHalfSmallestSubnormalRoundsUp", "2D4703282292062328E-324",
     reads(4.9406564584124654e-324)},
    {"BelowHalfSmallestSubnormalIsZero", "2D4703282292062327E-324", reads(0.0)},
    {"TooSmallIsZero", "1E-400", reads(0.0)},
    {"MinusTooSmallIsMinusZero", "-1E-400", reads(-0.0)},
    {"ZeroWithHugeExponent", "0E999999999999999999", reads(0.0)},
};

INSTANTIATE_TEST_SUITE_P(Numbers, EveryLocale,
                         ::testing::Combine(::testing::ValuesIn(kLocales),
                                            ::testing::ValuesIn(kNumbers)),
                         every_locale_row_name);

// Grouped numbers read where the locale groups with a blank or an
// apostrophe, and are no number anywhere else.
const PatternCase kGroupedNumbers[] = {
    {"OneGroup", "1G000", reads(1000.0)},
    {"TwoGroups", "12G345G678", reads(12345678.0)},
    {"GroupsAndFraction", "-1G000D25", reads(-1000.25)},
};

const PatternCase kGroupedNonNumbers[] = {
    {"OneGroup", "1G000", refused()},
    {"TwoGroups", "12G345G678", refused()},
    {"GroupsAndFraction", "-1G000D25", refused()},
};

INSTANTIATE_TEST_SUITE_P(
    Grouped, EveryLocale,
    ::testing::Combine(::testing::ValuesIn(kGroupingLocales),
                       ::testing::ValuesIn(kGroupedNumbers)),
    every_locale_row_name);

INSTANTIATE_TEST_SUITE_P(
    NotGrouped, EveryLocale,
    ::testing::Combine(::testing::ValuesIn(kNonGroupingLocales),
                       ::testing::ValuesIn(kGroupedNonNumbers)),
    every_locale_row_name);

const PatternCase kNonNumbers[] = {
    {"Empty", "", refused()},
    {"Spaces", "   ", refused()},
    {"TabAndNoBreakSpace", "\t\u00A0", refused()},
    {"LineBreaksOnly", "\r\n", refused()},
    {"Letters", "abc", refused()},
    {"WithUnit", "5 mg", refused()},
    {"Inf", "inf", refused()},
    {"Infinity", "-infinity", refused()},
    {"NaN", "nan", refused()},
    {"InfWithSign", "+inf", refused()},
    {"NaNWithPayload", "nan(1)", refused()},
    {"InfAfterDigits", "1inf", refused()},
    {"Hexadecimal", "0x10", refused()},
    {"LoneSeparator", "D", refused()},
    {"LonePlus", "+", refused()},
    {"LoneMinus", "-", refused()},
    {"TwoMinus", "--5", refused()},
    {"PlusMinus", "+-5", refused()},
    {"SpaceAfterSign", "- 5", refused()},
    {"TrailingSign", "5-", refused()},
    {"EmptyExponent", "1E", refused()},
    {"SignedEmptyExponent", "1E+", refused()},
    {"ExponentAlone", "E5", refused()},
    {"SeparatorAndExponent", "DE5", refused()},
    {"FractionalExponent", "1E2D5", refused()},
    {"TwoSeparators", "1D5D5", refused()},
    {"TwoSeparatorsAfterZero", "0D0D5", refused()},
    {"ShortGroup", "1G00", refused()},
    {"LongGroup", "1G0000", refused()},
    {"LongFirstGroup", "1234G567", refused()},
    {"GroupFirst", "G123", refused()},
    {"GroupLast", "1G", refused()},
    {"DoubleGroup", "1GG000", refused()},
    {"ShortLastGroup", "1G000G00", refused()},
    {"GroupInFraction", "D5G000", refused()},
    {"GroupAfterFraction", "1D000G000", refused()},
    {"Underscore", "1_000", refused()},
    {"ArabicIndicDigits", "\u0661\u0662", refused()},
    {"FullWidthDigits", "\uFF11\uFF12", refused()},
    {"ControlCharacter", "1\x01", refused()},
    {"LineBreakInside", "5\r\n00", refused()},
    {"NotUtf8",
     "\xFF"
     "5",
     refused()},
    {"OverlongDigit", "\xC0\xB5", refused()},
    {"Overflow", "1E400", refused(ErrorKind::Overflow)},
    {"NegativeOverflow", "-1E400", refused(ErrorKind::Overflow)},
    {"JustAboveLargestDouble", "1D7976931348623159E308",
     refused(ErrorKind::Overflow)},
    {"HugeExponent", "1E99999999999999999999", refused(ErrorKind::Overflow)},
    {"ExponentLiftsFraction", "0D000001E315", refused(ErrorKind::Overflow)},
};

INSTANTIATE_TEST_SUITE_P(NonNumbers, EveryLocale,
                         ::testing::Combine(::testing::ValuesIn(kLocales),
                                            ::testing::ValuesIn(kNonNumbers)),
                         every_locale_row_name);

// Columns: row name, text as typed, the user's separators, what it gives.
struct TextCase {
  const char* name;
  const char* text;
  Separators separators;
  Expected expected;
};

class LocaleRule : public ::testing::TestWithParam<TextCase> {};

TEST_P(LocaleRule, ReadsAsExpected) {
  expect_reading(GetParam().text, GetParam().separators, GetParam().expected);
}

std::string text_row_name(const ::testing::TestParamInfo<TextCase>& info) {
  return info.param.name;
}

const TextCase kSeparatorCases[] = {
    // A comma typed under an English locale is never taken for grouping:
    // "2,5" read as 25 would be a ten-fold dose.
    {"EnglishCommaDecimal", "2,5", kEnglish, refused()},
    // "1,000" is one thousand to an English reader and one to a French one:
    // read either way it could be a thousand-fold dose.
    {"EnglishCommaGrouping", "1,000", kEnglish, refused()},
    {"EnglishCommaGroupingWithFraction", "1,000.5", kEnglish, refused()},
    {"EnglishSpaceIsNoGrouping", "1 000", kEnglish, refused()},
    {"FrenchCommaDecimal", "2,5", kFrench, reads(2.5)},
    {"FrenchPeriod", "2.5", kFrench, refused()},
    {"FrenchSpace", "1 000", kFrench, reads(1000)},
    {"FrenchNoBreakSpace", "1\u00A0000", kFrench, reads(1000)},
    {"FrenchNarrowNoBreakSpace", "1\u202F000,5", kFrench, reads(1000.5)},
    {"FrenchMixedSpaces", "1 000\u00A0000", kFrench, reads(1000000)},
    {"FrenchTwoSpaces", "1  000", kFrench, refused()},
    {"FrenchSpaceThenBlank", "1 000 ", kFrench, reads(1000)},
    {"FrenchShortGroupThenBlank", "1 00 ", kFrench, refused()},
    {"GermanPeriodGrouping", "1.000,5", kGerman, refused()},
    {"GermanPeriodGroupingAlone", "1.500", kGerman, refused()},
    {"GermanPeriodDecimal", "2.5", kGerman, refused()},
    {"GermanSpace", "1 000", kGerman, refused()},
    {"ImpossiblePeriod", "2.5", kImpossible, refused()},
    {"ImpossibleComma", "2,5", kImpossible, refused()},
    {"ImpossibleGroupingThree", "1~000?5", kImpossible, refused()},
    {"ImpossibleDecimal", "1000?5", kImpossible, reads(1000.5)},
};

INSTANTIATE_TEST_SUITE_P(Separators, LocaleRule,
                         ::testing::ValuesIn(kSeparatorCases), text_row_name);

// No grouped number starts with a zero group: "0,125" under an English
// locale is an eighth of a milligram typed with a comma, and reading it as
// 125 would be a thousand-fold dose.
const TextCase kZeroFirstGroupCases[] = {
    {"EnglishZeroGroup", "0,125", kEnglish, refused()},
    {"EnglishNegativeZeroGroup", "-0,500", kEnglish, refused()},
    {"EnglishSignedZeroGroup", "+0,125", kEnglish, refused()},
    {"EnglishDoubleZeroGroup", "00,125", kEnglish, refused()},
    {"EnglishZeroGroupThenFraction", "0,125.5", kEnglish, refused()},
    {"EnglishZeroGroupThenGroup", "0,125,000", kEnglish, refused()},
    {"EnglishZeroThenShortGroup", "0,5", kEnglish, refused()},
    {"EnglishZeroThenTwoDigits", "0,12", kEnglish, refused()},
    {"EnglishGroupStartingWithZero", "012,500", kEnglish, refused()},
    {"EnglishCommaGroup", "1,250", kEnglish, refused()},
    {"EnglishZeroDecimal", "0.125", kEnglish, reads(0.125)},
    {"GermanZeroGroup", "0.125", kGerman, refused()},
    {"GermanZeroGroupThenFraction", "0.125,5", kGerman, refused()},
    {"GermanPeriodGroup", "1.250", kGerman, refused()},
    {"GermanZeroDecimal", "0,125", kGerman, reads(0.125)},
    {"FrenchZeroGroup", "0 125", kFrench, refused()},
    {"FrenchZeroGroupNarrowSpace", "0\u202F125", kFrench, refused()},
    {"FrenchRealGroup", "1 250", kFrench, reads(1250)},
    {"FrenchTwoDigitFirstGroup", "10 250", kFrench, reads(10250)},
    {"FrenchThreeDigitFirstGroup", "100 250", kFrench, reads(100250)},
    {"FrenchZeroGroupInsideIsFine", "1 000 000", kFrench, reads(1000000)},
    {"SwissZeroGroup", "0\u2019125", kSwiss, refused()},
    {"SwissRealGroup", "1\u2019250", kSwiss, reads(1250)},
    {"ImpossibleZeroGroup", "0~125", kImpossible, refused()},
    {"ImpossibleGroup", "1~250", kImpossible, refused()},
};

INSTANTIATE_TEST_SUITE_P(ZeroFirstGroup, LocaleRule,
                         ::testing::ValuesIn(kZeroFirstGroupCases),
                         text_row_name);

// Swiss locales group with U+2019, keyboards type U+0027 (or U+02BC): all
// three group alike, and only where the locale groups with an apostrophe.
constexpr Separators kSwissTypewriter{U'.', U'\''};

const TextCase kApostropheCases[] = {
    {"SwissRightQuote", "1\u2019250.5", kSwiss, reads(1250.5)},
    {"SwissKeyboardApostrophe", "1'250.5", kSwiss, reads(1250.5)},
    {"SwissModifierApostrophe", "1\u02BC250", kSwiss, reads(1250)},
    {"SwissMixedApostrophes", "12'345\u2019678", kSwiss, reads(12345678)},
    {"SwissShortGroup", "1'25", kSwiss, refused()},
    {"SwissShortLastGroup", "1'250'5", kSwiss, refused()},
    {"SwissCommaIsNoDecimal", "1'250,5", kSwiss, refused()},
    {"SwissDoubleApostrophe", "1''250", kSwiss, refused()},
    {"TypewriterSwissRightQuote", "1\u2019250", kSwissTypewriter, reads(1250)},
    {"TypewriterSwissApostrophe", "1'250", kSwissTypewriter, reads(1250)},
    {"EnglishApostropheIsNoGrouping", "1'250", kEnglish, refused()},
    {"FrenchApostropheIsNoGrouping", "1'250", kFrench, refused()},
    {"GermanRightQuoteIsNoGrouping", "1\u2019250", kGerman, refused()},
    {"ImpossibleApostropheIsNoGrouping", "1'250", kImpossible, refused()},
};

INSTANTIATE_TEST_SUITE_P(Apostrophes, LocaleRule,
                         ::testing::ValuesIn(kApostropheCases), text_row_name);

// A value copied from a spreadsheet cell or a document brings its line break
// along; at either end it is a blank, inside the number it is no number.
const TextCase kLineBreakCases[] = {
    {"EnglishTrailingCrLf", "500\r\n", kEnglish, reads(500)},
    {"EnglishTrailingLf", "500\n", kEnglish, reads(500)},
    {"EnglishTrailingCr", "500\r", kEnglish, reads(500)},
    {"EnglishLeadingCrLf", "\r\n500", kEnglish, reads(500)},
    {"EnglishLineSeparator", "500\u2028", kEnglish, reads(500)},
    {"EnglishParagraphSeparatorAndBlanks", "\u2029 12.5 \r\n", kEnglish,
     reads(12.5)},
    {"EnglishTwoTrailingLineBreaks", "5\n\n", kEnglish, reads(5)},
    {"EnglishLineBreakInsideDigits", "5\n00", kEnglish, refused()},
    {"EnglishLineBreakAfterGroupingSeparator", "1,\n000", kEnglish, refused()},
    {"EnglishLineBreakBeforeGroupingSeparator", "1\n,000", kEnglish, refused()},
    {"EnglishLineBreakInExponent", "1E\n5", kEnglish, refused()},
    {"EnglishLineBreakAfterSign", "-\n5", kEnglish, refused()},
    {"EnglishLineSeparatorBeforeFraction", "12\u2028.5", kEnglish, refused()},
    {"FrenchTrailingCrLf", "12,5\r\n", kFrench, reads(12.5)},
    {"FrenchLineBreakAsGrouping", "1\n000", kFrench, refused()},
    {"GermanTrailingLf", "1000,5\n", kGerman, reads(1000.5)},
    {"SwissTrailingCrLf", "1\u2019000.5\r\n", kSwiss, reads(1000.5)},
    {"ImpossibleTrailingCrLf", "1000?5\r\n", kImpossible, reads(1000.5)},
};

INSTANTIATE_TEST_SUITE_P(LineBreaks, LocaleRule,
                         ::testing::ValuesIn(kLineBreakCases), text_row_name);

// What a text that is no number means in the other convention, written as
// the user types numbers. Columns: row name, text, the user's separators,
// the character read two ways, the grouped reading, the decimal one.
struct OtherReadingCase {
  const char* name;
  const char* text;
  Separators separators;
  char32_t separator;
  std::optional<std::string> grouped;
  std::optional<std::string> decimal;
};

class OtherConvention : public ::testing::TestWithParam<OtherReadingCase> {};

TEST_P(OtherConvention, WritesEachReadingInTheUsersForm) {
  const OtherReadings readings =
      other_readings(GetParam().text, GetParam().separators);
  EXPECT_EQ(readings.separator, GetParam().separator);
  EXPECT_EQ(readings.grouped, GetParam().grouped);
  EXPECT_EQ(readings.decimal, GetParam().decimal);
}

const OtherReadingCase kOtherReadingCases[] = {
    {"EnglishTwoReadings", "2,500", kEnglish, U',', "2500", "2.5"},
    {"FrenchThousandOrOne", "1.000", kFrench, U'.', "1000", "1"},
    {"GermanTwoReadings", "1.500", kGerman, U'.', "1500", "1,5"},
    {"FrenchSignAndExponentKept", "-1.500e3", kFrench, U'.', "-1500E3",
     "-1,5E3"},
    {"FrenchTwoGroups", "1.000.000", kFrench, U'.', "1000000", std::nullopt},
    {"EnglishDecimalOnly", "2,5", kEnglish, U',', std::nullopt, "2.5"},
    {"EnglishZeroGroupIsDecimalOnly", "0,125", kEnglish, U',', std::nullopt,
     "0.125"},
    {"FrenchNoIntegerPart", ".5", kFrench, U'.', std::nullopt, "0,5"},
    {"EnglishGroupedWithFraction", "1,250.5", kEnglish, U',', "1250.5",
     std::nullopt},
    {"EnglishGermanForm", "1.250,5", kEnglish, U',', std::nullopt, "1250.5"},
    {"SwissComma", "1,5", kSwiss, U',', std::nullopt, "1.5"},
    {"ImpossibleComma", "2,500", kImpossible, U',', "2500", "2?5"},
    {"OverflowIsNoReading", "1,5E400", kEnglish, 0, std::nullopt, std::nullopt},
    {"Letters", "abc", kEnglish, 0, std::nullopt, std::nullopt},
    {"TwoPeriodsAndFraction", "2.5.5", kFrench, 0, std::nullopt, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(NumberReading, OtherConvention,
                         ::testing::ValuesIn(kOtherReadingCases),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

TEST(NumberReading, TooSmallReadsAsZeroKeepingItsSign) {
  const NumberReading reading = read_locale_number("-1E-400", kEnglish);
  ASSERT_TRUE(reading.ok());
  EXPECT_EQ(reading.value, 0.0);
  EXPECT_TRUE(std::signbit(reading.value));
}

TEST(NumberReading, FourHundredDigitIntegerOverflows) {
  const NumberReading reading =
      read_locale_number(std::string(400, '9'), kFrench);
  ASSERT_FALSE(reading.ok());
  EXPECT_EQ(*reading.error, ErrorKind::Overflow);
}

TEST(NumberReading, MegabyteTextsAreReadWhole) {
  constexpr std::size_t kMegabyte = 1 << 20;
  const std::string ones(kMegabyte, '1');
  EXPECT_EQ(read_locale_number(ones, kEnglish).error, ErrorKind::Overflow);

  const std::string tiny = "0." + std::string(kMegabyte, '0') + "1";
  const NumberReading small = read_locale_number(tiny, kEnglish);
  ASSERT_TRUE(small.ok());
  EXPECT_EQ(small.value, 0.0);

  const std::string padded = std::string(kMegabyte, '0') + "5";
  EXPECT_EQ(read_locale_number(padded, kEnglish).value, 5.0);

  const std::string long_fraction = "0." + std::string(kMegabyte, '3');
  EXPECT_EQ(read_locale_number(long_fraction, kEnglish).value, 1.0 / 3.0);

  EXPECT_EQ(read_locale_number(std::string(kMegabyte, ' '), kEnglish).error,
            ErrorKind::TypeMismatch);
}

// A grouped number is written out in fast_float's form, on the stack for
// the texts a field holds and on the heap past them: every length reads the
// same, either side of where one gives way to the other.
TEST(NumberReading, GroupedTextsOfEveryLengthReadAlike) {
  for (std::size_t zeros = 0; zeros < 200; ++zeros) {
    const std::string text = "1 000,5" + std::string(zeros, '0');
    expect_reading(text, kFrench, reads(1000.5));
  }
}

// Every number of at most 15 significant digits comes back from its result
// message text unchanged: what the box shows reads as what was computed.
TEST(NumberReading, ReadsBackEveryFifteenDigitNumberAsWritten) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  const auto next = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 20000; ++i) {
    const auto mantissa =
        static_cast<double>(next() % 1'000'000'000'000'000ULL);
    const int exponent = static_cast<int>(next() % 80) - 40;
    const std::string decimal =
        std::to_string(static_cast<long long>(mantissa)) + "e" +
        std::to_string(exponent);
    const double value = std::strtod(decimal.c_str(), nullptr);
    const NumberText text = sign_padded_text(value);
    const NumberReading reading = read_locale_number(text.view(), kEnglish);
    ASSERT_TRUE(reading.ok()) << text.view();
    ASSERT_EQ(reading.value, value) << text.view();
  }
}

// Against an independent reading, the C library's strtod in the "C" locale,
// over texts of every length and magnitude: short and long digit strings
// (rounding exactly needs every digit past the seventeenth), exponents from
// far below the subnormals to beyond the largest double. Equal values bit for
// bit, the sign of zero included; strtod's infinity is an overflow.
TEST(NumberReading, ReadsEveryDigitTextAsStrtodDoes) {
  std::uint64_t state = 0x6A09E667F3BCC909ULL;
  const auto next = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  const auto digits = [&](std::uint64_t count) {
    std::string text;
    for (std::uint64_t i = 0; i < count; ++i) {
      text.push_back(static_cast<char>('0' + next() % 10));
    }
    return text;
  };
  for (int i = 0; i < 100000; ++i) {
    const bool many = next() % 8 == 0;
    std::string text = next() % 2 ? "-" : "";
    text += digits(1 + next() % (many ? 400 : 20));
    if (next() % 2) {
      text += '.';
      text += digits(next() % (many ? 400 : 20));
    }
    text += 'e';
    text += std::to_string(static_cast<int>(next() % 800) - 400);

    const double expected = std::strtod(text.c_str(), nullptr);
    const NumberReading reading = read_locale_number(text, kEnglish);
    if (std::isinf(expected)) {
      ASSERT_EQ(reading.error, ErrorKind::Overflow) << text;
      continue;
    }
    ASSERT_TRUE(reading.ok()) << text;
    ASSERT_EQ(reading.value, expected) << text;
    ASSERT_EQ(std::signbit(reading.value), std::signbit(expected)) << text;
  }
}

}  // namespace
}  // namespace seringue::runtime
