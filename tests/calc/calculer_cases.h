// The rows of calculer_cases.json, the Calculer case table the web page's
// tests read too, as calculer_cases_table.py writes them at build time: what
// each row types, the box each browser language gives, and what the
// calculation gives under the language the row names.
#pragma once

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "../runtime/separator_sets.h"
#include "calc/calculer.h"

namespace seringue::calc::cases {

using namespace std::string_view_literals;
using runtime::ErrorKind;
using testing::kEnglish;
using testing::kFrench;

// The box "Calculer" opens: the result, or the error report.
enum class Box { Result, Report };

inline std::ostream& operator<<(std::ostream& out, Box box) {
  return out << (box == Box::Result ? "result" : "report");
}

struct Boxes {
  Box french;   // fr-FR: a decimal comma, a narrow no-break space grouping
  Box english;  // en-US: a decimal period, a comma grouping
};

struct ResultExpected {
  std::optional<std::string_view> title = std::nullopt;
  double dose;
  double flow_rate;
  double diluent_volume;
  std::optional<std::vector<std::string_view>> lines = std::nullopt;
};

struct ConversionExpected {
  Field field;
  std::string_view text;
};

struct RuleBroken {
  Impossibility impossibility;
  std::vector<std::pair<Field, std::string_view>> values;
};

struct ArithmeticExpected {
  Quantity quantity;
  Fault fault;
  std::vector<Field> fields_to_check;
};

// An error and its one cause.
struct ErrorExpected {
  ErrorKind kind;
  std::optional<ConversionExpected> conversion = std::nullopt;
  std::optional<std::vector<RuleBroken>> rules = std::nullopt;
  std::optional<ArithmeticExpected> arithmetic = std::nullopt;
};

struct Calculation {
  runtime::Separators separators;
  std::variant<ResultExpected, ErrorExpected> outcome;
};

struct CalculerCase {
  const char* name;
  FieldTexts texts;
  Boxes boxes;
  std::optional<Calculation> calculation = std::nullopt;
};

inline const CalculerCase kCalculerCases[] = {
#include "calculer_cases.inc"
};

// A row is shown by its name, not its bytes.
inline void PrintTo(const CalculerCase& row, std::ostream* out) {
  *out << row.name;
}

// The row of that name; a test that names a row the table lacks stops.
inline const CalculerCase& case_named(std::string_view name) {
  for (const CalculerCase& row : kCalculerCases) {
    if (row.name == name) return row;
  }
  throw std::out_of_range("no Calculer case " + std::string(name));
}

}  // namespace seringue::calc::cases
