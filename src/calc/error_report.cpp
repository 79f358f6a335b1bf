#include "calc/error_report.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "runtime/number_reading.h"
#include "runtime/utf8.h"

namespace seringue::calc {
namespace {

using runtime::ErrorKind;
using runtime::Separators;

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::size_t kQuotedCharacters = 40;
// French quotation marks hold their text with no-break spaces.
constexpr std::string_view kOpenQuote = "«\u00A0";
constexpr std::string_view kCloseQuote = "\u00A0»";

// "[U+202E]": how the report names a character it cannot show.
std::string code_point_name(char32_t c) {
  std::array<char, 8> digits{};
  const auto written =
      std::to_chars(digits.data(), digits.data() + digits.size(),
                    static_cast<std::uint32_t>(c), 16);
  std::string hex(digits.data(), written.ptr);
  for (char& digit : hex) {
    if (digit >= 'a' && digit <= 'f')
      digit = static_cast<char>(digit - 'a' + 'A');
  }
  if (hex.size() < 4) hex.insert(0, 4 - hex.size(), '0');
  return "[U+" + hex + "]";
}

bool is_blank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const runtime::CodePoint c = runtime::decode_utf8(text, at);
    if (!runtime::is_number_blank(c.value)) return false;
    at += c.length;
  }
  return true;
}

// A character of the typed text as the report shows it. Control and format
// characters would break the report's line, cut it short (a NUL ends the
// text for MessageBoxW) or turn it right to left (U+202E), and line and
// paragraph separators break it too: each is shown by a visible stand-in,
// the control pictures for C0 and DEL, its code point for the others, and
// U+FFFD for a byte that is not UTF-8.
void append_visible(std::string& out, const runtime::CodePoint& c) {
  if (c.value == runtime::kMalformed) {
    out += "\uFFFD";
  } else if (c.value < 0x20) {
    runtime::append_utf8(out, U'\u2400' + c.value);
  } else if (c.value == 0x7F) {
    out += "\u2421";
  } else if (runtime::is_control_or_format(c.value) || c.value == U'\u2028' ||
             c.value == U'\u2029') {
    out += code_point_name(c.value);
  } else {
    runtime::append_utf8(out, c.value);
  }
}

// The text as typed, on one line, cut after kQuotedCharacters characters.
std::string quoted(std::string_view text) {
  std::string out(kOpenQuote);
  std::size_t at = 0;
  for (std::size_t characters = 0;
       at < text.size() && characters < kQuotedCharacters; ++characters) {
    const runtime::CodePoint c = runtime::decode_utf8(text, at);
    append_visible(out, c);
    at += c.length;
  }
  if (at < text.size()) out += "…";
  out += kCloseQuote;
  return out;
}

// True when the text reads as a number once its '.' or ',' are replaced by the
// locale's decimal separator: the nurse used the other convention.
bool reads_with_locale_decimal(std::string_view text, Separators separators) {
  std::string decimal;
  runtime::append_utf8(decimal, separators.decimal);
  for (const char other : {'.', ','}) {
    if (static_cast<char32_t>(other) == separators.decimal) continue;
    if (text.find(other) == std::string_view::npos) continue;
    std::string mended;
    for (const char c : text) {
      if (c == other) {
        mended += decimal;
      } else {
        mended += c;
      }
    }
    if (runtime::read_locale_number(mended, separators).ok()) return true;
  }
  return false;
}

std::string conversion_sentence(ErrorKind kind,
                                const ConversionFailure& failure,
                                Separators separators) {
  std::string sentence(field_caption(failure.field));
  sentence += " : ";
  if (kind == ErrorKind::Overflow) {
    sentence += quoted(failure.text) + " est un nombre trop grand.";
  } else if (is_blank(failure.text)) {
    sentence += "le champ est vide.";
  } else {
    sentence += quoted(failure.text) + " n'est pas un nombre.";
    if (reads_with_locale_decimal(failure.text, separators)) {
      sentence += " Le séparateur décimal attendu est ";
      sentence += kOpenQuote;
      runtime::append_utf8(sentence, separators.decimal);
      sentence += kCloseQuote;
      sentence += ".";
    }
  }
  return sentence;
}

std::string_view quantity_sentence(Quantity quantity) {
  switch (quantity) {
    case Quantity::FlowRate:
      return "Le débit n'a pas pu être calculé";
    case Quantity::DiluentVolume:
      return "Le volume de dilution n'a pas pu être calculé";
  }
  return {};
}

std::string_view fault_sentence(Fault fault) {
  switch (fault) {
    case Fault::ZeroDose:
      return "le dosage de l'ampoule vaut 0.";
    case Fault::ZeroDoseAndHourlyDose:
      return "le dosage de l'ampoule et la posologie horaire valent 0.";
    case Fault::TooLarge:
      return "le résultat serait trop grand, une valeur est sans doute mal "
             "saisie.";
  }
  return {};
}

// "Vérifiez « A », « B » et « C »." by the captions the nurse sees.
std::string fields_to_check_sentence(const std::vector<Field>& fields) {
  std::string sentence = "Vérifiez ";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) sentence += i + 1 == fields.size() ? " et " : ", ";
    sentence += kOpenQuote;
    sentence += field_caption(fields[i]);
    sentence += kCloseQuote;
  }
  sentence += ".";
  return sentence;
}

std::string arithmetic_sentence(const ArithmeticFailure& failure) {
  std::string sentence(quantity_sentence(failure.quantity));
  sentence += " : ";
  sentence += fault_sentence(failure.fault);
  sentence += kLineBreak;
  sentence += fields_to_check_sentence(failure.fields_to_check);
  return sentence;
}

std::string error_number_text(ErrorKind kind) {
  std::array<char, 8> digits{};
  const auto written =
      std::to_chars(digits.data(), digits.data() + digits.size(),
                    runtime::error_number(kind));
  return std::string(digits.data(), written.ptr);
}

}  // namespace

ErrorReport error_report(const CalcError& error, Separators separators) {
  std::string text =
      "Erreur d'exécution '" + error_number_text(error.kind) + "' :";
  text += kLineBreak;
  text += kLineBreak;
  text += runtime::error_text(error.kind);
  text += kLineBreak;
  text += kLineBreak;
  if (const auto* conversion = std::get_if<ConversionFailure>(&error.cause)) {
    text += conversion_sentence(error.kind, *conversion, separators);
  } else {
    text += arithmetic_sentence(std::get<ArithmeticFailure>(error.cause));
  }
  return {std::string(kProgramName), text};
}

}  // namespace seringue::calc
