// Form1 on Qt Widgets: the program's only window, built once from the layout
// table, with the two buttons' Click handlers.
//
// "Calculer" runs the Calculer command on the four fields' texts under the
// user's locale and shows either the result box ("Calcul de la PIV", OK
// alone, no icon, selectable text) or the error report, after which the
// nurse goes on: every field keeps its text. After a result the focus goes
// back where it was; after a report, to the first field it names, its text
// selected, so that the nurse corrects the right value. An edit a field
// refuses shows its report the same way. "Arrêt" ends the event loop at once
// with status 0.
#pragma once

#include <QLocale>
#include <QWidget>
#include <map>
#include <string_view>

#include "calc/fields.h"
#include "runtime/separators.h"
#include "shell/form_layout.h"

namespace seringue::shell {

struct Box;
class TextField;

class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

  // The control with the layout table's name, or nullptr.
  [[nodiscard]] QWidget* control(std::string_view name) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void calculerClicked();
  void arretClicked();

 private:
  void createControls();
  QWidget* createControl(const Control& entry);
  void orderTabStops();
  void wireBehaviour();

  void showBox(const Box& box);
  void showLater(const Box& box);
  void focusToCorrect(calc::Field field);

  std::map<std::string_view, QWidget*> controls_;
  std::map<calc::Field, TextField*> fields_;
};

// The user's decimal and grouping separators, from a Qt locale.
[[nodiscard]] runtime::Separators separators_of(const QLocale& locale);

}  // namespace seringue::shell
