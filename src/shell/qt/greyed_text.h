// The colour of a greyed caption (the web address): a lighter shade than the
// window's text, as the design's greyed text is, that still reads on the
// window. The desktops' own greyed-text colour is meant for controls that
// cannot be used and is often far too pale for a caption meant to be read.
#pragma once

#include <QColor>
#include <QPalette>

namespace seringue::shell {

// WCAG 2's minimum contrast for body text.
inline constexpr double kLegibleContrast = 4.5;

// The WCAG 2 contrast ratio of two opaque colours, from 1 (the same
// luminance) to 21 (black on white).
[[nodiscard]] double contrast_ratio(const QColor& a, const QColor& b);

// The palette's own shade for greyed text, the disabled text's and then the
// placeholder text's, where it is legible on the palette's window and reads
// as a lighter shade than its text; otherwise the window's text mixed with
// the window as far as it stays legible; the window's text itself when even
// that is not legible. Always opaque.
[[nodiscard]] QColor greyed_text_colour(const QPalette& palette);

}  // namespace seringue::shell
