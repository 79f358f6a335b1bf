/*
 * Turns the four field texts into a result or one error through a chain of stages, each of which
 * reads the fields it needs afresh and returns its numbers beside an optional error. The
 * difference of the two volumes feeds the total, the total feeds the flow rate, and calculer
 * returns at the first stage that carries an error. Arithmetic records its faults in FpFlags,
 * which are then turned into a CalcError naming the fields to check. Only values that came through
 * every stage are tested against the rules of a possible infusion, and the message is composed
 * last.
 */
#include "calc/calculer.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>

#include "runtime/fp_fault.h"
#include "runtime/number_reading.h"
#include "runtime/number_text.h"

namespace seringue::calc {
namespace {

using runtime::FpFlags;

constexpr std::string_view kLineBreak = "\r\n";

// A stage's value, or the error it stopped on.
struct Staged {
  double value = 0.0;
  std::optional<CalcError> error;
};

// The 0.0 is only a filler: callers must test error before they use value.
Staged stopped(CalcError error) { return {0.0, std::move(error)}; }

std::string_view text_of(const FieldTexts& texts, Field field) {
  switch (field) {
    case Field::Dose:
      return texts.dose;
    case Field::AmpouleVolume:
      return texts.ampoule_volume;
    case Field::HourlyDose:
      return texts.hourly_dose;
    case Field::SyringeVolume:
      return texts.syringe_volume;
  }
  // Reached only by a value outside the enumerators above, which then reads as an empty text.
  return {};
}

Staged read(const FieldTexts& texts, Field field,
            runtime::Separators separators) {
  const std::string_view text = text_of(texts, field);
  const runtime::NumberReading reading =
      runtime::read_locale_number(text, separators);
  if (!reading.ok()) {
    // FieldTexts holds views on the caller's characters, so the text is copied for the error to
    // outlive them.
    return stopped(
        {*reading.error, ConversionFailure{field, std::string(text)}});
  }
  return {reading.value, std::nullopt};
}

// The fields to check are copied only when the stage faulted.
std::optional<CalcError> fault_check(
    const FpFlags& flags, Quantity quantity, Fault fault,
    std::initializer_list<Field> fields_to_check) {
  // The flags settle only the kind of error; the quantity, the fault and the fields come from the
  // caller, which knows what it was computing.
  const auto kind = runtime::fault_of(flags);
  if (!kind) return std::nullopt;
  return CalcError{*kind, ArithmeticFailure{quantity, fault, fields_to_check}};
}

// S - V: the diluent volume, and the part of the total volume that is not
// the ampoules'. Both volumes entered it, so both are to be checked.
struct VolumeDifference {
  double syringe = 0.0;
  double ampoule = 0.0;
  double difference = 0.0;
  std::optional<CalcError> error;
};

VolumeDifference syringe_minus_ampoule(const FieldTexts& texts,
                                       runtime::Separators separators) {
  const Staged syringe = read(texts, Field::SyringeVolume, separators);
  // The members not named stay at 0.0. Returning here, before V is read, makes the syringe volume
  // the field reported when both texts are wrong.
  if (syringe.error) return {.error = syringe.error};
  const Staged ampoule = read(texts, Field::AmpouleVolume, separators);
  if (ampoule.error) return {.error = ampoule.error};
  FpFlags flags;
  const double difference =
      runtime::flagged_sub(syringe.value, ampoule.value, flags);
  // A negative volume can make the difference overflow: 1E308 - (-1E308) would be 2E308, above the
  // largest double, about 1.8E308.
  if (auto error = fault_check(flags, Quantity::DiluentVolume, Fault::TooLarge,
                               {Field::SyringeVolume, Field::AmpouleVolume})) {
    return {.error = std::move(error)};
  }
  return {syringe.value, ampoule.value, difference, std::nullopt};
}

Staged total_volume(const FieldTexts& texts, runtime::Separators separators,
                    double syringe_minus_ampoule) {
  const Staged ampoule = read(texts, Field::AmpouleVolume, separators);
  if (ampoule.error) return ampoule;
  FpFlags flags;
  // Rounding can keep this from giving S back: with S = 1 and V = 1E20, S - V rounds to -1E20 and
  // the total is 0.
  const double total =
      runtime::flagged_add(ampoule.value, syringe_minus_ampoule, flags);
  if (auto error = fault_check(flags, Quantity::FlowRate, Fault::TooLarge,
                               {Field::SyringeVolume, Field::AmpouleVolume})) {
    return stopped(std::move(*error));
  }
  return {total, std::nullopt};
}

// What the nurse must correct when P / D x total faulted. The division's own
// flags tell a dose of 0 from a quotient too large; a product too large with
// a sound quotient comes from all four values.
std::pair<Fault, std::vector<Field>> flow_rate_fault(const FpFlags& division) {
  // By IEEE rules a non-zero number over 0 raises divide-by-zero, while 0 / 0 raises invalid
  // instead, so the two cases need separate tests.
  if (division.divide_by_zero) return {Fault::ZeroDose, {Field::Dose}};
  if (division.invalid) {
    return {Fault::ZeroDoseAndHourlyDose, {Field::Dose, Field::HourlyDose}};
  }
  if (division.overflow)
    return {Fault::TooLarge, {Field::Dose, Field::HourlyDose}};
  // Reached when the quotient is sound and the product is not: P = 1E200 and D = 1E-50 give 1E250,
  // which a total of 1E100 takes past the largest double.
  return {Fault::TooLarge,
          {Field::SyringeVolume, Field::Dose, Field::AmpouleVolume,
           Field::HourlyDose}};
}

struct FlowRate {
  double rate = 0.0;
  double hourly_dose = 0.0;
  double dose = 0.0;
  std::optional<CalcError> error;
};

FlowRate flow_rate(const FieldTexts& texts, runtime::Separators separators,
                   double total_volume) {
  // P is read before D, so the hourly dose is the one reported when neither text converts.
  const Staged hourly_dose = read(texts, Field::HourlyDose, separators);
  if (hourly_dose.error) return {.error = hourly_dose.error};
  const Staged dose = read(texts, Field::Dose, separators);
  if (dose.error) return {.error = dose.error};
  FpFlags division;
  const double doses_per_hour =
      runtime::flagged_div(hourly_dose.value, dose.value, division);
  // The product works on a copy, so that division keeps the quotient's flags alone. With a single
  // set, flow_rate_fault could not tell an overflow of the quotient from one of the product.
  FpFlags stage = division;
  const double rate = runtime::flagged_mul(doses_per_hour, total_volume, stage);
  if (const auto kind = runtime::fault_of(stage)) {
    auto [fault, fields] = flow_rate_fault(division);
    return {.error =
                CalcError{*kind, ArithmeticFailure{Quantity::FlowRate, fault,
                                                   std::move(fields)}}};
  }
  return {rate, hourly_dose.value, dose.value, std::nullopt};
}

std::string compose_message(const CalcResult& result) {
  std::string message;
  // The break goes before each line, so the message has no trailing one: five lines, four breaks.
  // The number brings its own leading blank when it is not negative, which is why most labels end
  // without a space: "Dose ampoule(s):" and 500 give "Dose ampoule(s): 500 mg".
  const auto line = [&message](std::string_view a, double value,
                               std::string_view b) {
    message += kLineBreak;
    message += a;
    message += runtime::sign_padded_text(value).view();
    message += b;
  };
  message += "Calcul du débit en ml/h";
  line("Dose ampoule(s):", result.dose, " mg");
  line("Diluer la ou les ampoules dans", result.diluent_volume,
       " ml de sérum Phy ou Glc");
  line("Débit = ", result.flow_rate, "ml/h");
  line("Equivalent à:", result.hourly_dose, " mg/h");
  return message;
}

// The result keeps its default zeros and empty message, so nothing computed before the error gets
// out.
CalcOutcome failed(std::optional<CalcError> error) {
  CalcOutcome outcome;
  outcome.error = std::move(error);
  return outcome;
}

// The values a result would be made of, each field's as read.
struct Values {
  double dose = 0.0;
  double ampoule_volume = 0.0;
  double hourly_dose = 0.0;
  double syringe_volume = 0.0;
  double total_volume = 0.0;
  double flow_rate = 0.0;

