// A number as the result message shows it.
//
// In:  a double.
// Out: its text with a leading blank for zero (negative zero included) and
//      positive values, a leading '-' for negative ones; the period as decimal
//      separator in every locale; at most 15 significant digits, rounded to
//      nearest, trailing zeros dropped; no decimal point for an integral value;
//      always a digit before the decimal point (" 0.5", never " .5": a naked
//      decimal point is a known cause of ten-fold medication errors).
//      Plain notation for 1E-4 <= |x| < 1E15 once rounded, otherwise a
//      mantissa and an exponent of at least two digits: " 1E+15", " 1.5E+20",
//      " 1E-05", "-2.5E-07". Infinities and NaN, which the calculation never
//      lets through, read " Inf", "-Inf" and " NaN".
// Never throws, never allocates, never reads the process locale.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace seringue::runtime {

class NumberText {
 public:
  [[nodiscard]] std::string_view view() const noexcept {
    return {chars_.data(), size_};
  }

  void append(char c) noexcept { chars_[size_++] = c; }
  void append(std::string_view text) noexcept {
    for (char c : text) append(c);
  }

  // Room for a number's digits to be written in place.
  [[nodiscard]] char* end() noexcept { return chars_.data() + size_; }
  void grow_to(char* new_end) noexcept {
    size_ = static_cast<std::size_t>(new_end - chars_.data());
  }

 private:
  // A sign and the longest 15-digit form of a double, "1.23456789012345E-308"
  // (21 characters), which {fmt} writes with no bound, with room to spare.
  std::array<char, 32> chars_{};
  std::size_t size_ = 0;
};

[[nodiscard]] NumberText sign_padded_text(double value) noexcept;

}  // namespace seringue::runtime
