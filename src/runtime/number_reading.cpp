#include "runtime/number_reading.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "runtime/utf8.h"

namespace seringue::runtime {
namespace {

bool is_space_like(char32_t c) noexcept {
  return c == U' ' || c == U'\u00A0' || c == U'\u202F';
}

// Swiss locales group with a right single quotation mark, which keyboards
// give as the plain apostrophe or, on some layouts, as the modifier letter.
bool is_apostrophe_like(char32_t c) noexcept {
  return c == U'\'' || c == U'\u2019' || c == U'\u02BC';
}

// Which characters group digits. A comma or a period is somebody's decimal
// separator, so a number read under the user's separators is grouped only
// by blanks or apostrophes; Exact serves the report alone, to tell what a
// text typed in the other convention would have meant.
enum class GroupingClass { None, SpaceLike, ApostropheLike, Exact };

GroupingClass user_grouping_class(char32_t grouping) noexcept {
  if (is_space_like(grouping)) return GroupingClass::SpaceLike;
  if (is_apostrophe_like(grouping)) return GroupingClass::ApostropheLike;
  return GroupingClass::None;
}

bool is_digit(char32_t c) noexcept { return c >= U'0' && c <= U'9'; }

// Walks the text once, writing the number in the one form fast_float reads,
// which no locale changes: [-]digits[.digits][e[-]digits].
class Scanner {
 public:
  Scanner(std::string_view text, Separators separators,
          GroupingClass grouping_class)
      : text_(text),
        separators_(separators),
        grouping_class_(grouping_class),
        current_(decode_utf8(text, 0)) {
    normalised_.reserve(text.size() + 2);
  }

  bool scan() {
    skip_blanks();
    scan_sign();
    const std::size_t integer_digits = scan_integer_part();
    if (integer_digits == 0) normalised_.push_back('0');
    std::size_t fraction_digits = 0;
    if (current() == separators_.decimal) {
      advance();
      fraction_digits = scan_fraction();
    }
    if (integer_digits + fraction_digits == 0) return false;
    if (current() == U'e' || current() == U'E') {
      advance();
      if (!scan_exponent()) return false;
    }
    skip_blanks();
    return current() == kEndOfText;
  }

  [[nodiscard]] const std::string& normalised() const { return normalised_; }

 private:
  char32_t current() const noexcept { return current_.value; }

  void advance() noexcept {
    position_ += current_.length;
    current_ = decode_utf8(text_, position_);
  }

  bool is_grouping(char32_t c) const noexcept {
    switch (grouping_class_) {
      case GroupingClass::SpaceLike:
        return is_space_like(c);
      case GroupingClass::ApostropheLike:
        return is_apostrophe_like(c);
      case GroupingClass::Exact:
        return c == separators_.grouping;
      case GroupingClass::None:
        break;
    }
    return false;
  }

  void skip_blanks() noexcept {
    while (is_number_blank(current())) advance();
  }

  void scan_sign() {
    if (current() == U'+' || current() == U'-') {
      if (current() == U'-') normalised_.push_back('-');
      advance();
    }
  }

  void take_digit() {
    normalised_.push_back(static_cast<char>(current()));
    advance();
  }

  // A grouping separator counts only when exactly three digits follow it; a
  // separator anywhere else ends the integer part and, being neither a digit
  // nor the decimal separator, makes the text no number.
  bool group_follows() const noexcept {
    std::size_t at = position_ + current_.length;
    for (int i = 0; i < 3; ++i) {
      const CodePoint c = decode_utf8(text_, at);
      if (!is_digit(c.value)) return false;
      at += c.length;
    }
    return !is_digit(decode_utf8(text_, at).value);
  }

  // Grouping is taken only after a first group of one to three digits that
  // does not start with 0: no grouped number starts with a zero group, and
  // "0,125" under an English locale is a decimal typed with the wrong
  // separator, never 125.
  std::size_t scan_integer_part() {
    const bool leading_zero = current() == U'0';
    std::size_t digits = 0;
    while (is_digit(current())) {
      take_digit();
      ++digits;
    }
    if (digits == 0 || digits > 3 || leading_zero) return digits;
    while (is_grouping(current()) && current() != separators_.decimal &&
           group_follows()) {
      advance();
      for (int i = 0; i < 3; ++i) take_digit();
      digits += 3;
    }
    return digits;
  }

