// The box the model gives for each row of values (name, then D, V, P, S,
// tab-separated, from the file named on the command line), under the
// locale's separators as the window reads them, one JSON object a line:
// {"name", "kind", "title", "text", "field_to_correct"}, the field by its
// caption, so that the end-to-end test compares what the real program shows
// with the model's own words instead of restating them. With --edit FIELD
// LENGTH, the box for an edit leaving that field (0 to 3: D, V, P, S)
// LENGTH code units long.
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

void print_box(const std::string& name, const seringue::shell::Box& box) {
  const bool report = box.kind == seringue::shell::Box::Kind::ErrorReport;
  std::cout << "{\"name\": " << json_string(name)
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

void print_calculer_box(const std::vector<std::string>& row) {
  const auto text_of = [&row](seringue::calc::Field field) {
    return row.at(1 + static_cast<std::size_t>(field));
  };
  print_box(row.at(0),
            seringue::shell::box_for_calculer(
                text_of, seringue::shell::separators_of(QLocale::system())));
}

int print_edit_box(const std::string& field, const std::string& length) {
  const auto box = seringue::shell::box_for_edit(
      static_cast<seringue::calc::Field>(std::stoi(field)), std::stoul(length));
  if (!box) return 1;
  print_box("edit", *box);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 4 && std::string_view(argv[1]) == "--edit") {
    return print_edit_box(argv[2], argv[3]);
  }
  if (argc != 2) {
    std::cerr << "usage: model_boxes ROWS.tsv | --edit FIELD LENGTH\n";
    return 2;
  }
  std::ifstream rows(argv[1]);
  for (std::string line; std::getline(rows, line);) {
    if (line.empty() || line.front() == '#') continue;
    print_calculer_box(split_tabs(line));
  }
  return rows.eof() ? 0 : 1;
}
