// The four input fields of the window, with the captions that stand beside
// them. The captions are shared by the window's layout and the error report,
// so a report names a field exactly as the nurse sees it.
#pragma once

#include <string_view>

namespace seringue::calc {

enum class Field {
  Dosage,         // ampoule dose, mg
  Volume,         // ampoule volume, ml
  Poso,           // hourly dose, mg/h
  SyringeVolume,  // syringe volume, ml
};

inline constexpr std::string_view kDosageCaption = "Dosage de l'ampoule";
inline constexpr std::string_view kVolumeCaption = "Volume de l'ampoule";
inline constexpr std::string_view kPosoCaption = "Posologie horaire";
inline constexpr std::string_view kSyringeVolumeCaption =
    "Volume seringue (cc)";

[[nodiscard]] constexpr std::string_view field_caption(Field field) noexcept {
  switch (field) {
    case Field::Dosage:
      return kDosageCaption;
    case Field::Volume:
      return kVolumeCaption;
    case Field::Poso:
      return kPosoCaption;
    case Field::SyringeVolume:
      return kSyringeVolumeCaption;
  }
  return {};
}

}  // namespace seringue::calc
