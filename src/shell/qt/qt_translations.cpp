/*
 * Loads Qt's base translations and registers them with the application object, which must exist
 * before the call.
 */
#include "shell/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace seringue::shell {

void install_qt_translations() {
  // Qt keeps only a pointer to an installed translator, so the parent keeps it alive.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale::system(), QStringLiteral("qtbase"),
                       QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace seringue::shell
