/*
 * Takes the first of the given candidates that passes the test, and searches between text and face
 * only when none does. Both paths share one legibility check, built on relative luminance. No
 * state is kept between calls.
 */
#include "shell/greyed_text.h"

#include <algorithm>
#include <cmath>

namespace seringue::shell {
namespace {

// An sRGB channel as linear light.
double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relative_luminance(Rgb colour) {
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
         0.0722 * linear(colour.blue);
}

bool legible(Rgb colour, Rgb face) {
  return contrast_ratio(colour, face) >= kGreyedOnFaceContrast;
}

// The shade nearest the face, on the way from the text, that is legible.
Rgb legible_mix(Rgb text, Rgb face) {
  // Starts at the face itself, where the contrast is 1, and moves back towards the text, so the
  // first legible shade is the nearest. Step 0 would be the text, returned below.
  for (int step = 255; step > 0; --step) {
    const Rgb colour = mixed(text, face, step);
    if (legible(colour, face)) return colour;
  }
  return text;
}

}  // namespace

double contrast_ratio(Rgb a, Rgb b) {
  const double la = relative_luminance(a);
  const double lb = relative_luminance(b);
  // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb mixed(Rgb from, Rgb to, int step) {
  const auto channel = [step](int a, int b) {
    return static_cast<int>(std::lround(a + (b - a) * step / 255.0));
  };
  return {channel(from.red, to.red), channel(from.green, to.green),
          channel(from.blue, to.blue)};
}

bool is_greyed_shade(Rgb colour, Rgb text, Rgb face) {
  const double from_text =
      relative_luminance(colour) - relative_luminance(text);
  const double face_from_text =
      relative_luminance(face) - relative_luminance(text);
  // The product is positive only when both differences share a sign, so light text on a dark face
  // works too.
  return legible(colour, face) && from_text * face_from_text > 0 &&
         contrast_ratio(colour, text) >= kGreyedFromTextContrast;
}

Rgb greyed_text_colour(std::span<const Rgb> candidates, Rgb text, Rgb face) {
  for (const Rgb candidate : candidates) {
    if (is_greyed_shade(candidate, text, face)) return candidate;
  }
  return legible_mix(text, face);
}

}  // namespace seringue::shell
