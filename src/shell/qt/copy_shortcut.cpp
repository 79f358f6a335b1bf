#include "shell/qt/copy_shortcut.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>

namespace seringue::shell {

// The selection reads with paragraph separators between lines; the
// clipboard takes plain line breaks.
void copy_on_ctrl_c(QWidget* box, const QLabel* text) {
  QObject::connect(new QShortcut(QKeySequence::Copy, box),
                   &QShortcut::activated, box, [text] {
                     const QString selected = text->selectedText().replace(
                         QChar::ParagraphSeparator, u'\n');
                     QGuiApplication::clipboard()->setText(
                         selected.isEmpty() ? text->text() : selected);
                   });
}

}  // namespace seringue::shell
