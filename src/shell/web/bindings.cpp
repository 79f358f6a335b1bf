// What the page asks of the core: Form1 as data, the tab cycle, the box a
// click of "Calculer" shows and the field to correct after a report, which
// field text selects whole on focus, each field's accessible description,
// and the report for an edit too long to take. The page draws and wires the
// window from these alone, so it shows what the desktop windows show and
// decides nothing of its own.
//
// A plain C interface over the module's memory, which a few lines of
// JavaScript (seringue-core.js) call: texts come in as UTF-8 bytes and a
// length, answers go out as JSON, UTF-8, ending in a NUL, which JSON text
// never holds. An answer stays valid until the next call.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/fields.h"
#include "runtime/number_text.h"
#include "shell/form_layout.h"
#include "shell/form_model.h"
#include "shell/greyed_text.h"

namespace seringue::shell {
namespace {

// A CSS pixel is a ninety-sixth of an inch, whatever the screen: the
// layout's twips become CSS pixels at 96 dpi, and the browser scales those.
constexpr int kCssDpi = 96;

// A JSON string: quotes, backslashes and control characters escaped, every
// other byte as it is, the layout's and the core's texts being UTF-8.
void append_json_string(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  out += '"';
}

// The texts as a JSON array of strings, in their order.
void append_json_strings(std::string& out,
                         std::span<const std::string_view> texts) {
  out += '[';
  for (const std::string_view& text : texts) {
    if (&text != texts.data()) out += ',';
    append_json_string(out, text);
  }
  out += ']';
}

// Writes one JSON object member by member, commas between them.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;
  ~JsonObject() { out_ += '}'; }

  JsonObject& text(std::string_view name, std::string_view value) {
    append_json_string(key(name), value);
    return *this;
  }
  JsonObject& number(std::string_view name, int value) {
    key(name) += std::to_string(value);
    return *this;
  }
  // As a number text writes it, within its fifteen digits; the blank
  // before it is JSON's white space.
  JsonObject& decimal(std::string_view name, double value) {
    key(name) += seringue::runtime::sign_padded_text(value).view();
    return *this;
  }
  JsonObject& flag(std::string_view name, bool value) {
    key(name) += value ? "true" : "false";
    return *this;
  }
  // For a member whose value the caller writes itself.
  std::string& key(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    append_json_string(out_, name);
    out_ += ':';
    return out_;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

const char* kind_name(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return "label";
    case ControlKind::TextField:
      return "field";
    case ControlKind::Button:
      return "button";
    case ControlKind::GroupBox:
      return "group";
    case ControlKind::Picture:
      return "picture";
  }
  return "";
}

// The page reads the fields by the quantity they hold, as calculer() takes
// them.
const char* field_name(const std::optional<calc::Field>& field) {
  if (!field) return "";
  switch (*field) {
    case calc::Field::Dose:
      return "dose";
    case calc::Field::AmpouleVolume:
      return "ampouleVolume";
    case calc::Field::HourlyDose:
      return "hourlyDose";
    case calc::Field::SyringeVolume:
      return "syringeVolume";
  }
  return "";
}

const char* role_name(Role role) {
  switch (role) {
    case Role::None:
      return "";
    case Role::Calculate:
      return "calculate";
    case Role::Quit:
      return "quit";
  }
  return "";
}

void append_css_rect(std::string& out, const PixelRect& rect) {
  JsonObject(out)
      .number("left", rect.left)
      .number("top", rect.top)
      .number("width", rect.width)
      .number("height", rect.height);
}

void append_control(std::string& out, const Control& control) {
  JsonObject object(out);
  object.text("name", control.name)
      .text("kind", kind_name(control.kind))
      .text("text", control.text);
  append_css_rect(object.key("rect"),
                  pixel_rect(control, kCssDpi, Origin::Container));
  object.number("tabIndex", control.tab_index)
      .text("container", control.container)
      .flag("centred", control.alignment == Alignment::Centre)
      .flag("bold", control.bold)
      .flag("greyed", control.greyed)
      .text("role", role_name(control.role))
      .text("field", field_name(control.field))
      // A field's caption is the text of the label beside it, which names
      // it.
      .text("caption",
            control.field ? calc::field_caption(*control.field) : "");
}

// A box as the page shows it, naming its field to correct as the page names
// its fields.
void append_box(std::string& out, const Box& box) {
  JsonObject(out)
      .text("kind", box.kind == Box::Kind::Result ? "result" : "error")
      .text("title", box.title)
      .text("text", box.text)
      .text("fieldToCorrect", field_name(box.field_to_correct));
}

// The last answer, kept until the page has read it.
std::string& answer() {
  static std::string text;
  return text;
}

const char* answered(std::string& out) { return out.c_str(); }

std::string& fresh_answer() {
  std::string& out = answer();
  out.clear();
  return out;
}

}  // namespace
}  // namespace seringue::shell

