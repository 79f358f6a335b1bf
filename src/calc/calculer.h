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
// computed, not taken as S, so a fault or a rounding of S - V shows. No value
// is checked against a range: zero and negative quantities pass through.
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

struct CalcError {
  runtime::ErrorKind kind;
  std::variant<ConversionFailure, ArithmeticFailure> cause;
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
