// What the page asks of the core: Form1 as data, the tab cycle, the box a
// click of "Calculer" shows and the field to correct after a report, which
// field text selects whole on focus, each field's accessible description,
// and the report for an edit too long to take. The page draws and wires the
// window from these alone, so it shows what the desktop windows show and
// decides nothing of its own.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calc/fields.h"
#include "shell/form_layout.h"
#include "shell/form_model.h"

namespace seringue::shell {
namespace {

using emscripten::val;

// A CSS pixel is a ninety-sixth of an inch, whatever the screen: the
// layout's twips become CSS pixels at 96 dpi, and the browser scales those.
constexpr int kCssDpi = 96;

// The binding hands a std::string over as UTF-8, which the layout's and
// the core's texts are.
val text(std::string_view utf8) { return val(std::string(utf8)); }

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

val css_rect(const PixelRect& rect) {
  val object = val::object();
  object.set("left", rect.left);
  object.set("top", rect.top);
  object.set("width", rect.width);
  object.set("height", rect.height);
  return object;
}

val control_of(const Control& control) {
  val object = val::object();
  object.set("name", text(control.name));
  object.set("kind", kind_name(control.kind));
  object.set("text", text(control.text));
  object.set("rect", css_rect(pixel_rect(control, kCssDpi, Origin::Container)));
  object.set("tabIndex", control.tab_index);
  object.set("container", text(control.container));
  object.set("centred", control.alignment == Alignment::Centre);
  object.set("bold", control.bold);
  object.set("greyed", control.greyed);
  object.set("role", role_name(control.role));
  object.set("field", field_name(control.field));
  // A field's caption is the text of the label beside it, which names it.
  object.set("caption", control.field
                            ? text(calc::field_caption(*control.field))
                            : text({}));
  return object;
}

// The window: its title, client area in CSS pixels, design font, and
// its controls in the table's order, which is the order they are drawn in.
val form1() {
  val form = val::object();
  form.set("title", text(kForm1.title));
  form.set("clientArea", css_rect(client_area(kCssDpi)));
  form.set("fontFamily", text(kForm1.font_family));
  form.set("fontPoints", kForm1.font_points);
  val controls = val::array();
  for (const Control& control : kForm1Controls) {
    controls.call<void>("push", control_of(control));
  }
  form.set("controls", controls);
  val cycle = val::array();
  for (const Control* stop : kTabCycle) {
    cycle.call<void>("push", text(stop->name));
  }
  form.set("tabCycle", cycle);
  return form;
}

// A box as the page shows it, naming its field to correct as the page names
// its fields.
val box_object(const Box& box) {
  val object = val::object();
  object.set("kind", box.kind == Box::Kind::Result ? "result" : "error");
  object.set("title", text(box.title));
  object.set("text", text(box.text));
  object.set("fieldToCorrect", field_name(box.field_to_correct));
  return object;
}

// The box for the four fields' texts, read under the separators the
// browser's language writes numbers with.
val calculer(const std::string& dose, const std::string& ampoule_volume,
             const std::string& hourly_dose, const std::string& syringe_volume,
             const std::string& decimal, const std::string& grouping) {
  const Box box = box_for_calculer(
      calc::FieldTexts{dose, ampoule_volume, hourly_dose, syringe_volume},
      separators_of(decimal, grouping));
  return box_object(box);
}

bool selects_whole_on_focus_of(const std::string& field_text) {
  return selects_whole_on_focus(field_text);
}

val accessible_description_of(calc::Field field) {
  return text(accessible_description(field));
}

// The report for an edit that would leave `field` `length` UTF-16 code units
// long, the length a JavaScript string counts; null when the edit fits.
val box_for_edit_of(calc::Field field, std::size_t length) {
  const std::optional<Box> box = box_for_edit(field, length);
  return box ? box_object(*box) : val::null();
}

}  // namespace
}  // namespace seringue::shell

EMSCRIPTEN_BINDINGS(seringue) {
  using seringue::calc::Field;
  // Named as field_name() names them, so that core.Field[control.field]
  // finds a control's field.
  emscripten::enum_<Field>("Field")
      .value("dose", Field::Dose)
      .value("ampouleVolume", Field::AmpouleVolume)
      .value("hourlyDose", Field::HourlyDose)
      .value("syringeVolume", Field::SyringeVolume);
  emscripten::function("form1", &seringue::shell::form1);
  emscripten::function("calculer", &seringue::shell::calculer);
  emscripten::function("selectsWholeOnFocus",
                       &seringue::shell::selects_whole_on_focus_of);
  emscripten::function("accessibleDescription",
                       &seringue::shell::accessible_description_of);
  emscripten::function("boxForEdit", &seringue::shell::box_for_edit_of);
  emscripten::constant("fieldLengthLimit", seringue::shell::kFieldLengthLimit);
}
