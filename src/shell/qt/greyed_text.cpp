#include "shell/qt/greyed_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace seringue::shell {
namespace {

// A shade reads as greyed beside the text from this contrast with it on.
constexpr double kGreyedFromText = 2.0;

// An sRGB channel as linear light.
double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relative_luminance(const QColor& colour) {
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
         0.0722 * linear(colour.blue());
}

// The channels `step` 255ths of the way from `from` to `to`.
QColor mixed(const QColor& from, const QColor& to, int step) {
  const auto channel = [step](int a, int b) {
    return static_cast<int>(std::lround(a + (b - a) * step / 255.0));
  };
  return {channel(from.red(), to.red()), channel(from.green(), to.green()),
          channel(from.blue(), to.blue())};
}

// A translucent colour as it shows over the background.
QColor over(const QColor& colour, const QColor& background) {
  return mixed(background, QColor(colour.rgb()), colour.alpha());
}

bool legible(const QColor& colour, const QColor& window) {
  return contrast_ratio(colour, window) >= kLegibleContrast;
}

// Between the text and the window, and a visible step away from the text.
bool reads_greyed(const QColor& colour, const QColor& text,
                  const QColor& window) {
  const double from_text =
      relative_luminance(colour) - relative_luminance(text);
  const double window_from_text =
      relative_luminance(window) - relative_luminance(text);
  return from_text * window_from_text > 0 &&
         contrast_ratio(colour, text) >= kGreyedFromText;
}

// The shade nearest the window, on the way from the text, that is legible.
QColor legible_mix(const QColor& text, const QColor& window) {
  for (int step = 255; step > 0; --step) {
    const QColor colour = mixed(text, window, step);
    if (legible(colour, window)) return colour;
  }
  return text;
}

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b) {
  const double la = relative_luminance(a);
  const double lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor greyed_text_colour(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Active, QPalette::Window);
  const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
  const std::array candidates{
      palette.color(QPalette::Disabled, QPalette::WindowText),
      palette.color(QPalette::Active, QPalette::PlaceholderText)};
  for (const QColor& candidate : candidates) {
    const QColor shown = over(candidate, window);
    if (legible(shown, window) && reads_greyed(shown, text, window))
      return shown;
  }
  return legible_mix(text, window);
}

}  // namespace seringue::shell
