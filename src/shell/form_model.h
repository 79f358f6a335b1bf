// Form1's behaviour and geometry as every shell needs them, worked out once
// and known to no toolkit: the box a click of "Calculer" shows, the tab
// cycle, each control's rectangle in pixels at a dpi, and the user's
// separators from the texts a desktop gives for them. A shell builds its
// widgets from the layout table, reads its fields and shows what this model
// returns; it decides nothing of its own.
//
// All functions are pure; box_for_calculer() may throw std::bad_alloc.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calc/calculer.h"
#include "runtime/separators.h"
#include "shell/form_layout.h"

namespace seringue::shell {

struct PixelRect {
  int left;
  int top;
  int width;
  int height;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a rectangle is measured from. A toolkit that nests Label3 inside
// Frame1 (Qt) places it in its container; one that makes it a sibling laid
// over the frame, as a dialog does (Win32), places it in the client area.
enum class Origin { Container, ClientArea };

// The control's rectangle at `dpi`, each edge rounded to the nearest pixel.
[[nodiscard]] PixelRect pixel_rect(const Control& control, int dpi,
                                   Origin origin);

// The window's client area at `dpi`.
[[nodiscard]] PixelRect client_area(int dpi);

// How many pixels of the control reach beyond the right edge of the client
// area, where the window clips them: one for the web address, none for the
// others. A caption may lose them and still count as whole.
[[nodiscard]] int overhang(const Control& control, int dpi);

// The controls that take the focus, by tab index: Tab goes from each to the
// next and from the last back to the first; the first has the focus when
// the window opens.
inline constexpr auto kTabCycle = [] {
  constexpr std::size_t kStops = static_cast<std::size_t>(
      std::count_if(std::begin(kForm1Controls), std::end(kForm1Controls),
                    [](const Control& c) { return takes_focus(c); }));
  std::array<const Control*, kStops> stops{};
  std::size_t next = 0;
  for (const Control& control : kForm1Controls) {
    if (takes_focus(control)) stops[next++] = &control;
  }
  std::sort(stops.begin(), stops.end(), [](const auto* a, const auto* b) {
    return a->tab_index < b->tab_index;
  });
  return stops;
}();

// The user's separators from the texts a desktop gives for its decimal and
// grouping separators (UTF-8; the first character counts). A desktop that
// gives none keeps runtime::Separators' own.
[[nodiscard]] runtime::Separators separators_of(std::string_view decimal,
                                                std::string_view grouping);

// What a click of "Calculer" shows: the result box, or the error report.
// Once a report is dismissed the window puts the focus on the first field it
// names, with its text selected, so that the nurse corrects the right value;
// after a result the focus goes back where it was.
struct Box {
  enum class Kind { Result, ErrorReport };

  Kind kind;
  std::string title;
  std::string text;  // lines joined with CR LF
  std::optional<calc::Field> field_to_correct = std::nullopt;
};

[[nodiscard]] Box box_for_calculer(const calc::FieldTexts& texts,
                                   runtime::Separators separators);

// The same, reading each field's text (UTF-8) from the window through
// `text_of(calc::Field)`.
template <typename TextOf>
[[nodiscard]] Box box_for_calculer(const TextOf& text_of,
                                   runtime::Separators separators) {
  const std::string dose = text_of(calc::Field::Dose);
  const std::string ampoule_volume = text_of(calc::Field::AmpouleVolume);
  const std::string hourly_dose = text_of(calc::Field::HourlyDose);
  const std::string syringe_volume = text_of(calc::Field::SyringeVolume);
  return box_for_calculer(
      calc::FieldTexts{dose, ampoule_volume, hourly_dose, syringe_volume},
      separators);
}

// A field that holds the start "0" selects it whole whenever it takes the
// focus (Tab, a click anywhere in it, a screen reader), so that the first
// digit typed replaces it: a caret left before or after the "0" would turn
// a 5 into 50 or 05.
[[nodiscard]] bool selects_whole_on_focus(std::string_view field_text);

// The accessible description of a field: its unit, which the label beside
// it shows. The accessible name stays the caption.
[[nodiscard]] std::string_view accessible_description(calc::Field field);

// The longest text a field takes, in UTF-16 code units, as every toolkit
// here counts them: many times the longest number a nurse may type or paste,
// blanks included, and short enough that a field redraws at once. A pasted
// page would otherwise hold the window for seconds at every key.
inline constexpr std::size_t kFieldLengthLimit = 256;

// What the window shows for an edit (typing, a paste, a drop) that would
// leave `field` holding `length` UTF-16 code units: nothing when it fits;
// else a report that says the edit was refused whole. The window then keeps
// the field's text as it was, never cut short.
[[nodiscard]] std::optional<Box> box_for_edit(calc::Field field,
                                              std::size_t length);

}  // namespace seringue::shell
