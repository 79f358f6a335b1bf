// seringue: starts Form1 and runs the event loop until "Arrêt" or the
// window's closing ends it.
#include <QApplication>

#include "shell/qt/form1.h"
#include "shell/qt/form_font.h"
#include "shell/qt/qt_translations.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("seringue"));
  QApplication::setApplicationVersion(QStringLiteral(SERINGUE_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("example.seringue.calcul"));
  seringue::shell::install_qt_translations();
  seringue::shell::set_application_fonts();

  // Form1 carries the program's icon, and the boxes it opens take it from
  // their parent.
  seringue::shell::Form1 form;
  form.show();
  return QApplication::exec();
}
