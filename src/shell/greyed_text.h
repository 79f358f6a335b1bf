// The colour of a greyed caption (the web address), one rule for every
// shell: a lighter shade than the window's text, as the design's greyed text
// is, that still reads on the window's face. The desktops' own greyed-text
// colour is meant for controls that cannot be used and is often far too pale
// for a caption meant to be read, so a shell takes it only where it keeps
// to the rule, and mixes a shade of its own otherwise.
#pragma once

#include <span>

namespace seringue::shell {

// An opaque sRGB colour, each channel from 0 to 255.
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// WCAG 2's minimum contrast for body text: the greyed caption against the
// window's face, so that it stays readable.
inline constexpr double kGreyedOnFaceContrast = 4.5;

// From this contrast with the window's text on, a shade between the text and
// the face reads as greyed beside the text.
inline constexpr double kGreyedFromTextContrast = 2.0;

// The WCAG 2 contrast ratio of two colours, from 1 (the same luminance) to
// 21 (black on white).
[[nodiscard]] double contrast_ratio(Rgb a, Rgb b);

// The channels `step` 255ths of the way from `from` to `to`, rounded.
[[nodiscard]] Rgb mixed(Rgb from, Rgb to, int step);

// True when the colour keeps to the rule: legible on the face, on the face's
// side of the text and a visible step away from it.
[[nodiscard]] bool is_greyed_shade(Rgb colour, Rgb text, Rgb face);

// The first of the system's candidates that keeps to the rule; otherwise the
// text mixed with the face as far as it stays legible; the text itself when
// even that is not legible.
[[nodiscard]] Rgb greyed_text_colour(std::span<const Rgb> candidates, Rgb text,
                                     Rgb face);

}  // namespace seringue::shell
