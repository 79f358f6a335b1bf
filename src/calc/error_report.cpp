#include "calc/error_report.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "calc/program_name.h"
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
std::string visible(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t characters = 0;
       at < text.size() && characters < kQuotedCharacters; ++characters) {
    const runtime::CodePoint c = runtime::decode_utf8(text, at);
    append_visible(out, c);
    at += c.length;
  }
  if (at < text.size()) out += "…";
  return out;
}

std::string quoted(std::string_view text) {
  return std::string(kOpenQuote) + visible(text) + std::string(kCloseQuote);
}

std::string quoted_character(char32_t c) {
  std::string text(kOpenQuote);
  runtime::append_utf8(text, c);
  text += kCloseQuote;
  return text;
}

// What a '.' or ',' that is not the locale's decimal separator would have
// meant. With two readings both are written out: "1.000" under French is
// 1000 or 1, and pointing to the decimal separator alone would turn the
// nurse's thousand into one.
std::string other_convention_hint(std::string_view text,
                                  Separators separators) {
  const runtime::OtherReadings readings =
      runtime::other_readings(text, separators);
  // A reading too long to be a dose would only flood the box.
  for (const auto* reading : {&readings.grouped, &readings.decimal}) {
    if (*reading && (*reading)->size() > kQuotedCharacters) return {};
  }
  std::string hint;
  if (readings.grouped && readings.decimal) {
    hint += " ";
    hint += quoted_character(readings.separator);
    hint += " se lit de deux façons : écrivez ";
    hint += *readings.grouped;
    hint += " s'il groupe des milliers, ou ";
    hint += *readings.decimal;
    hint += " s'il marque la décimale.";
  } else if (readings.grouped) {
    hint += " Les chiffres ne se groupent pas par ";
    hint += quoted_character(readings.separator);
    hint += " : écrivez ";
    hint += *readings.grouped;
    hint += ".";
  } else if (readings.decimal) {
    hint += " Le séparateur décimal attendu est ";
    hint += quoted_character(separators.decimal);
    hint += " : écrivez ";
    hint += *readings.decimal;
    hint += ".";
  }
  return hint;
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
    sentence += other_convention_hint(failure.text, separators);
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

// The text without the blanks and line breaks a value copied from a cell
// brings around it.
std::string_view without_surrounding_blanks(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const runtime::CodePoint c = runtime::decode_utf8(text, begin);
    if (!runtime::is_number_blank(c.value)) break;
    begin += c.length;
  }
  std::size_t end = begin;
  for (std::size_t at = begin; at < text.size();) {
    const runtime::CodePoint c = runtime::decode_utf8(text, at);
    at += c.length;
    if (!runtime::is_number_blank(c.value)) end = at;
  }
  return text.substr(begin, end - begin);
}

// A value as typed, with its unit: "-500 mg".
std::string typed_quantity(const ImpossibleValues& rule, Field field) {
  for (const TypedValue& value : rule.values) {
    if (value.field == field) {
      return visible(without_surrounding_blanks(value.text)) + " " +
             std::string(field_unit(field));
    }
  }
  return {};
}

std::string impossibility_sentence(const ImpossibleValues& rule) {
  switch (rule.impossibility) {
    case Impossibility::NegativeValue: {
      std::string quantities;
      for (const TypedValue& value : rule.values) {
        if (!quantities.empty()) quantities += ", ";
        quantities += typed_quantity(rule, value.field);
      }
      return rule.values.size() == 1
                 ? "Une quantité ne peut pas être négative (" + quantities +
                       ")."
                 : "Les quantités ne peuvent pas être négatives (" +
                       quantities + ").";
    }
    case Impossibility::NoSyringeVolume:
      return "La seringue ne peut pas avoir un volume nul (" +
             typed_quantity(rule, Field::SyringeVolume) + ").";
    case Impossibility::AmpoulesDoNotFit:
      return "Les ampoules (" + typed_quantity(rule, Field::AmpouleVolume) +
             ") ne tiennent pas dans la seringue (" +
             typed_quantity(rule, Field::SyringeVolume) + ").";
    case Impossibility::NoHourlyDose:
      return "Une posologie horaire nulle (" +
             typed_quantity(rule, Field::HourlyDose) +
             ") arrêterait le pousse-seringue : ce n'est pas une perfusion.";
    case Impossibility::RateUnderflow:
      return "Le débit, trop petit, s'arrondit à 0 ml/h (" +
             typed_quantity(rule, Field::HourlyDose) + " d'une ampoule de " +
             typed_quantity(rule, Field::Dose) + ").";
  }
  return {};
}

std::string impossible_infusion_text(const ImpossibleInfusion& infusion) {
  std::string text = "Aucune seringue ne peut être préparée avec ces valeurs :";
  text += kLineBreak;
  for (const ImpossibleValues& rule : infusion.rules) {
    std::vector<Field> fields;
    for (const TypedValue& value : rule.values) fields.push_back(value.field);
    text += kLineBreak;
    text += impossibility_sentence(rule);
    text += kLineBreak;
    text += fields_to_check_sentence(fields);
  }
  return text;
}

std::string error_number_text(ErrorKind kind) {
  std::array<char, 8> digits{};
  const auto written =
      std::to_chars(digits.data(), digits.data() + digits.size(),
                    runtime::error_number(kind));
  return std::string(digits.data(), written.ptr);
}

std::string runtime_error_text(const CalcError& error, Separators separators) {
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
  return text;
}

Field first_field_named(const CalcError& error) {
  if (const auto* conversion = std::get_if<ConversionFailure>(&error.cause)) {
    return conversion->field;
  }
  if (const auto* arithmetic = std::get_if<ArithmeticFailure>(&error.cause)) {
    return arithmetic->fields_to_check.front();
  }
  return std::get<ImpossibleInfusion>(error.cause)
      .rules.front()
      .values.front()
      .field;
}

}  // namespace

ErrorReport error_report(const CalcError& error, Separators separators) {
  const auto* impossible = std::get_if<ImpossibleInfusion>(&error.cause);
  return {std::string(kProgramName),
          impossible ? impossible_infusion_text(*impossible)
                     : runtime_error_text(error, separators),
          first_field_named(error)};
}

}  // namespace seringue::calc
