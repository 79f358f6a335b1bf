// The Calculer command: from the texts of the four fields to the result
// message, or to the error the calculation stopped on.
//
// In:  the four field texts as typed (UTF-8) and the user's separators.
// Out: a CalcResult (flow rate in ml/h, diluent volume in ml, the dose and
//      hourly dose as read, and the five-line message joined with CR LF, to
//      be shown under kResultTitle), or else a CalcError naming its kind and
//      what failed: the field whose text did not convert, or the quantity
//      whose arithmetic faulted, why, and the fields the nurse must check.
//
// The stages run in a fixed order, because the order of reading and checking
// decides which error a click reports when several fields are wrong:
//   1. S and V are read, S - V computed, checked;
//   2. V is read again, the total volume V + (S - V) computed, checked;
//   3. P and D are read, the flow rate (P / D) x total computed, checked;
//   4. S and V are read again and the diluent volume S - V computed, checked.
// Stages 1 and 4 are the same subtraction of the same values, so a fault of
// either is reported as the diluent volume's; stages 2 and 3 as the flow
// rate's.
// The formulas are kept as written, not simplified: the total volume is
// computed, not taken as S, so a fault or a rounding of S - V shows.
//
// Once the four stages have run without a fault, and before any result is
// given, the values are checked against what a syringe can be, in this
// order, and every rule that holds is reported, not only the first
// (InvalidArgument, with an ImpossibleInfusion):
//   a. a value below zero (-0 counts as 0);
//   b. a syringe volume S of 0;
//   c. S smaller than V: the ampoules do not fit in the syringe;
//   d. an hourly dose P of 0: a pump set to 0 ml/h is no infusion;
//   e. a flow rate of 0 although P is not 0: the rate underflowed
//      ("1E-300" mg/h of a "1E300" mg ampoule).
// V = 0 (a powder, whose diluent is the whole syringe) and S = V (nothing to
// add) are sound. So a result always has a flow rate above 0 and a diluent
// volume of 0 or more. What the stages report comes first: a dose of 0 stays
// a division by zero, and the start-up zeros stay 0 / 0.
// Throws only std::bad_alloc.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/fields.h"
#include "runtime/error_kind.h"
#include "runtime/separators.h"

namespace seringue::calc {

inline constexpr std::string_view kResultTitle = "Calcul de la PIV";

// The four fields' texts as typed, each named by the quantity it holds.
struct FieldTexts {
  std::string_view dose;            // txtDosage
  std::string_view ampoule_volume;  // txtVolume
  std::string_view hourly_dose;     // txtPoso
  std::string_view syringe_volume;  // txtVS
};

struct CalcResult {
  double flow_rate = 0.0;       // ml/h
  double diluent_volume = 0.0;  // ml
  double dose = 0.0;            // mg, as read from the dosage field
  double hourly_dose = 0.0;     // mg/h, as read from the hourly-dose field
  std::string message;          // five lines, CR LF between them
};

// The quantity a faulted arithmetic stage was computing.
enum class Quantity {
  FlowRate,
  DiluentVolume,
};

struct ConversionFailure {
  Field field;
  std::string text;  // as typed
};

// Why a stage could not give its quantity, in the nurse's terms.
enum class Fault {
  ZeroDose,               // an hourly dose divided by a dose of 0
  ZeroDoseAndHourlyDose,  // 0 / 0
  TooLarge,               // a result beyond what a double holds
};

struct ArithmeticFailure {
  Quantity quantity;
  Fault fault;
  std::vector<Field> fields_to_check;  // in the window's order, top down
};

// What makes computed values no syringe, in the order they are checked.
enum class Impossibility {
  NegativeValue,     // a field below zero
  NoSyringeVolume,   // S = 0
  AmpoulesDoNotFit,  // S < V
  NoHourlyDose,      // P = 0
  RateUnderflow,     // P / D x total rounds to 0 with P above 0
};

// A field's text as typed, for the report to quote.
struct TypedValue {
  Field field;
  std::string text;
};

struct ImpossibleValues {
  Impossibility impossibility;
  std::vector<TypedValue> values;  // the fields to check, top down
};

struct ImpossibleInfusion {
  std::vector<ImpossibleValues> rules;  // every rule that holds, in order
};

struct CalcError {
  runtime::ErrorKind kind;
  std::variant<ConversionFailure, ArithmeticFailure, ImpossibleInfusion> cause;
};

// The result, or the error the calculation stopped on, as a reading is.
struct CalcOutcome {
  CalcResult result;  // meaningful only without an error
  std::optional<CalcError> error;

  [[nodiscard]] bool ok() const noexcept { return !error.has_value(); }
};

[[nodiscard]] CalcOutcome calculer(const FieldTexts& texts,
                                   runtime::Separators separators);

}  // namespace seringue::calc
