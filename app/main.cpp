// Tessaline: one window that reflows serialised novels. Files named on the command line are
// queued as if dropped; a later start hands them to the window already running and ends.

#include <QApplication>
#include <QLockFile>
#include <QTranslator>

#include "app/GuardedApplication.h"
#include "app/InstanceChannel.h"
#include "app/MainWindow.h"
#include "app/QtTranslations.h"
#include "app/StartFiles.h"
#include "settings/SettingsFile.h"

namespace {

// The window's class under X11 (WM_CLASS) is the application's name; docks tie the window to
// the desktop entry whose StartupWMClass says the same, so it is fixed here, not the caption.
constexpr const char* kWindowClass = "Tessaline";
constexpr const char* kDesktopEntry = "org.tessaline.Tessaline";

} // namespace

int main(int argc, char* argv[]) {
    // Only the program's name reaches Qt, so that no argument is interpreted as one of its options.
    static int qtArgc = 1;
    tessaline::GuardedApplication application(qtArgc, argv);
    // The name only: a display name would be appended to every window's title, "About" included.
    QApplication::setApplicationName(kWindowClass);
    // Under Wayland the desktop entry's name is the window's application id.
    QApplication::setDesktopFileName(kDesktopEntry);
    QTranslator qtKorean;
    tessaline::InstallQtKorean(qtKorean);

    const std::vector<std::string> files = tessaline::StartFiles(argc, argv, tessaline::WorkingFolder());
    const QString socket = tessaline::InstanceSocketPath();
    if (tessaline::HandToRunningInstance(socket, files, tessaline::kHandOverTimeoutMs)) return 0;
    // Starts that arrive together, with no window yet, open one window between them.
    QLockFile claim(socket + ".lock");
    if (!tessaline::ClaimInstance(claim, socket, files, tessaline::kHandOverTimeoutMs)) return 0;

    tessaline::MainWindow form(tessaline::SettingsPath());
    // Without the socket later starts simply open windows of their own.
    tessaline::InstanceListener listener(
        socket, [&form](const std::vector<std::string>& handed) { form.TakeHandedFiles(handed); });
    listener.Listen();
    form.show();
    form.TakeFiles(files);
    return QApplication::exec();
}
