/*
 * Flattens the palette's colours to opaque ones, lets the toolkit-free rule choose, and converts
 * its answer back to a QColor.
 */
#include "shell/qt/greyed_text.h"

#include <array>

#include "shell/greyed_text.h"

namespace seringue::shell {
namespace {

Rgb rgb(const QColor& colour) {
  return {colour.red(), colour.green(), colour.blue()};
}

// A translucent colour as it shows over the background.
Rgb over(const QColor& colour, const QColor& background) {
  // Alpha serves as the step: 0 leaves the background, 255 gives the colour itself.
  return mixed(rgb(background), rgb(colour), colour.alpha());
}

}  // namespace

QColor greyed_text_colour(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Active, QPalette::Window);
  const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
  const std::array candidates{
      over(palette.color(QPalette::Disabled, QPalette::WindowText), window),
      over(palette.color(QPalette::Active, QPalette::PlaceholderText), window)};
  // Three arguments select the Rgb overload, not this function again.
  const Rgb greyed = greyed_text_colour(candidates, rgb(text), rgb(window));
  return {greyed.red, greyed.green, greyed.blue};
}

}  // namespace seringue::shell
