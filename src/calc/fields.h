// The four input fields of the window, with the captions and units that
// stand beside them. Both are shared by the window's layout and the error
// report, so a report names a field and its unit exactly as the nurse sees
// them.
#pragma once

#include <string_view>

namespace seringue::calc {

enum class Field {
  Dose,           // ampoule dose, mg
  AmpouleVolume,  // ampoule volume, ml
  HourlyDose,     // hourly dose, mg/h
  SyringeVolume,  // syringe volume, ml
};

inline constexpr std::string_view kDoseCaption = "Dosage de l'ampoule";
inline constexpr std::string_view kAmpouleVolumeCaption = "Volume de l'ampoule";
inline constexpr std::string_view kHourlyDoseCaption = "Posologie horaire";
inline constexpr std::string_view kSyringeVolumeCaption =
    "Volume seringue (cc)";

// The fields from the top of the window down: the order in which a report
// names the fields to check.
inline constexpr Field kFieldsTopDown[] = {
    Field::SyringeVolume, Field::Dose, Field::AmpouleVolume, Field::HourlyDose};

[[nodiscard]] constexpr std::string_view field_caption(Field field) noexcept {
  switch (field) {
    case Field::Dose:
      return kDoseCaption;
    case Field::AmpouleVolume:
      return kAmpouleVolumeCaption;
    case Field::HourlyDose:
      return kHourlyDoseCaption;
    case Field::SyringeVolume:
      return kSyringeVolumeCaption;
  }
  return {};
}

[[nodiscard]] constexpr std::string_view field_unit(Field field) noexcept {
  switch (field) {
    case Field::Dose:
      return "mg";
    case Field::AmpouleVolume:
    case Field::SyringeVolume:
      return "ml";
    case Field::HourlyDose:
      return "mg/h";
  }
  return {};
}

}  // namespace seringue::calc
