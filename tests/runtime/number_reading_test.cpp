#include "runtime/number_reading.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/number_text.h"
#include "runtime/utf8.h"
#include "separator_sets.h"

namespace seringue::runtime {
namespace {

using testing::kEnglish;
using testing::kFrench;
using testing::kGerman;
using testing::kImpossible;

struct Locale {
  const char* name;
  Separators separators;
};

const Locale kLocales[] = {{"english", kEnglish},
                           {"french", kFrench},
                           {"german", kGerman},
                           {"impossible", kImpossible}};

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

// Columns: pattern, expected value (exact).
struct NumberCase {
  const char* pattern;
  double expected;
};

const NumberCase kNumbers[] = {
    {"0", 0.0},
    {"500", 500.0},
    {"0500", 500.0},
    {"12D5", 12.5},
    {"D5", 0.5},
    {"5D", 5.0},
    {"-D5", -0.5},
    {"+7", 7.0},
    {"-7", -7.0},
    {"  12D5\t", 12.5},
    {"\u00A012D5\u00A0", 12.5},
    {"1E3", 1000.0},
    {"1e-3", 0.001},
    {"2D5E+2", 250.0},
    {"5DE1", 50.0},
    {"1G000", 1000.0},
    {"12G345G678", 12345678.0},
    {"-1G000D25", -1000.25},
    {"0D1", 0.1},
    {"9007199254740993", 9007199254740992.0},  // tie rounds to even
    {"1D7976931348623157E308", DBL_MAX},
    {"4D9406564584124654E-324", 4.9406564584124654e-324},
    {"1E-400", 0.0},
    {"0E999999999999999999", 0.0},
};

TEST(NumberReading, ReadsNumbersInEveryLocale) {
  for (const Locale& locale : kLocales) {
    for (const NumberCase& row : kNumbers) {
      const std::string text = in_locale(row.pattern, locale.separators);
      const NumberReading reading = read_locale_number(text, locale.separators);
      ASSERT_TRUE(reading.ok()) << locale.name << " \"" << text << '"';
      EXPECT_EQ(reading.value, row.expected)
          << locale.name << " \"" << text << '"';
    }
  }
}

TEST(NumberReading, TooSmallReadsAsZeroKeepingItsSign) {
  const NumberReading reading = read_locale_number("-1E-400", kEnglish);
  ASSERT_TRUE(reading.ok());
  EXPECT_EQ(reading.value, 0.0);
  EXPECT_TRUE(std::signbit(reading.value));
}

// Columns: pattern, error expected in every locale.
struct ErrorCase {
  const char* pattern;
  ErrorKind expected;
};

const ErrorCase kErrors[] = {
    {"", ErrorKind::TypeMismatch},
    {"   ", ErrorKind::TypeMismatch},
    {"\t\u00A0", ErrorKind::TypeMismatch},
    {"abc", ErrorKind::TypeMismatch},
    {"5 mg", ErrorKind::TypeMismatch},
    {"inf", ErrorKind::TypeMismatch},
    {"-infinity", ErrorKind::TypeMismatch},
    {"nan", ErrorKind::TypeMismatch},
    {"0x10", ErrorKind::TypeMismatch},
    {"D", ErrorKind::TypeMismatch},
    {"+", ErrorKind::TypeMismatch},
    {"-", ErrorKind::TypeMismatch},
    {"--5", ErrorKind::TypeMismatch},
    {"+-5", ErrorKind::TypeMismatch},
    {"- 5", ErrorKind::TypeMismatch},
    {"5-", ErrorKind::TypeMismatch},
    {"1E", ErrorKind::TypeMismatch},
    {"1E+", ErrorKind::TypeMismatch},
    {"E5", ErrorKind::TypeMismatch},
    {"DE5", ErrorKind::TypeMismatch},
    {"1E2D5", ErrorKind::TypeMismatch},
    {"1D5D5", ErrorKind::TypeMismatch},
    {"0D0D5", ErrorKind::TypeMismatch},
    {"1G00", ErrorKind::TypeMismatch},
    {"1G0000", ErrorKind::TypeMismatch},
    {"1234G567", ErrorKind::TypeMismatch},
    {"G123", ErrorKind::TypeMismatch},
    {"1G", ErrorKind::TypeMismatch},
    {"1GG000", ErrorKind::TypeMismatch},
    {"1G000G00", ErrorKind::TypeMismatch},
    {"D5G000", ErrorKind::TypeMismatch},
    {"1D000G000", ErrorKind::TypeMismatch},
    {"1_000", ErrorKind::TypeMismatch},
    {"\u0661\u0662", ErrorKind::TypeMismatch},  // Arabic-Indic digits
    {"\uFF11\uFF12", ErrorKind::TypeMismatch},  // full-width digits
    {"1\x01", ErrorKind::TypeMismatch},
    {"1\n", ErrorKind::TypeMismatch},
    {"\xFF"
     "5",
     ErrorKind::TypeMismatch},              // not UTF-8
    {"\xC0\xB5", ErrorKind::TypeMismatch},  // overlong encoding of '5'
    {"1E400", ErrorKind::Overflow},
    {"-1E400", ErrorKind::Overflow},
    {"1D7976931348623159E308", ErrorKind::Overflow},
    {"1E99999999999999999999", ErrorKind::Overflow},
    {"0D000001E315", ErrorKind::Overflow},
};

TEST(NumberReading, RejectsNonNumbersInEveryLocale) {
  for (const Locale& locale : kLocales) {
    for (const ErrorCase& row : kErrors) {
      const std::string text = in_locale(row.pattern, locale.separators);
      const NumberReading reading = read_locale_number(text, locale.separators);
      ASSERT_FALSE(reading.ok()) << locale.name << " \"" << text << '"';
      EXPECT_EQ(*reading.error, row.expected)
          << locale.name << " \"" << text << '"';
    }
  }
}

TEST(NumberReading, FourHundredDigitIntegerOverflows) {
  const NumberReading reading =
      read_locale_number(std::string(400, '9'), kFrench);
  ASSERT_FALSE(reading.ok());
  EXPECT_EQ(*reading.error, ErrorKind::Overflow);
}

// Columns: text, separators, expected value or no value (type mismatch).
struct LocaleCase {
  const char* name;
  const char* text;
  Separators separators;
  bool reads;
  double expected;
};

const LocaleCase kLocaleCases[] = {
    // A comma typed under an English locale is never taken for grouping:
    // "2,5" read as 25 would be a ten-fold dose.
    {"english-comma-decimal", "2,5", kEnglish, false, 0},
    {"english-comma-grouping", "1,000", kEnglish, true, 1000},
    {"english-space-is-no-grouping", "1 000", kEnglish, false, 0},
    {"french-comma-decimal", "2,5", kFrench, true, 2.5},
    {"french-period", "2.5", kFrench, false, 0},
    {"french-space", "1 000", kFrench, true, 1000},
    {"french-no-break-space", "1\u00A0000", kFrench, true, 1000},
    {"french-narrow-no-break-space", "1\u202F000,5", kFrench, true, 1000.5},
    {"french-mixed-spaces", "1 000\u00A0000", kFrench, true, 1000000},
    {"french-two-spaces", "1  000", kFrench, false, 0},
    {"french-space-then-blank", "1 000 ", kFrench, true, 1000},
    {"french-short-group-then-blank", "1 00 ", kFrench, false, 0},
    {"german-period-grouping", "1.000,5", kGerman, true, 1000.5},
    {"german-period-decimal", "2.5", kGerman, false, 0},
    {"german-space", "1 000", kGerman, false, 0},
    {"impossible-period", "2.5", kImpossible, false, 0},
    {"impossible-comma", "2,5", kImpossible, false, 0},
    {"impossible-grouping-three", "1~000?5", kImpossible, true, 1000.5},
};

TEST(NumberReading, FollowsTheLocalesSeparators) {
  for (const LocaleCase& row : kLocaleCases) {
    const NumberReading reading = read_locale_number(row.text, row.separators);
    EXPECT_EQ(reading.ok(), row.reads) << row.name;
    if (row.reads && reading.ok()) {
      EXPECT_EQ(reading.value, row.expected) << row.name;
    } else if (!row.reads && !reading.ok()) {
      EXPECT_EQ(*reading.error, ErrorKind::TypeMismatch) << row.name;
    }
  }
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
    double value = 0.0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    const NumberText text = sign_padded_text(value);
    const NumberReading reading = read_locale_number(text.view(), kEnglish);
    ASSERT_TRUE(reading.ok()) << text.view();
    ASSERT_EQ(reading.value, value) << text.view();
  }
}

}  // namespace
}  // namespace seringue::runtime
