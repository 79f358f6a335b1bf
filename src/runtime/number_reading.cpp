#include "runtime/number_reading.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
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

bool is_digit_byte(char c) noexcept { return c >= '0' && c <= '9'; }

bool is_ascii_blank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where a number's parts lie in its text, once the scanner has found its
// form good.
struct NumberParts {
  bool negative = false;
  // Grouping separators stand between the integer part's digits.
  bool grouped = false;
  std::string_view integer;
  std::string_view fraction;
  bool negative_exponent = false;
  std::string_view exponent;  // its digits alone; empty without an exponent
  // From the minus sign, if any, to the last digit; a plus sign left out.
  std::string_view number;
};

// Walks the text once. Digits, signs and the exponent's letter are ASCII, so
// runs of them are taken a byte at a time; a code point is decoded only
// where a blank or a separator may stand.
class Scanner {
 public:
  Scanner(std::string_view text, Separators separators,
          GroupingClass grouping_class) noexcept
      : text_(text), separators_(separators), grouping_class_(grouping_class) {}

  std::optional<NumberParts> scan() noexcept {
    NumberParts parts;
    skip_blanks();
    const std::size_t number_start = scan_sign(parts);
    parts.integer = scan_integer_part(parts.grouped);
    if (current().value == separators_.decimal) {
      position_ += current().length;
      parts.fraction = digit_run();
    }
    if (parts.integer.empty() && parts.fraction.empty()) return std::nullopt;
    if (byte_is('e') || byte_is('E')) {
      ++position_;
      if (!scan_exponent(parts)) return std::nullopt;
    }
    parts.number = text_.substr(number_start, position_ - number_start);
    skip_blanks();
    if (position_ != text_.size()) return std::nullopt;
    return parts;
  }

 private:
  CodePoint current() const noexcept { return decode_utf8(text_, position_); }

  bool byte_is(char c) const noexcept {
    return position_ < text_.size() && text_[position_] == c;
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
    for (CodePoint c = current(); is_number_blank(c.value); c = current()) {
      position_ += c.length;
    }
  }

  // Where the number's text starts: at its minus sign, or past its plus
  // sign, which fast_float does not take.
  std::size_t scan_sign(NumberParts& parts) noexcept {
    if (byte_is('+')) return ++position_;
    const std::size_t start = position_;
    if (byte_is('-')) {
      parts.negative = true;
      ++position_;
    }
    return start;
  }

  std::string_view digit_run() noexcept {
    const std::size_t start = position_;
    while (position_ < text_.size() && is_digit_byte(text_[position_])) {
      ++position_;
    }
    return text_.substr(start, position_ - start);
  }

  // A grouping separator counts only when exactly three digits follow it; a
  // separator anywhere else ends the integer part and, being neither a digit
  // nor the decimal separator, makes the text no number. No byte of a
  // character other than a digit is an ASCII digit, so bytes tell.
  bool group_follows(const CodePoint& separator) const noexcept {
    const std::size_t at = position_ + separator.length;
    if (text_.size() - at < 3) return false;
    for (std::size_t i = at; i < at + 3; ++i) {
      if (!is_digit_byte(text_[i])) return false;
    }
    return at + 3 == text_.size() || !is_digit_byte(text_[at + 3]);
  }

  // Grouping is taken only after a first group of one to three digits that
  // does not start with 0: no grouped number starts with a zero group, and
  // "0,125" under an English locale is a decimal typed with the wrong
  // separator, never 125.
  std::string_view scan_integer_part(bool& grouped) noexcept {
    const std::size_t start = position_;
    const std::string_view first_group = digit_run();
    if (first_group.empty() || first_group.size() > 3 ||
        first_group.front() == '0') {
      return first_group;
    }
    for (CodePoint c = current();
         is_grouping(c.value) && c.value != separators_.decimal &&
         group_follows(c);
         c = current()) {
      position_ += c.length + 3;
      grouped = true;
    }
    return text_.substr(start, position_ - start);
  }

  bool scan_exponent(NumberParts& parts) noexcept {
    if (byte_is('+') || byte_is('-')) {
      parts.negative_exponent = byte_is('-');
      ++position_;
    }
    parts.exponent = digit_run();
    return !parts.exponent.empty();
  }

  std::string_view text_;
  Separators separators_;
  GroupingClass grouping_class_;
  std::size_t position_ = 0;
};

// Writes the number in the one form fast_float reads, which no locale
// changes, [-]digits[.digits][e[-]digits], from `out` on; returns its end.
// It is never longer than the number's text and a zero before a bare
// fraction.
char* write_normalised(const NumberParts& parts, char* out) noexcept {
  const auto copy = [&out](std::string_view digits) {
    for (const char c : digits) {
      if (is_digit_byte(c)) *out++ = c;
    }
  };
  if (parts.negative) *out++ = '-';
  if (parts.integer.empty()) *out++ = '0';
  copy(parts.integer);
  if (!parts.fraction.empty()) {
    *out++ = '.';
    copy(parts.fraction);
  }
  if (!parts.exponent.empty()) {
    *out++ = 'e';
    if (parts.negative_exponent) *out++ = '-';
    copy(parts.exponent);
  }
  return out;
}

