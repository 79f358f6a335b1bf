#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace seringue::runtime {
namespace {

// Columns: value, text expected in the result message.
struct TextCase {
  double value;
  const char* expected;
};

const TextCase kTexts[] = {
    // Sign padding.
    {0.0, " 0"},
    {-0.0, " 0"},
    {2.0, " 2"},
    {40.0, " 40"},
    {-30.0, "-30"},
    // A digit always stands before the decimal point.
    {0.5, " 0.5"},
    {-0.5, "-0.5"},
    {2.5, " 2.5"},
    {0.0001, " 0.0001"},
    {0.000123456789012345678, " 0.000123456789012346"},
    // Fifteen significant digits, rounded to nearest, trailing zeros dropped.
    {0.1 + 0.2, " 0.3"},
    {1.0 / 3.0, " 0.333333333333333"},
    {2.0 / 3.0, " 0.666666666666667"},
    {-2.0 / 3.0, "-0.666666666666667"},
    {123.456, " 123.456"},
    {1234567.891, " 1234567.891"},
    {123456789012345.0, " 123456789012345"},
    {999999999999999.4, " 999999999999999"},
    // Exponent form from 1E15 up and below 1E-4, once rounded.
    {999999999999999.9, " 1E+15"},
    {1e15, " 1E+15"},
    {1.5e20, " 1.5E+20"},
    {-1e17, "-1E+17"},
    {1e-5, " 1E-05"},
    {-2.5e-7, "-2.5E-07"},
    {9.99999999999999995e-5, " 0.0001"},
    {DBL_MAX, " 1.79769313486232E+308"},
    {-DBL_MAX, "-1.79769313486232E+308"},
    {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-324"},
    {DBL_MIN, " 2.2250738585072E-308"},
    // Subnormals hold fewer digits than they print: rounded, not shortest.
    {1e-310, " 9.99999999999997E-311"},
    {2.5e-320, " 2.49997216795671E-320"},
    // Never reached through the calculation, but spelled out all the same.
    {std::numeric_limits<double>::infinity(), " Inf"},
    {-std::numeric_limits<double>::infinity(), "-Inf"},
    {std::numeric_limits<double>::quiet_NaN(), " NaN"},
};

TEST(SignPaddedText, WritesTheMessagesNumberForm) {
  for (const TextCase& row : kTexts) {
    EXPECT_EQ(sign_padded_text(row.value).view(), row.expected)
        << "value " << row.value;
  }
}

// Against an independent rounding: std::to_chars at a fixed precision of 15
// digits, over doubles of every magnitude drawn from random bit patterns.
// Equal 15-digit decimals read as equal doubles, so reading both texts back
// compares the digits and the exponent at once.
TEST(SignPaddedText, RoundsEveryDoubleToFifteenDigits) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  const auto next = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  const auto read = [](std::string_view text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  for (int i = 0; i < 200000; ++i) {
    const double value = std::bit_cast<double>(next());
    if (!std::isfinite(value)) continue;
    std::array<char, 40> reference{};
    const auto written =
        std::to_chars(reference.data(), reference.data() + reference.size(),
                      std::fabs(value), std::chars_format::scientific, 14);
    const NumberText text = sign_padded_text(value);
    const std::string_view shown = text.view().substr(1);
    ASSERT_EQ(read(shown), read({reference.data(), written.ptr}))
        << shown << " for " << reference.data();
  }
}

}  // namespace
}  // namespace seringue::runtime