using seringue::calc::Field;
using namespace seringue::shell;

extern "C" {

// The fields by the names the page gives them, with the numbers the other
// calls take for them, so that Field[control.field] finds a control's field.
const char* seringue_fields() {
  std::string& out = fresh_answer();
  JsonObject fields(out);
  for (const Field field : {Field::Dose, Field::AmpouleVolume,
                            Field::HourlyDose, Field::SyringeVolume}) {
    fields.number(field_name(field), static_cast<int>(field));
  }
  return answered(out);
}

// The window: its title, client area in CSS pixels, design font and the
// faces to try in its stead, the contrasts its greyed caption keeps to (which
// the page's colours are held against), and its controls in the table's
// order, which is the order they are drawn in. The design's size in
// points, 8.25, and the contrasts are exact within the fifteen digits of a
// number text.
const char* seringue_form1() {
  std::string& out = fresh_answer();
  {
    JsonObject form(out);
    form.text("title", kForm1.title);
    append_css_rect(form.key("clientArea"), client_area(kCssDpi));
    form.text("fontFamily", kForm1.font_family);
    append_json_strings(form.key("fallbackFamilies"), kForm1.fallback_families);
    form.decimal("fontPoints", kForm1.font_points);
    JsonObject(form.key("greyedTextRule"))
        .decimal("onFaceContrast", kGreyedOnFaceContrast)
        .decimal("fromTextContrast", kGreyedFromTextContrast);
    std::string& controls = form.key("controls");
    controls += '[';
    for (const Control& control : kForm1Controls) {
      if (&control != kForm1Controls) controls += ',';
      append_control(controls, control);
    }
    controls += ']';
    std::string& cycle = form.key("tabCycle");
    cycle += '[';
    for (const Control* stop : kTabCycle) {
      if (stop != kTabCycle.front()) cycle += ',';
      append_json_string(cycle, stop->name);
    }
    cycle += ']';
  }
  return answered(out);
}

// The box for the four fields' texts, read under the separators the
// browser's language writes numbers with.
const char* seringue_calculer(
    const char* dose, std::size_t dose_length, const char* ampoule_volume,
    std::size_t ampoule_volume_length, const char* hourly_dose,
    std::size_t hourly_dose_length, const char* syringe_volume,
    std::size_t syringe_volume_length, const char* decimal,
    std::size_t decimal_length, const char* grouping,
    std::size_t grouping_length) {
  const Box box = box_for_calculer(
      seringue::calc::FieldTexts{{dose, dose_length},
                                 {ampoule_volume, ampoule_volume_length},
                                 {hourly_dose, hourly_dose_length},
                                 {syringe_volume, syringe_volume_length}},
      separators_of({decimal, decimal_length}, {grouping, grouping_length}));
  std::string& out = fresh_answer();
  append_box(out, box);
  return answered(out);
}

int seringue_selects_whole_on_focus(const char* text, std::size_t length) {
  return selects_whole_on_focus({text, length}) ? 1 : 0;
}

const char* seringue_accessible_description(int field) {
  std::string& out = fresh_answer();
  append_json_string(out, accessible_description(static_cast<Field>(field)));
  return answered(out);
}

// The report for an edit that would leave `field` `length` UTF-16 code units
// long, the length a JavaScript string counts; null when the edit fits.
const char* seringue_box_for_edit(int field, std::size_t length) {
  const std::optional<Box> box =
      box_for_edit(static_cast<Field>(field), length);
  std::string& out = fresh_answer();
  if (box) {
    append_box(out, *box);
  } else {
    out += "null";
  }
  return answered(out);
}

int seringue_field_length_limit() {
  return static_cast<int>(kFieldLengthLimit);
}

}  // extern "C"