std::size_t normalised_capacity(const NumberParts& parts) noexcept {
  return parts.number.size() + 1;
}

std::string normalised(const NumberParts& parts) {
  std::string text(normalised_capacity(parts), '\0');
  text.resize(static_cast<std::size_t>(write_normalised(parts, text.data()) -
                                       text.data()));
  return text;
}

// What keeps a number's text in fast_float's form, with `decimal_point`,
// from being a reading, if anything; `value` is its value otherwise. Values
// and errors come back apart, so that no reading is put together piece by
// piece in memory and copied whole, which the processor makes wait for
// every piece.
std::optional<ErrorKind> conversion_error(std::string_view number,
                                          char decimal_point,
                                          double& value) noexcept {
  const char* const end = number.data() + number.size();
  const auto [stop, status] = fast_float::from_chars_advanced(
      number.data(), end, value,
      fast_float::parse_options(fast_float::chars_format::general,
                                decimal_point));
  if (status != std::errc{} || stop != end) return ErrorKind::TypeMismatch;
  // Rounded exactly, a number beyond the largest double comes back infinite
  // and one too close to zero as a zero of its sign, neither flagged.
  if (std::isinf(value)) return ErrorKind::Overflow;
  return std::nullopt;
}

// A decimal separator that fast_float can be told of: one byte, and none of
// the characters its form gives another meaning.
bool fast_float_takes_as_decimal_point(char32_t decimal) noexcept {
  return decimal < 0x80 && !is_digit(decimal) && decimal != U'e' &&
         decimal != U'E' && decimal != U'+' && decimal != U'-';
}

// The text of any field is read where it lies, or else written out on the
// stack; only a long grouped one takes a buffer from the heap.
constexpr std::size_t kOnStack = 64;

std::optional<ErrorKind> conversion_error(const NumberParts& parts,
                                          char32_t decimal,
                                          double& value) noexcept {
  if (!parts.grouped && fast_float_takes_as_decimal_point(decimal)) {
    return conversion_error(parts.number, static_cast<char>(decimal), value);
  }
  if (normalised_capacity(parts) > kOnStack) {
    return conversion_error(normalised(parts), '.', value);
  }
  std::array<char, kOnStack> text;
  const char* const end = write_normalised(parts, text.data());
  return conversion_error(
      {text.data(), static_cast<std::size_t>(end - text.data())}, '.', value);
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
  const std::optional<NumberParts> parts =
      Scanner(text, separators, grouping_class).scan();
  if (!parts) return std::nullopt;
  const std::string number = normalised(*parts);
  double value = 0.0;
  if (conversion_error(number, '.', value)) return std::nullopt;
  return in_user_form(number, user_decimal);
}

// The comma and the period, each the other's grouping separator in the
// convention that takes it as decimal.
constexpr char32_t kConventionSeparators[] = {U'.', U','};

char32_t other_convention_separator(char32_t c) noexcept {
  return c == U'.' ? U',' : U'.';
}

// A text of ASCII blanks around a sign and what fast_float reads with the
// user's decimal separator, as most fields are typed, is read by fast_float
// alone. Its form is then the scanner's with no grouping, so both read it
// alike; anything else, a grouped number, a non-ASCII blank, a text that is
// no number, is told apart by a reading that stops short, and goes to the
// scanner, whose rules decide. Returns whether the text was read so, with
// `value` and `error` as it read.
bool read_plainly(std::string_view text, char decimal_point, double& value,
                  std::optional<ErrorKind>& error) noexcept {
  std::string_view number = text;
  while (!number.empty() && is_ascii_blank(number.front())) {
    number.remove_prefix(1);
  }
  while (!number.empty() && is_ascii_blank(number.back())) {
    number.remove_suffix(1);
  }
  const bool plus = !number.empty() && number.front() == '+';
  if (plus) number.remove_prefix(1);
  const std::size_t sign = !plus && !number.empty() && number.front() == '-';
  // fast_float would take a sign after the plus sign, and "inf" or "nan".
  if (number.size() <= sign ||
      !(is_digit_byte(number[sign]) || number[sign] == decimal_point)) {
    return false;
  }
  error = conversion_error(number, decimal_point, value);
  return error != ErrorKind::TypeMismatch;
}

}  // namespace

NumberReading read_locale_number(std::string_view text,
                                 Separators separators) noexcept {
  double value = 0.0;
  std::optional<ErrorKind> error;
  const bool plain =
      fast_float_takes_as_decimal_point(separators.decimal) &&
      read_plainly(text, static_cast<char>(separators.decimal), value, error);
  if (!plain) {
    const std::optional<NumberParts> parts =
        Scanner(text, separators, user_grouping_class(separators.grouping))
            .scan();
    if (!parts) return {0.0, ErrorKind::TypeMismatch};
    error = conversion_error(*parts, separators.decimal, value);
  }
  if (error) return {0.0, error};
  return {value, std::nullopt};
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
