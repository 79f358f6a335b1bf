// What the desktop windows would show for field texts typed into the web
// page: one case a line on stdin, one answer a line on stdout, so that the
// browser tests can hold the page's boxes against the desktops' byte for
// byte.
//
// In, per line, six tab-separated fields, each the hex of UTF-8 bytes (an
// empty field is an empty text): the decimal separator text, the grouping
// separator text, then the four field texts dose, ampoule volume, hourly
// dose and syringe volume.
// Out, per line: "result" or "error", a tab, the hex of the box's title, a
// tab, the hex of its text (lines joined with CR LF), a tab, and the field
// the window puts the focus on once the box is closed, named as
// tests/calc/calculer_cases.json names it (empty for a result). Hex keeps
// every byte: the tabs, line breaks and NULs a field can hold travel as they
// are.
//
// Exit 0 when every line was a case; 2, with a message on stderr naming the
// line, at the first line that is not.
#include <array>
#include <cstddef>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "calc/calculer.h"
#include "shell/form_model.h"

namespace {

constexpr std::size_t kColumns = 6;

std::optional<int> nibble(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return std::nullopt;
}

std::optional<std::string> from_hex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    const std::optional<int> high = nibble(hex[at]);
    const std::optional<int> low = nibble(hex[at + 1]);
    if (!high || !low) return std::nullopt;
    bytes += static_cast<char>(static_cast<unsigned char>(*high * 16 + *low));
  }
  return bytes;
}

std::string to_hex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4U];
    hex += kDigits[byte & 0x0FU];
  }
  return hex;
}

// The line's six texts, or nothing when it has not six hex columns.
std::optional<std::array<std::string, kColumns>> columns_of(
    std::string_view line) {
  std::array<std::string, kColumns> texts;
  for (std::size_t column = 0; column < kColumns; ++column) {
    const std::size_t tab = line.find('\t');
    const bool last = column + 1 == kColumns;
    if (last != (tab == std::string_view::npos)) return std::nullopt;
    const std::optional<std::string> text = from_hex(line.substr(0, tab));
    if (!text) return std::nullopt;
    texts[column] = *text;
    line = last ? std::string_view{} : line.substr(tab + 1);
  }
  return texts;
}

std::string_view field_name(const std::optional<seringue::calc::Field>& field) {
  using seringue::calc::Field;
  if (!field) return {};
  switch (*field) {
    case Field::Dose:
      return "dose";
    case Field::AmpouleVolume:
      return "ampoule_volume";
    case Field::HourlyDose:
      return "hourly_dose";
    case Field::SyringeVolume:
      return "syringe_volume";
  }
  return {};
}

std::string answer(const std::array<std::string, kColumns>& texts) {
  using seringue::shell::Box;
  const Box box = seringue::shell::box_for_calculer(
      seringue::calc::FieldTexts{texts[2], texts[3], texts[4], texts[5]},
      seringue::shell::separators_of(texts[0], texts[1]));
  std::string line = box.kind == Box::Kind::Result ? "result" : "error";
  line += '\t';
  line += to_hex(box.title);
  line += '\t';
  line += to_hex(box.text);
  line += '\t';
  line += field_name(box.field_to_correct);
  line += '\n';
  return line;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  for (std::size_t number = 1; std::getline(std::cin, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto texts = columns_of(line);
    if (!texts) {
      std::cerr << "calculer_cases: line " << std::to_string(number)
                << " is not six tab-separated hex texts\n";
      return 2;
    }
    std::cout << answer(*texts);
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
