#include "shell/qt/error_report_box.h"

#include <QLabel>

#include "shell/qt/copy_shortcut.h"

namespace seringue::shell {

// The report quotes what was typed: it is shown as typed, never read as
// markup. Qt names the label that shows a message box's text
// "qt_msgbox_label".
ErrorReportBox::ErrorReportBox(const QString& title, const QString& text,
                               QWidget* parent)
    : QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, parent) {
  setObjectName(QStringLiteral("errorReport"));
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse |
                          Qt::TextSelectableByKeyboard);
  copy_on_ctrl_c(this, findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
}

}  // namespace seringue::shell
