// The whole Calculer command on four arbitrary field texts. Besides memory
// and undefined-behaviour faults, it checks that a click ends in either a
// result that a syringe can be (finite numbers, a flow rate above 0, a
// diluent volume of 0 or more) with its five-line message, or an error
// report that is valid UTF-8, keeps its lines (whatever the quoted text
// holds), and shows no control or format character that could hide or turn
// its text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calc/calculer.h"
#include "calc/error_report.h"
#include "runtime/utf8.h"

namespace {

// Fields are separated by a 0x1F unit separator; missing ones are empty.
seringue::calc::FieldTexts split_fields(std::string_view input) {
  std::string_view parts[4];
  for (auto& part : parts) {
    const std::size_t end = input.find('\x1F');
    part = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view{}
                                          : input.substr(end + 1);
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

std::size_t count_line_breaks(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
       at = text.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

// Every code point valid UTF-8, and none of them a control or format
// character or a line separator except the CR LF between lines.
bool is_visible_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = seringue::runtime::decode_utf8(text, at);
    if (c.value == seringue::runtime::kMalformed) return false;
    const bool line_break =
        c.value == U'\r' && at + 1 < text.size() && text[at + 1] == '\n';
    if (line_break) {
      at += 2;
      continue;
    }
    if (seringue::runtime::is_control_or_format(c.value) ||
        c.value == U'\u2028' || c.value == U'\u2029') {
      return false;
    }
    at += c.length;
  }
  return true;
}

// Heading, blank, error text, blank, then one line for a field that did not
// convert, or two (why, and the fields to check) for an arithmetic fault;
// for values no syringe can be, heading, blank and two lines to each rule.
std::size_t report_line_breaks(const seringue::calc::CalcError& error) {
  if (const auto* impossible =
          std::get_if<seringue::calc::ImpossibleInfusion>(&error.cause)) {
    return 2 * impossible->rules.size() + 1;
  }
  return std::holds_alternative<seringue::calc::ConversionFailure>(error.cause)
             ? 4
             : 5;
}

bool can_be_prepared(const seringue::calc::CalcResult& result) {
  return std::isfinite(result.flow_rate) && result.flow_rate > 0 &&
         std::isfinite(result.diluent_volume) && result.diluent_volume >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const seringue::runtime::Separators separators =
      data[0] % 2 == 0 ? seringue::runtime::Separators{U',', U'\u202F'}
                       : seringue::runtime::Separators{U'.', U','};
  const std::string_view input(reinterpret_cast<const char*>(data + 1),
                               size - 1);
  const auto outcome =
      seringue::calc::calculer(split_fields(input), separators);
  if (outcome.ok()) {
    const auto& result = outcome.result;
    if (!can_be_prepared(result) || count_line_breaks(result.message) != 4) {
      std::abort();
    }
  } else {
    const auto& error = *outcome.error;
    const auto report = seringue::calc::error_report(error, separators);
    if (!is_visible_utf8(report.text) ||
        count_line_breaks(report.text) != report_line_breaks(error)) {
      std::abort();
    }
  }
  return 0;
}
