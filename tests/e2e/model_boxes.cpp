// The box the model gives for each row of values (name, then D, V, P, S,
// tab-separated, from the file named on the command line), under the
// locale's separators as the window reads them, one JSON object a line:
// {"name", "kind", "title", "text", "field_to_correct"}, the field by its
// caption, so that the end-to-end test compares what the real program shows
// with the model's own words instead of restating them.
#include <QLocale>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/fields.h"
#include "shell/form_model.h"
#include "shell/qt/form1.h"

namespace {

std::string json_string(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x",
                    static_cast<unsigned>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream stream(line);
  for (std::string cell; std::getline(stream, cell, '\t');) {
    cells.push_back(cell);
  }
  return cells;
}

void print_box(const std::vector<std::string>& row) {
  const auto text_of = [&row](seringue::calc::Field field) {
    return row.at(1 + static_cast<std::size_t>(field));
  };
  const seringue::shell::Box box = seringue::shell::box_for_calculer(
      text_of, seringue::shell::separators_of(QLocale::system()));
  const bool report = box.kind == seringue::shell::Box::Kind::ErrorReport;
  std::cout << "{\"name\": " << json_string(row.at(0))
            << ", \"kind\": " << (report ? "\"report\"" : "\"result\"")
            << ", \"title\": " << json_string(box.title)
            << ", \"text\": " << json_string(box.text)
            << ", \"field_to_correct\": "
            << (box.field_to_correct
                    ? json_string(
                          seringue::calc::field_caption(*box.field_to_correct))
                    : std::string("null"))
            << "}\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: model_boxes ROWS.tsv\n";
    return 2;
  }
  std::ifstream rows(argv[1]);
  for (std::string line; std::getline(rows, line);) {
    if (line.empty() || line.front() == '#') continue;
    print_box(split_tabs(line));
  }
  return rows.eof() ? 0 : 1;
}
