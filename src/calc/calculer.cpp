#include "calc/calculer.h"

#include "runtime/fp_fault.h"
#include "runtime/number_reading.h"
#include "runtime/number_text.h"

namespace seringue::calc {
namespace {

using runtime::FpFlags;

constexpr std::string_view kLineBreak = "\r\n";

// Carries a CalcError from the stage that raised it up to calculer(), which
// hands it back as a value; nothing outside this file sees it.
struct Stop {
  CalcError error;
};

class Calculation {
 public:
  Calculation(const FieldTexts& texts, runtime::Separators separators)
      : texts_(texts), separators_(separators) {}

  CalcResult run() {
    const double total_volume = compute_total_volume();
    CalcResult result;
    result.flow_rate = compute_flow_rate(total_volume);
    result.diluent_volume = compute_diluent_volume();
    result.dose = dose_;
    result.hourly_dose = hourly_dose_;
    result.message = compose_message(result);
    return result;
  }

 private:
  double read(Field field) const {
    const std::string_view text = text_of(field);
    const runtime::NumberReading reading =
        runtime::read_locale_number(text, separators_);
    if (!reading.ok()) {
      throw Stop{{*reading.error, ConversionFailure{field, std::string(text)}}};
    }
    return reading.value;
  }

  std::string_view text_of(Field field) const {
    switch (field) {
      case Field::Dosage:
        return texts_.dosage;
      case Field::Volume:
        return texts_.volume;
      case Field::Poso:
        return texts_.poso;
      case Field::SyringeVolume:
        return texts_.syringe_volume;
    }
    return {};
  }

  static void check(const FpFlags& flags, Quantity quantity) {
    if (const auto kind = runtime::fault_of(flags)) {
      throw Stop{{*kind, ArithmeticFailure{quantity}}};
    }
  }

  double compute_total_volume() const {
    FpFlags flags;
    const double syringe = read(Field::SyringeVolume);
    const double ampoule = read(Field::Volume);
    const double remainder = runtime::flagged_sub(syringe, ampoule, flags);
    check(flags, Quantity::FlowRate);

    flags = {};
    const double ampoule_again = read(Field::Volume);
    const double total = runtime::flagged_add(ampoule_again, remainder, flags);
    check(flags, Quantity::FlowRate);
    return total;
  }

  double compute_flow_rate(double total_volume) {
    FpFlags flags;
    hourly_dose_ = read(Field::Poso);
    dose_ = read(Field::Dosage);
    const double doses_per_hour =
        runtime::flagged_div(hourly_dose_, dose_, flags);
    const double flow_rate =
        runtime::flagged_mul(doses_per_hour, total_volume, flags);
    check(flags, Quantity::FlowRate);
    return flow_rate;
  }

  double compute_diluent_volume() const {
    FpFlags flags;
    const double syringe = read(Field::SyringeVolume);
    const double ampoule = read(Field::Volume);
    const double diluent = runtime::flagged_sub(syringe, ampoule, flags);
    check(flags, Quantity::DiluentVolume);
    return diluent;
  }

  static std::string compose_message(const CalcResult& result) {
    std::string message;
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

  const FieldTexts& texts_;
  runtime::Separators separators_;
  double dose_ = 0.0;
  double hourly_dose_ = 0.0;
};

}  // namespace

CalcOutcome calculer(const FieldTexts& texts, runtime::Separators separators) {
  try {
    return Calculation(texts, separators).run();
  } catch (Stop& stop) {
    return std::move(stop.error);
  }
}

}  // namespace seringue::calc
