// The four input fields of the window, with the captions that stand beside
// them. The captions are shared by the window's layout and the error report,
// so a report names a field exactly as the nurse sees it.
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

}  // namespace seringue::calc
