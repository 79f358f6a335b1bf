#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace seringue::runtime {
namespace {

// Columns: name, value, text expected in the result message.
struct TextCase {
  const char* name;
  double value;
  const char* expected;
};

const TextCase kTexts[] = {
    // Sign padding.
    {"Zero", 0.0, " 0"},
    {"NegativeZero", -0.0, " 0"},
    {"Two", 2.0, " 2"},
    {"Forty", 40.0, " 40"},
    {"MinusThirty", -30.0, "-30"},
    // A digit always stands before the decimal point.
    {"Half", 0.5, " 0.5"},
    {"MinusHalf", -0.5, "-0.5"},
    {"TwoAndAHalf", 2.5, " 2.5"},
    {"OneTenThousandth", 0.0001, " 0.0001"},
    {"SmallWithManyDigits", 0.000123456789012345678, " 0.000123456789012346"},
    // Fifteen significant digits, rounded to nearest, trailing zeros dropped.
    {"PointOnePlusPointTwo", 0.1 + 0.2, " 0.3"},
    {"OneThird", 1.0 / 3.0, " 0.333333333333333"},
    {"TwoThirds", 2.0 / 3.0, " 0.666666666666667"},
    {"MinusTwoThirds", -2.0 / 3.0, "-0.666666666666667"},
    {"ThreeDecimals", 123.456, " 123.456"},
    {"SevenIntegerDigits", 1234567.891, " 1234567.891"},
    {"FifteenIntegerDigits", 123456789012345.0, " 123456789012345"},
    {"JustBelowOneE15", 999999999999999.4, " 999999999999999"},
    {"LargestWholeBelowOneE15", 999999999999999.0, " 999999999999999"},
    {"WholeAboveTwoToThe53", 9007199254740994.0, " 9.00719925474099E+15"},
    // A sixteenth digit of 5 in the shortest text: the value itself decides,
    // and a value exactly halfway rounds to an even last digit.
    {"HalfwayIntegerRoundsUpToEven", 123456789012345.5, " 123456789012346"},
    {"HalfwayIntegerRoundsDownToEven", 123456789012344.5, " 123456789012344"},
    {"ShortestOnHalfwayValueBelow", 2.000000000000005, " 2"},
    {"ShortestOnHalfwayValueAbove", 1.000000000000005, " 1.00000000000001"},
    // Exponent form from 1E15 up and below 1E-4, once rounded.
    {"RoundsUpToOneE15", 999999999999999.9, " 1E+15"},
    {"OneE15", 1e15, " 1E+15"},
    {"HalfwayE15RoundsDownToEven", 1000000000000005.0, " 1E+15"},
    {"HalfwayE15RoundsUpToEven", 1000000000000015.0, " 1.00000000000002E+15"},
    {"SixteenDigitsE15", 1234567890123456.0, " 1.23456789012346E+15"},
    {"OneE22", 1e22, " 1E+22"},
    {"OneAndAHalfE20", 1.5e20, " 1.5E+20"},
    {"MinusOneE17", -1e17, "-1E+17"},
    {"OneEMinus5", 1e-5, " 1E-05"},
    {"MinusTwoAndAHalfEMinus7", -2.5e-7, "-2.5E-07"},
    {"RoundsUpToOneTenThousandth", 9.99999999999999995e-5, " 0.0001"},
    {"SeventeenDigits", 0.30000000000000004, " 0.3"},
    {"LargestDouble", DBL_MAX, " 1.79769313486232E+308"},
    {"MinusLargestDouble", -DBL_MAX, "-1.79769313486232E+308"},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(),
     " 4.94065645841247E-324"},
    {"SmallestNormal", DBL_MIN, " 2.2250738585072E-308"},
    // Subnormals hold fewer digits than they print: rounded, not shortest.
    {"Subnormal", 1e-310, " 9.99999999999997E-311"},
    {"DeepSubnormal", 2.5e-320, " 2.49997216795671E-320"},
    // Never reached through the calculation, but spelled out all the same.
    {"Infinity", std::numeric_limits<double>::infinity(), " Inf"},
    {"MinusInfinity", -std::numeric_limits<double>::infinity(), "-Inf"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), " NaN"},
};

// The double a 64-bit pattern stands for: NaNs and infinities among them.
double double_from_bits(std::uint64_t bits) {
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

class MessageNumber : public ::testing::TestWithParam<TextCase> {};

TEST_P(MessageNumber, IsWrittenInTheMessagesForm) {
  EXPECT_EQ(sign_padded_text(GetParam().value).view(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SignPaddedText, MessageNumber,
                         ::testing::ValuesIn(kTexts), [](const auto& row) {
                           return std::string(row.param.name);
                         });

// Against an independent rounding: the C library's printf at a fixed
// precision of 15 digits, over doubles of every magnitude drawn from random
// bit patterns. Equal 15-digit decimals read as equal doubles, so reading both
// texts back compares the digits and the exponent at once.
TEST(SignPaddedText, RoundsEveryDoubleToFifteenDigits) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  const auto next = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  const auto read = [](std::string_view text) {
    return std::strtod(std::string(text).c_str(), nullptr);
  };
  for (int i = 0; i < 200000; ++i) {
    const double value = double_from_bits(next());
    if (!std::isfinite(value)) continue;
    std::array<char, 40> reference{};
    std::snprintf(reference.data(), reference.size(), "%.14e",
                  std::fabs(value));
    const NumberText text = sign_padded_text(value);
    const std::string_view shown = text.view().substr(1);
    ASSERT_EQ(read(shown), read(reference.data()))
        << shown << " for " << reference.data();
  }
}

// Against an independent writer, the C library's printf: "%.15G" rounds the
// value itself to 15 significant digits, drops trailing zeros and takes the
// exponent form below 1E-4 and from 1E15 on, as the message does; only the
// sign's padding is the message's own. Byte for byte, over doubles of every
// magnitude drawn from random bit patterns, and over integers and short
// decimals, whose shortest text is often 16 or 17 digits ending in 5.
TEST(SignPaddedText, WritesEveryDoubleAsPrintfDoes) {
  std::uint64_t state = 0xBB67AE8584CAA73BULL;
  const auto next = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  const auto check = [](double value) {
    std::array<char, 40> reference{};
    std::snprintf(reference.data(), reference.size(), "%c%.15G",
                  value < 0 ? '-' : ' ', std::fabs(value));
    ASSERT_EQ(sign_padded_text(value).view(), std::string(reference.data()))
        << std::hexfloat << value;
  };
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = next();
    const double value = double_from_bits(bits);
    if (std::isfinite(value) && value != 0.0) check(value);
    const double integer = static_cast<double>(bits >> (bits % 64));
    if (integer != 0.0) check(integer);
    const int decimals = static_cast<int>(bits % 20);
    check(static_cast<double>(bits >> 11) / std::pow(10.0, decimals));
  }
}

}  // namespace
}  // namespace seringue::runtime
