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
struct Box {
  enum class Kind { Result, ErrorReport };

  Kind kind;
  std::string title;
  std::string text;  // lines joined with CR LF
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

}  // namespace seringue::shell