  std::size_t scan_fraction() {
    std::size_t digits = 0;
    normalised_.push_back('.');
    while (is_digit(current())) {
      take_digit();
      ++digits;
    }
    if (digits == 0) normalised_.pop_back();
    return digits;
  }

  bool scan_exponent() {
    normalised_.push_back('e');
    if (current() == U'+' || current() == U'-') {
      if (current() == U'-') normalised_.push_back('-');
      advance();
    }
    if (!is_digit(current())) return false;
    while (is_digit(current())) take_digit();
    return true;
  }

  std::string_view text_;
  Separators separators_;
  GroupingClass grouping_class_;
  std::size_t position_ = 0;
  CodePoint current_;
  std::string normalised_;
};

// The text's value, once the scanner has written it in fast_float's form.
NumberReading converted(const std::string& normalised) noexcept {
  double value = 0.0;
  const auto [end, status] = fast_float::from_chars(
      normalised.data(), normalised.data() + normalised.size(), value);
  if (status != std::errc{} || end != normalised.data() + normalised.size()) {
    return {0.0, ErrorKind::TypeMismatch};
  }
  // Rounded exactly, a number beyond the largest double comes back infinite
  // and one too close to zero as a zero of its sign, neither flagged.
  if (std::isinf(value)) return {0.0, ErrorKind::Overflow};
  return {value, std::nullopt};
}

// The scanner's form ("-2.500e3") as the user writes it ("-2,5E3"): the
// fraction's trailing zeros go, since "2.500" is what a reader of the other
// convention takes for two thousand five hundred.
std::string in_user_form(std::string_view normalised, char32_t decimal) {
  const std::size_t exponent =
      std::min(normalised.find('e'), normalised.size());
  std::string_view mantissa = normalised.substr(0, exponent);
  if (mantissa.find('.') != std::string_view::npos) {
    while (mantissa.back() == '0') mantissa.remove_suffix(1);
    if (mantissa.back() == '.') mantissa.remove_suffix(1);
  }
  std::string text;
  for (const char c : mantissa) {
    if (c == '.') {
      append_utf8(text, decimal);
    } else {
      text.push_back(c);
    }
  }
  if (exponent < normalised.size()) {
    text.push_back('E');
    text.append(normalised.substr(exponent + 1));
  }
  return text;
}

// The text read under `separators` and `grouping_class`, in the user's form
// with her decimal separator; empty when it does not read so.
std::optional<std::string> reading_in_user_form(std::string_view text,
                                                Separators separators,
                                                GroupingClass grouping_class,
                                                char32_t user_decimal) {
  Scanner scanner(text, separators, grouping_class);
  if (!scanner.scan() || !converted(scanner.normalised()).ok()) {
    return std::nullopt;
  }
  return in_user_form(scanner.normalised(), user_decimal);
}

// The comma and the period, each the other's grouping separator in the
// convention that takes it as decimal.
constexpr char32_t kConventionSeparators[] = {U'.', U','};

char32_t other_convention_separator(char32_t c) noexcept {
  return c == U'.' ? U',' : U'.';
}

}  // namespace

NumberReading read_locale_number(std::string_view text,
                                 Separators separators) noexcept {
  Scanner scanner(text, separators, user_grouping_class(separators.grouping));
  if (!scanner.scan()) return {0.0, ErrorKind::TypeMismatch};
  return converted(scanner.normalised());
}

OtherReadings other_readings(std::string_view text, Separators separators) {
  for (const char32_t c : kConventionSeparators) {
    if (c == separators.decimal) continue;
    if (text.find(static_cast<char>(c)) == std::string_view::npos) continue;
    OtherReadings readings;
    readings.separator = c;
    readings.grouped =
        reading_in_user_form(text, {separators.decimal, c},
                             GroupingClass::Exact, separators.decimal);
    readings.decimal =
        reading_in_user_form(text, {c, other_convention_separator(c)},
                             GroupingClass::Exact, separators.decimal);
    if (readings.grouped || readings.decimal) return readings;
  }
  return {};
}

}  // namespace seringue::runtime
