#pragma once
// Korean for Qt's own texts: the buttons of message boxes, the file dialogs, input boxes and
// context menus that Qt draws itself.

class QTranslator;

namespace tessaline {

// Loads Qt's Korean translations from where the system keeps them (Debian: the package
// qt6-translations-l10n) into `translator` and installs it for the application. False, and
// nothing installed, when they are not there: Qt's texts then stay English.
bool InstallQtKorean(QTranslator& translator);

} // namespace tessaline
