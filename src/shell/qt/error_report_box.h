// The error report: the program's name as title, the report's text as it
// was worded, the critical icon and OK alone, modal over Form1. Whatever it
// reports, a value Calculer could not use or an edit the window refused, it
// is the same box: its text can be selected, and Ctrl+C copies it as the
// result box copies the result.
#pragma once

#include <QMessageBox>
#include <QString>

namespace seringue::shell {

class ErrorReportBox : public QMessageBox {
  Q_OBJECT

 public:
  // text: the report's lines, '\n' between them.
  ErrorReportBox(const QString& title, const QString& text, QWidget* parent);
};

}  // namespace seringue::shell
