#include "calc/error_report.h"

#include <array>
#include <charconv>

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

bool is_blank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const runtime::CodePoint c = runtime::decode_utf8(text, at);
    if (!runtime::is_number_blank(c.value)) return false;
    at += c.length;
  }
  return true;
}

// The text as typed, cut after kQuotedCharacters characters (never inside
// one).
std::string quoted(std::string_view text) {
  std::size_t characters = 0;
  std::size_t cut = 0;
  while (cut < text.size() && characters < kQuotedCharacters) {
    ++cut;
    while (cut < text.size() &&
           (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
      ++cut;
    }
    ++characters;
  }
  std::string out(kOpenQuote);
  out += text.substr(0, cut);
  if (cut < text.size()) out += "…";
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

std::string arithmetic_sentence(const ArithmeticFailure& failure) {
  switch (failure.quantity) {
    case Quantity::FlowRate:
      return "Le débit n'a pas pu être calculé.";
    case Quantity::DiluentVolume:
      return "Le volume de dilution n'a pas pu être calculé.";
  }
  return {};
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
