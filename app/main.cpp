// Tessaline: one window that reflows serialised novels. The command line is not read.

#include <QApplication>

#include "app/QtDialogs.h"
#include "app/MainWindow.h"
#include "settings/SettingsFile.h"

int main(int, char* argv[]) {
    // Only the program's name reaches Qt, so that no argument is ever interpreted.
    static int qtArgc = 1;
    QApplication application(qtArgc, argv);
    // The name only: a display name would be appended to every window's title, "About" included.
    QApplication::setApplicationName(QString::fromUtf8(tessaline::kApplicationTitle));

    tessaline::MainWindow form(tessaline::SettingsPath());
    form.show();
    return QApplication::exec();
}
