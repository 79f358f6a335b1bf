#include "runtime/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace seringue::runtime {
namespace {

constexpr int kSignificantDigits = 15;

// The significant digits and the decimal exponent of the leading one.
struct Decimal {
  std::array<char, kSignificantDigits + 2> digits{};
  int count = 0;
  int exponent = 0;
};

// Reads "d.dddde±XX" as std::to_chars writes it in scientific form, dropping
// trailing zeros of the mantissa.
Decimal parse_scientific(const char* first, const char* last) noexcept {
  Decimal decimal;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p) {
    if (*p != '.')
      decimal.digits[static_cast<std::size_t>(decimal.count++)] = *p;
  }
  while (decimal.count > 1 &&
         decimal.digits[static_cast<std::size_t>(decimal.count - 1)] == '0') {
    --decimal.count;
  }
  ++p;  // 'e'
  const bool negative = *p == '-';
  ++p;  // sign
  int exponent = 0;
  for (; p != last; ++p) exponent = exponent * 10 + (*p - '0');
  decimal.exponent = negative ? -exponent : exponent;
  return decimal;
}

// For a normal double, the shortest text that reads back as the value is also
// its correct rounding to 15 digits whenever it has no more than 15: any
// decimal of 15 significant digits survives a trip through a normal double.
// Only longer ones, and subnormals, whose precision is lower, need the slower
// rounding at a fixed precision.
Decimal to_decimal(double magnitude) noexcept {
  std::array<char, 40> buffer{};
  char* const first = buffer.data();
  char* const last = buffer.data() + buffer.size();
  auto written =
      std::to_chars(first, last, magnitude, std::chars_format::scientific);
  Decimal decimal = parse_scientific(first, written.ptr);
  if (decimal.count <= kSignificantDigits && magnitude >= DBL_MIN)
    return decimal;
  written = std::to_chars(first, last, magnitude, std::chars_format::scientific,
                          kSignificantDigits - 1);
  return parse_scientific(first, written.ptr);
}

char digit_at(const Decimal& decimal, int index) noexcept {
  return index < decimal.count ? decimal.digits[static_cast<std::size_t>(index)]
                               : '0';
}

void append_plain(NumberText& text, const Decimal& decimal) noexcept {
  if (decimal.exponent < 0) {
    text.append("0.");
    for (int i = -1; i > decimal.exponent; --i) text.append('0');
    for (int i = 0; i < decimal.count; ++i) text.append(digit_at(decimal, i));
    return;
  }
  for (int i = 0; i <= decimal.exponent; ++i) text.append(digit_at(decimal, i));
  if (decimal.count > decimal.exponent + 1) {
    text.append('.');
    for (int i = decimal.exponent + 1; i < decimal.count; ++i) {
      text.append(digit_at(decimal, i));
    }
  }
}

void append_exponential(NumberText& text, const Decimal& decimal) noexcept {
  text.append(digit_at(decimal, 0));
  if (decimal.count > 1) {
    text.append('.');
    for (int i = 1; i < decimal.count; ++i) text.append(digit_at(decimal, i));
  }
  text.append(decimal.exponent < 0 ? "E-" : "E+");
  const int exponent = std::abs(decimal.exponent);
  if (exponent >= 100) text.append(static_cast<char>('0' + exponent / 100));
  text.append(static_cast<char>('0' + exponent / 10 % 10));
  text.append(static_cast<char>('0' + exponent % 10));
}

}  // namespace

NumberText sign_padded_text(double value) noexcept {
  NumberText text;
  const bool negative =
      std::signbit(value) && value != 0.0 && !std::isnan(value);
  text.append(negative ? '-' : ' ');
  if (std::isnan(value)) {
    text.append("NaN");
  } else if (std::isinf(value)) {
    text.append("Inf");
  } else if (value == 0.0) {
    text.append('0');
  } else {
    const Decimal decimal = to_decimal(std::fabs(value));
    if (decimal.exponent >= -4 && decimal.exponent < 15) {
      append_plain(text, decimal);
    } else {
      append_exponential(text, decimal);
    }
  }
  return text;
}

}  // namespace seringue::runtime
