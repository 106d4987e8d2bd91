// window_shot WINDOW-ID OUT.png: saves what the X server shows of one window.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_shot WINDOW-ID OUT.png\n");
        return 2;
    }
    // With base 0 the id may be written in hex with a 0x prefix, in octal with a leading 0, or in
    // decimal.
    const WId window = QByteArray(argv[1]).toULongLong(nullptr, 0);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Qt sees only the program name, so the window id and the output path are never parsed as Qt
    // options. qtArgc must outlive application, which keeps a reference to it.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
    if (shot.isNull() || !shot.save(out)) {
        std::fprintf(stderr, "window_shot: could not grab window %s\n", argv[1]);
        return 1;
    }
    return 0;
}
