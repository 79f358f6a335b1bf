// Every case of calculer_cases.json, the table the web page's tests read
// too: the box each browser language gives, and what the calculation gives
// under the language a row names.
#include "calc/calculer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "../runtime/separator_sets.h"
#include "calculer_cases.h"

namespace seringue::calc {
namespace {

using namespace cases;
using testing::kEnglish;
using testing::kFrench;

// Runs the whole calculation and keeps only whether it succeeded, so a row that expects no figures
// still has its box checked under both languages.
Box box_under(const FieldTexts& texts, runtime::Separators separators) {
  return calculer(texts, separators).ok() ? Box::Result : Box::Report;
}

// The lines are views into `message`, which must outlive them. The last line is pushed after the
// loop, so "a\r\nb" gives "a" then "b", an empty message gives one empty line, and a break at the
// end adds an empty last line.
std::vector<std::string_view> lines_of(std::string_view message) {
  std::vector<std::string_view> lines;
  for (std::size_t end = message.find("\r\n"); end != std::string_view::npos;
       end = message.find("\r\n")) {
    lines.push_back(message.substr(0, end));
    message.remove_prefix(end + 2);
  }
  lines.push_back(message);
  return lines;
}

// A row may leave out the title and the lines, which are then not compared. The three figures are
// compared exactly, with no tolerance: a difference in the last bit fails the row.
void expect_outcome(const CalcOutcome& outcome,
                    const ResultExpected& expected) {
  ASSERT_TRUE(outcome.ok())
      << "stopped on error " << runtime::error_number(outcome.error->kind);
  if (expected.title) {
    EXPECT_EQ(kResultTitle, *expected.title);
  }
  EXPECT_EQ(outcome.result.dose, expected.dose);
  EXPECT_EQ(outcome.result.flow_rate, expected.flow_rate);
  EXPECT_EQ(outcome.result.diluent_volume, expected.diluent_volume);
  if (expected.lines) {
    EXPECT_EQ(lines_of(outcome.result.message), *expected.lines);
  }
}

// The cause is a variant, and `get_if` gives null when it holds another kind of failure. The
// ASSERT leaves the function before that null is read.
void expect_cause(const CalcError& error, const ConversionExpected& expected) {
  const auto* failure = std::get_if<ConversionFailure>(&error.cause);
  ASSERT_NE(failure, nullptr) << "not a conversion failure";
  EXPECT_EQ(failure->field, expected.field);
  EXPECT_EQ(failure->text, expected.text);
}

void expect_cause(const CalcError& error,
                  const std::vector<RuleBroken>& expected) {
  const auto* infusion = std::get_if<ImpossibleInfusion>(&error.cause);
  ASSERT_NE(infusion, nullptr) << "not an impossible infusion";
  // The sizes must match before the loop, which indexes `expected` by the position of each rule
  // found.
  ASSERT_EQ(infusion->rules.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ImpossibleValues& rule = infusion->rules[i];
    EXPECT_EQ(rule.impossibility, expected[i].impossibility) << "rule " << i;
    // Rebuilt as pairs to compare with the row's, in order: the same values listed in another
    // order fail.
    std::vector<std::pair<Field, std::string_view>> values;
    for (const TypedValue& value : rule.values) {
      values.emplace_back(value.field, value.text);
    }
    EXPECT_EQ(values, expected[i].values) << "rule " << i;
  }
}

void expect_cause(const CalcError& error, const ArithmeticExpected& expected) {
  const auto* failure = std::get_if<ArithmeticFailure>(&error.cause);
  ASSERT_NE(failure, nullptr) << "not an arithmetic failure";
  EXPECT_EQ(failure->quantity, expected.quantity);
  EXPECT_EQ(failure->fault, expected.fault);
  EXPECT_EQ(failure->fields_to_check, expected.fields_to_check);
}

// The error's kind is checked for each failing row, its cause only where the row gives one. The
// ASSERT comes first because `outcome.error` is read below it.
void expect_outcome(const CalcOutcome& outcome, const ErrorExpected& expected) {
  ASSERT_FALSE(outcome.ok()) << "gave a result:\n" << outcome.result.message;
  EXPECT_EQ(outcome.error->kind, expected.kind);
  if (expected.conversion) expect_cause(*outcome.error, *expected.conversion);
  if (expected.rules) expect_cause(*outcome.error, *expected.rules);
  if (expected.arithmetic) expect_cause(*outcome.error, *expected.arithmetic);
}

class CalculerCases : public ::testing::TestWithParam<CalculerCase> {};

TEST_P(CalculerCases, GiveTheirBoxesAndCalculation) {
  const CalculerCase& row = GetParam();
  EXPECT_EQ(box_under(row.texts, kFrench), row.boxes.french) << "under fr-FR";
  EXPECT_EQ(box_under(row.texts, kEnglish), row.boxes.english) << "under en-US";
  if (!row.calculation) return;
  const CalcOutcome outcome = calculer(row.texts, row.calculation->separators);
  // The generic lambda lets the type the row holds choose the `expect_outcome` overload: figures
  // or an error.
  std::visit([&](const auto& expected) { expect_outcome(outcome, expected); },
             row.calculation->outcome);
}

INSTANTIATE_TEST_SUITE_P(Calculer, CalculerCases,
                         ::testing::ValuesIn(kCalculerCases),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace seringue::calc
