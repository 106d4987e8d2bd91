#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tessaline {

bool InstallQtKorean(QTranslator& translator) {
    // The program speaks Korean whatever the desktop's language, and so do Qt's texts in it.
    if (!translator.load(QLocale(QLocale::Korean, QLocale::SouthKorea), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace tessaline
