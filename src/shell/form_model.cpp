#include "shell/form_model.h"

#include <charconv>
#include <utility>

#include "calc/error_report.h"
#include "calc/program_name.h"
#include "runtime/utf8.h"

namespace seringue::shell {
namespace {

char32_t first_character(std::string_view text, char32_t fallback) {
  const runtime::CodePoint first = runtime::decode_utf8(text, 0);
  if (first.value == runtime::kEndOfText || first.value == runtime::kMalformed)
    return fallback;
  return first.value;
}

std::string count_text(std::size_t count) {
  std::array<char, 24> digits{};
  const auto written =
      std::to_chars(digits.data(), digits.data() + digits.size(), count);
  return std::string(digits.data(), written.ptr);
}

}  // namespace

PixelRect pixel_rect(const Control& control, int dpi, Origin origin) {
  PixelRect rect{twips_to_pixels(control.rect.left, dpi),
                 twips_to_pixels(control.rect.top, dpi),
                 twips_to_pixels(control.rect.width, dpi),
                 twips_to_pixels(control.rect.height, dpi)};
  // The container's offset is rounded on its own, as the container is.
  if (origin == Origin::ClientArea) {
    if (const Control* container = find_control(control.container)) {
      const PixelRect outer = pixel_rect(*container, dpi, Origin::ClientArea);
      rect.left += outer.left;
      rect.top += outer.top;
    }
  }
  return rect;
}

PixelRect client_area(int dpi) {
  return {0, 0, twips_to_pixels(kForm1.client_width, dpi),
          twips_to_pixels(kForm1.client_height, dpi)};
}

int overhang(const Control& control, int dpi) {
  const PixelRect rect = pixel_rect(control, dpi, Origin::ClientArea);
  return std::max(0, rect.left + rect.width - client_area(dpi).width);
}

runtime::Separators separators_of(std::string_view decimal,
                                  std::string_view grouping) {
  const runtime::Separators fallback;
  return {first_character(decimal, fallback.decimal),
          first_character(grouping, fallback.grouping)};
}

Box box_for_calculer(const calc::FieldTexts& texts,
                     runtime::Separators separators) {
  calc::CalcOutcome outcome = calc::calculer(texts, separators);
  if (outcome.ok()) {
    return {Box::Kind::Result, std::string(calc::kResultTitle),
            std::move(outcome.result.message)};
  }
  calc::ErrorReport report = calc::error_report(*outcome.error, separators);
  return {Box::Kind::ErrorReport, std::move(report.title),
          std::move(report.text), report.field_to_correct};
}

bool selects_whole_on_focus(std::string_view field_text) {
  return field_text == kStartText;
}

std::string_view accessible_description(calc::Field field) {
  return calc::field_unit(field);
}

std::optional<Box> box_for_edit(calc::Field field, std::size_t length) {
  if (length <= kFieldLengthLimit) return std::nullopt;
  std::string text(calc::field_caption(field));
  text += " : ce texte de " + count_text(length) +
          " caractères est trop long pour être un nombre (au plus " +
          count_text(kFieldLengthLimit) + "). Le champ n'a pas été modifié.";
  return Box{Box::Kind::ErrorReport, std::string(calc::kProgramName),
             std::move(text), field};
}

}  // namespace seringue::shell
