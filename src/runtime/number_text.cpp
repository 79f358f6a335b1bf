#include "runtime/number_text.h"

// GCC 12 for 32-bit x86, at -O3, sees an out-of-bounds write in {fmt}'s
// integer formatting that no input reaches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <fmt/compile.h>
#pragma GCC diagnostic pop

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace seringue::runtime {
namespace {

constexpr int kSignificantDigits = 15;

// The significant digits and the decimal exponent of the leading one.
struct Decimal {
  std::array<char, 24> digits;
  int count = 0;
  int exponent = 0;
};

// Reads a number as {fmt} writes a positive double, in fixed ("0.0001",
// "12.5") or scientific ("1.5e+20", "9.99999999999997e-311") form, keeping the
// significant digits without leading or trailing zeros.
Decimal parse_chars(const char* first, const char* last) noexcept {
  Decimal decimal;
  int count = 0;
  int digits_before_point = -1;
  int leading_zeros = 0;
  int seen = 0;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p) {
    if (*p == '.') {
      digits_before_point = seen;
      continue;
    }
    ++seen;
    if (count == 0 && *p == '0') {
      ++leading_zeros;
      continue;
    }
    decimal.digits[static_cast<std::size_t>(count++)] = *p;
  }
  if (digits_before_point < 0) digits_before_point = seen;
  int exponent = 0;
  if (p != last) {
    ++p;  // 'e'
    const bool negative = *p == '-';
    for (++p; p != last; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  while (count > 1 &&
         decimal.digits[static_cast<std::size_t>(count - 1)] == '0') {
    --count;
  }
  decimal.count = count;
  decimal.exponent = digits_before_point - leading_zeros - 1 + exponent;
  return decimal;
}

// Rounds 16 or 17 digits to 15, half up, carrying into the exponent.
void round_to_significant_digits(Decimal& decimal) noexcept {
  const bool up = decimal.digits[kSignificantDigits] >= '5';
  decimal.count = kSignificantDigits;
  for (int i = kSignificantDigits - 1; up && i >= 0; --i) {
    char& digit = decimal.digits[static_cast<std::size_t>(i)];
    if (digit != '9') {
      ++digit;
      break;
    }
    digit = '0';
    if (i == 0) {
      digit = '1';
      ++decimal.exponent;
    }
  }
  while (decimal.count > 1 &&
         decimal.digits[static_cast<std::size_t>(decimal.count - 1)] == '0') {
    --decimal.count;
  }
}

// True when the digits past the fifteenth are exactly 5: the shortest text
// sits on a rounding midpoint and cannot tell on which side the value lies.
bool on_midpoint(const Decimal& decimal) noexcept {
  return decimal.count == kSignificantDigits + 1 &&
         decimal.digits[kSignificantDigits] == '5';
}

// The shortest text that reads back as a normal double has at most 17
// digits, and no 15-digit rounding midpoint lies between it and the value
// (such a midpoint would be a shorter, or closer, text that reads back too),
// so rounding the shortest text gives the value's own rounding, unless the
// text is that midpoint. Subnormals, whose precision is lower, and midpoints
// take the slower rounding at a fixed precision.
Decimal to_decimal(double magnitude, const char* shortest,
                   const char* shortest_end) noexcept {
  Decimal decimal = parse_chars(shortest, shortest_end);
  if (magnitude < DBL_MIN || on_midpoint(decimal)) {
    std::array<char, 40> buffer;
    const char* const rounded =
        fmt::format_to(buffer.data(), FMT_COMPILE("{:.{}e}"), magnitude,
                       kSignificantDigits - 1);
    decimal = parse_chars(buffer.data(), rounded);
  } else if (decimal.count > kSignificantDigits) {
    round_to_significant_digits(decimal);
  }
  return decimal;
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

// Most other result numbers (12.5, 0.5) come out of {fmt} already in their
// final form: plain notation, no trailing zeros, a digit before the point.
// That holds whenever the shortest form has no exponent and at most 15
// digits.
bool is_final_plain(const char* first, const char* last) noexcept {
  int digits = 0;
  bool leading = true;
  for (const char* p = first; p != last; ++p) {
    if (*p == 'e') return false;
    if (*p == '.') continue;
    leading = leading && *p == '0';
    if (!leading) ++digits;
  }
  return digits <= kSignificantDigits;
}

// Whole numbers below 1E15, the commonest results (2, 40, 500), are exact in
// a double and shown as their digits, which integer formatting writes faster
// than any shortest-form search.
bool is_small_whole(double magnitude) noexcept {
  return magnitude < 1e15 && std::trunc(magnitude) == magnitude;
}

// Writes the shortest form in place, and keeps it where it is final;
// otherwise reads its digits back and writes the rounded form over it.
void append_magnitude(NumberText& text, double magnitude) noexcept {
  char* const first = text.end();
  if (is_small_whole(magnitude)) {
    text.grow_to(fmt::format_to(first, FMT_COMPILE("{}"),
                                static_cast<std::uint64_t>(magnitude)));
    return;
  }
  char* const shortest = fmt::format_to(first, FMT_COMPILE("{}"), magnitude);
  if (is_final_plain(first, shortest)) {
    text.grow_to(shortest);
    return;
  }
  const Decimal decimal = to_decimal(magnitude, first, shortest);
  if (decimal.exponent >= -4 && decimal.exponent < 15) {
    append_plain(text, decimal);
  } else {
    append_exponential(text, decimal);
  }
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
    append_magnitude(text, std::fabs(value));
  }
  return text;
}

}  // namespace seringue::runtime
