// The layout table's and the Calculer command's UTF-8 texts as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace seringue::shell {

[[nodiscard]] inline QString qt_text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace seringue::shell