  [[nodiscard]] double of(Field field) const {
    switch (field) {
      case Field::Dose:
        return dose;
      case Field::AmpouleVolume:
        return ampoule_volume;
      case Field::HourlyDose:
        return hourly_dose;
      case Field::SyringeVolume:
        return syringe_volume;
    }
    return 0.0;
  }
};

// Every rule that the values break, each with the fields it concerns, top
// down, as typed.
std::vector<ImpossibleValues> impossibilities(const Values& values,
                                              const FieldTexts& texts) {
  std::vector<ImpossibleValues> rules;
  // Walks the fields in kFieldsTopDown order, so the order in which a caller lists them has no
  // effect. It quotes the typed text rather than the number read from it.
  const auto broken = [&](Impossibility impossibility, auto concerns) {
    ImpossibleValues rule{impossibility, {}};
    for (const Field field : kFieldsTopDown) {
      if (concerns(field)) {
        rule.values.push_back({field, std::string(text_of(texts, field))});
      }
    }
    rules.push_back(std::move(rule));
  };
  const auto only = [](std::initializer_list<Field> fields) {
    // Copying an initializer_list does not copy its elements, which last only to the end of the
    // full expression that calls only. The predicate must therefore be passed straight to broken,
    // not kept in a variable.
    return [fields](Field field) {
      return std::find(fields.begin(), fields.end(), field) != fields.end();
    };
  };
  // -0 < 0 is false: a negative zero is a zero.
  const auto negative = [&values](Field field) { return values.of(field) < 0; };
  if (std::any_of(std::begin(kFieldsTopDown), std::end(kFieldsTopDown),
                  negative)) {
    broken(Impossibility::NegativeValue, negative);
  }
  // The rules are tested independently, so several can be reported at once: S = 0 with V = 10
  // breaks this one and the next.
  if (values.syringe_volume == 0) {
    broken(Impossibility::NoSyringeVolume, only({Field::SyringeVolume}));
  }
  if (values.syringe_volume < values.ampoule_volume) {
    broken(Impossibility::AmpoulesDoNotFit,
           only({Field::SyringeVolume, Field::AmpouleVolume}));
  }
  if (values.hourly_dose == 0) {
    broken(Impossibility::NoHourlyDose, only({Field::HourlyDose}));
  }
  // A total volume of 0 gives a rate of 0 too, but that is the syringe's
  // rule, not an underflow.
  if (values.flow_rate == 0 && values.hourly_dose != 0 &&
      values.total_volume != 0) {
    broken(Impossibility::RateUnderflow,
           only({Field::Dose, Field::HourlyDose}));
  }
  return rules;
}

}  // namespace

CalcOutcome calculer(const FieldTexts& texts, runtime::Separators separators) {
  const VolumeDifference remainder = syringe_minus_ampoule(texts, separators);
  if (remainder.error) return failed(remainder.error);
  const Staged total = total_volume(texts, separators, remainder.difference);
  if (total.error) return failed(total.error);
  const FlowRate rate = flow_rate(texts, separators, total.value);
  if (rate.error) return failed(rate.error);
  // This is also where S and V themselves come from for the checks below, as the total and the
  // flow rate do not hand them on.
  const VolumeDifference diluent = syringe_minus_ampoule(texts, separators);
  if (diluent.error) return failed(diluent.error);

  // The order must follow the members of Values: all six are doubles, so two swapped arguments
  // would compile and mislead the rules.
  const Values values{rate.dose,       diluent.ampoule, rate.hourly_dose,
                      diluent.syringe, total.value,     rate.rate};
  if (auto rules = impossibilities(values, texts); !rules.empty()) {
    return failed(CalcError{runtime::ErrorKind::InvalidArgument,
                            ImpossibleInfusion{std::move(rules)}});
  }

  CalcOutcome outcome;
  outcome.result.flow_rate = rate.rate;
  outcome.result.diluent_volume = diluent.difference;
  outcome.result.dose = rate.dose;
  outcome.result.hourly_dose = rate.hourly_dose;
  // Must come after the four assignments above, since the message is built from those members. The
  // texts 500, 10, 20 and 50 give a diluent volume of 40, a total of 50 and a rate of 20 / 500 x
  // 50 = 2.
  outcome.result.message = compose_message(outcome.result);
  return outcome;
}

}  // namespace seringue::calc
