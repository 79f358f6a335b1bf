// Form1, the program's only window, as data: every control with its kind,
// name, caption or initial text, rectangle in twips, tab index and settings.
// Each shell walks this table once to build the window: Qt on Linux, Win32
// on Windows, and the web page, whose build writes the window into the page.
// So the three show the same window and none knows of the others.
//
// Twips: 1440 to the inch, 15 to the pixel at 96 dpi. A shell scales them to
// its screen; rectangles are relative to the control's container (the
// window's client area, or Frame1 for Label3). Nothing moves or resizes when
// the window does. Texts are UTF-8.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "calc/fields.h"
#include "calc/program_name.h"

namespace seringue::shell {

inline constexpr int kTwipsPerInch = 1440;

enum class ControlKind { Label, TextField, Button, GroupBox, Picture };

enum class Alignment { Left, Centre };

// What a button does, so that shells wire behaviour by role, never by
// caption.
enum class Role { None, Calculate, Quit };

struct TwipsRect {
  int left;
  int top;
  int width;
  int height;
};

inline constexpr int kNoTabIndex = -1;

// One row of the table. Labels wrap their text within their width.
struct Control {
  std::string_view name;  // the control's name (objectName, window name)
  ControlKind kind = ControlKind::Label;
  std::string_view text = {};  // caption, or a text field's initial text
  TwipsRect rect = {};
  int tab_index = kNoTabIndex;
  std::string_view container = {};  // empty: the window; else Frame1
  Alignment alignment = Alignment::Left;
  bool bold = false;
  bool greyed = false;  // the system's greyed-text colour
  Role role = Role::None;
  std::optional<calc::Field> field = std::nullopt;  // for text fields
};

// The publisher's web address, in a domain reserved for examples.
inline constexpr std::string_view kWebAddress = "seringue.example";
inline constexpr std::string_view kCredit = "Conçu par l'équipe seringue";
inline constexpr std::string_view kPurpose =
    "Aide pour les calculs de dilution des produits injectables et pour la "
    "détermination des vitesse de pousses-seringues.";

// What every text field holds when the window opens.
inline constexpr std::string_view kStartText = "0";

// The faces a shell tries in turn where the design's is missing or cuts a
// caption: the design's TrueType twin and Windows' nearest face, then Arial
// and its metric twins, then a wider face, then narrower ones. A shell skips
// a face the system lacks, so one list serves Windows, the Linux desktop and
// the browsers alike.
inline constexpr std::string_view kFallbackFamilies[] = {
    "Microsoft Sans Serif", "Tahoma",       "Arial",
    "Liberation Sans",      "Arimo",        "Nimbus Sans",
    "DejaVu Sans",          "Arial Narrow", "Liberation Sans Narrow",
    "DejaVu Sans Condensed"};

struct Form {
  std::string_view name = "Form1";
  std::string_view title = kWebAddress;
  int client_width = 4680;   // twips: 312 px at 96 dpi
  int client_height = 3195;  // twips: 213 px at 96 dpi
  std::string_view font_family = "MS Sans Serif";
  std::span<const std::string_view> fallback_families = kFallbackFamilies;
  double font_points = 8.25;
};

inline constexpr Form kForm1;

// One row per control. Where controls overlap, a later row is drawn over an
// earlier one (Label2 over Label1, the picture over both, Label3 over its
// frame); the tab order is tab_index, not the order of the rows.
// clang-format off
inline constexpr Control kForm1Controls[] = {
    {.name = "Label1", .text = calc::kProgramName,
     .rect = {240, 120, 3015, 375}, .tab_index = 0,
     .alignment = Alignment::Centre, .bold = true},
    {.name = "Label2", .text = kCredit,
     .rect = {240, 360, 3135, 255}, .tab_index = 1,
     .alignment = Alignment::Centre},
    {.name = "Image1", .kind = ControlKind::Picture,
     .rect = {3240, 0, 1425, 600}},
    {.name = "Frame1", .kind = ControlKind::GroupBox, .text = "Objectif",
     .rect = {120, 600, 4455, 975}, .tab_index = 2},
    {.name = "Label3", .text = kPurpose,
     .rect = {120, 240, 4215, 615}, .tab_index = 3,
     .container = "Frame1", .alignment = Alignment::Centre},
    {.name = "Label11", .text = calc::kSyringeVolumeCaption,
     .rect = {240, 1680, 1575, 255}, .tab_index = 16},
    {.name = "txtVS", .kind = ControlKind::TextField, .text = kStartText,
     .rect = {1920, 1680, 855, 285}, .tab_index = 17,
     .field = calc::Field::SyringeVolume},
    {.name = "Label12", .text = calc::field_unit(calc::Field::SyringeVolume),
     .rect = {2880, 1680, 375, 255}, .tab_index = 18},
    {.name = "Label10", .text = kWebAddress,
     .rect = {3360, 1680, 1335, 255}, .tab_index = 15,
     .alignment = Alignment::Centre, .greyed = true},
    {.name = "Label4", .text = calc::kDoseCaption,
     .rect = {240, 2040, 1575, 255}, .tab_index = 4},
    {.name = "txtDosage", .kind = ControlKind::TextField, .text = kStartText,
     .rect = {1920, 2040, 855, 285}, .tab_index = 6,
     .field = calc::Field::Dose},
    {.name = "Label8", .text = calc::field_unit(calc::Field::Dose),
     .rect = {2880, 2040, 375, 255}, .tab_index = 13},
    {.name = "Command1", .kind = ControlKind::Button, .text = "Calculer",
     .rect = {3840, 2040, 735, 495}, .tab_index = 5,
     .alignment = Alignment::Centre, .role = Role::Calculate},
    {.name = "Label6", .text = calc::kAmpouleVolumeCaption,
     .rect = {240, 2400, 1575, 255}, .tab_index = 9},
    {.name = "txtVolume", .kind = ControlKind::TextField, .text = kStartText,
     .rect = {1920, 2400, 855, 285}, .tab_index = 10,
     .field = calc::Field::AmpouleVolume},
    {.name = "Label7", .text = calc::field_unit(calc::Field::AmpouleVolume),
     .rect = {2880, 2400, 375, 255}, .tab_index = 11},
    {.name = "Command2", .kind = ControlKind::Button, .text = "Arrêt",
     .rect = {3840, 2640, 735, 495}, .tab_index = 12,
     .alignment = Alignment::Centre, .role = Role::Quit},
    {.name = "Label5", .text = calc::kHourlyDoseCaption,
     .rect = {240, 2760, 1575, 255}, .tab_index = 7},
    {.name = "txtPoso", .kind = ControlKind::TextField, .text = kStartText,
     .rect = {1920, 2760, 855, 285}, .tab_index = 8,
     .field = calc::Field::HourlyDose},
    {.name = "Label9", .text = calc::field_unit(calc::Field::HourlyDose),
     .rect = {2880, 2760, 615, 255}, .tab_index = 14},
};
// clang-format on

// The row of the control of that name, or nullptr.
[[nodiscard]] constexpr const Control* find_control(
    std::string_view name) noexcept {
  for (const Control& control : kForm1Controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

// Controls that take the keyboard focus: text fields and buttons.
[[nodiscard]] constexpr bool takes_focus(const Control& control) noexcept {
  return control.kind == ControlKind::TextField ||
         control.kind == ControlKind::Button;
}

// Twips to pixels at a given dpi, rounded to nearest.
[[nodiscard]] constexpr int twips_to_pixels(int twips, int dpi) noexcept {
  return (twips * dpi + kTwipsPerInch / 2) / kTwipsPerInch;
}

}  // namespace seringue::shell
