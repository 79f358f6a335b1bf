// Form1, the program's only window, as data: every control with its kind,
// name, caption or initial text, rectangle in twips, tab index and settings.
// Each shell (Qt on Linux, Win32 on Windows) walks this table once to build
// the window, so both show the same window and neither knows of the other.
//
// Twips: 1440 to the inch, 15 to the pixel at 96 dpi. A shell scales them to
// its screen; rectangles are relative to the control's container (the
// window's client area, or Frame1 for Label3). Nothing moves or resizes when
// the window does. Texts are UTF-8.
#pragma once

#include <optional>
#include <string_view>

#include "calc/error_report.h"
#include "calc/fields.h"

namespace seringue::shell {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPixelAt96Dpi = 15;

enum class ControlKind { Label, TextField, Button, GroupBox, Picture };

enum class Alignment { Left, Centre };

// What a control does, so that shells wire behaviour by role, never by
// caption.
enum class Role { None, Calculate, Quit, Input };

struct TwipsRect {
  int left;
  int top;
  int width;
  int height;
};

struct ControlSpec {
  std::string_view name;  // the control's name (objectName, window name)
  ControlKind kind;
  std::string_view text;  // caption, or a text field's initial text
  TwipsRect rect;
  int tab_index;                    // kNoTabIndex for the picture
  std::string_view container = {};  // empty: the window; else Frame1
  Alignment alignment = Alignment::Left;
  bool bold = false;
  bool greyed = false;  // the system's greyed-text colour
  bool wraps = true;    // labels wrap within their width
  Role role = Role::None;
  std::optional<calc::Field> field = std::nullopt;  // for text fields
};

inline constexpr int kNoTabIndex = -1;

// The publisher's web address, in a domain reserved for examples.
inline constexpr std::string_view kWebAddress = "seringue.example";
inline constexpr std::string_view kCredit = "Conçu par l'équipe seringue";
inline constexpr std::string_view kPurpose =
    "Aide pour les calculs de dilution des produits injectables et pour la "
    "détermination des vitesse de pousses-seringues.";

struct FormSpec {
  std::string_view name = "Form1";
  std::string_view title = kWebAddress;
  int client_width = 4680;   // twips: 312 px at 96 dpi
  int client_height = 3195;  // twips: 213 px at 96 dpi
  std::string_view font_family = "MS Sans Serif";
  double font_points = 8.25;
};

inline constexpr FormSpec kForm1;

// In the order the window creates them; the tab order is tab_index.
inline constexpr ControlSpec kForm1Controls[] = {
    {"Label1",
     ControlKind::Label,
     calc::kProgramName,
     {240, 120, 3015, 375},
     0,
     {},
     Alignment::Centre,
     true},
    {"Label2",
     ControlKind::Label,
     kCredit,
     {240, 360, 3135, 255},
     1,
     {},
     Alignment::Centre},
    {"Image1", ControlKind::Picture, {}, {3240, 0, 1425, 600}, kNoTabIndex},
    {"Frame1", ControlKind::GroupBox, "Objectif", {120, 600, 4455, 975}, 2},
    {"Label3",
     ControlKind::Label,
     kPurpose,
     {120, 240, 4215, 615},
     3,
     "Frame1",
     Alignment::Centre},
    {"Label11",
     ControlKind::Label,
     calc::kSyringeVolumeCaption,
     {240, 1680, 1575, 255},
     16},
    {"txtVS",
     ControlKind::TextField,
     "0",
     {1920, 1680, 855, 285},
     17,
     {},
     Alignment::Left,
     false,
     false,
     false,
     Role::Input,
     calc::Field::SyringeVolume},
    {"Label12", ControlKind::Label, "ml", {2880, 1680, 375, 255}, 18},
    {"Label10",
     ControlKind::Label,
     kWebAddress,
     {3360, 1680, 1335, 255},
     15,
     {},
     Alignment::Centre,
     false,
     true},
    {"Label4",
     ControlKind::Label,
     calc::kDosageCaption,
     {240, 2040, 1575, 255},
     4},
    {"txtDosage",
     ControlKind::TextField,
     "0",
     {1920, 2040, 855, 285},
     6,
     {},
     Alignment::Left,
     false,
     false,
     false,
     Role::Input,
     calc::Field::Dosage},
    {"Label8", ControlKind::Label, "mg", {2880, 2040, 375, 255}, 13},
    {"Command1",
     ControlKind::Button,
     "Calculer",
     {3840, 2040, 735, 495},
     5,
     {},
     Alignment::Centre,
     false,
     false,
     false,
     Role::Calculate},
    {"Label6",
     ControlKind::Label,
     calc::kVolumeCaption,
     {240, 2400, 1575, 255},
     9},
    {"txtVolume",
     ControlKind::TextField,
     "0",
     {1920, 2400, 855, 285},
     10,
     {},
     Alignment::Left,
     false,
     false,
     false,
     Role::Input,
     calc::Field::Volume},
    {"Label7", ControlKind::Label, "ml", {2880, 2400, 375, 255}, 11},
    {"Command2",
     ControlKind::Button,
     "Arrêt",
     {3840, 2640, 735, 495},
     12,
     {},
     Alignment::Centre,
     false,
     false,
     false,
     Role::Quit},
    {"Label5",
     ControlKind::Label,
     calc::kPosoCaption,
     {240, 2760, 1575, 255},
     7},
    {"txtPoso",
     ControlKind::TextField,
     "0",
     {1920, 2760, 855, 285},
     8,
     {},
     Alignment::Left,
     false,
     false,
     false,
     Role::Input,
     calc::Field::Poso},
    {"Label9", ControlKind::Label, "mg/h", {2880, 2760, 615, 255}, 14},
};

// Controls that take the keyboard focus: text fields and buttons.
[[nodiscard]] constexpr bool takes_focus(const ControlSpec& control) noexcept {
  return control.kind == ControlKind::TextField ||
         control.kind == ControlKind::Button;
}

// Twips to pixels at a given dpi, rounded to nearest.
[[nodiscard]] constexpr int twips_to_pixels(int twips, int dpi) noexcept {
  return (twips * dpi + kTwipsPerInch / 2) / kTwipsPerInch;
}

}  // namespace seringue::shell
