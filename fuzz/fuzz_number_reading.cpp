// Number reading on arbitrary bytes, under separators taken from the input.
// Besides memory and undefined-behaviour faults, it checks what a nurse
// relies on: a reading is an error or a finite number, and the number's
// message text reads back to the same value once rounded to 15 digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/number_reading.h"
#include "runtime/number_text.h"

namespace {

constexpr char32_t kSeparatorChoices[] = {U'.',      U',',  U' ', U'\u00A0',
                                          U'\u202F', U'\'', U'?', U'~'};

seringue::runtime::Separators separators_from(std::uint8_t byte) {
  constexpr std::size_t kChoices = std::size(kSeparatorChoices);
  return {kSeparatorChoices[byte % kChoices],
          kSeparatorChoices[(byte / kChoices) % kChoices]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const auto separators = separators_from(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1),
                              size - 1);
  const auto reading = seringue::runtime::read_locale_number(text, separators);
  if (!reading.ok()) return 0;
  if (!std::isfinite(reading.value)) std::abort();

  const auto shown = seringue::runtime::sign_padded_text(reading.value);
  const auto again =
      seringue::runtime::read_locale_number(shown.view(), {U'.', U','});
  if (!again.ok()) std::abort();
  const auto shown_again = seringue::runtime::sign_padded_text(again.value);
  if (shown_again.view() != shown.view()) std::abort();
  return 0;
}
