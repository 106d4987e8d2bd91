#pragma once
// The frameless window's own chrome: the title bar, whose text is the status line, with its
// close box, and the grips along the right and bottom edges. Pressing the bar moves the window,
// pressing a grip resizes it (WindowChrome does both).

#include <QWidget>

#include "app/AnchorLayout.h"

class QLabel;
class QPushButton;

namespace tessaline {

class WindowChrome;
struct MainRegions;

class TitleBar : public QWidget {
public:
    TitleBar(WindowChrome& chrome, QWidget* window);

    // Shows the caption and repaints the bar at once: long commands keep the event loop busy,
    // and the status line is their only trace. A caption too long for the bar is shortened in
    // its middle, so that the end of the message ("저장 완료") stays visible.
    void SetStatusLine(const QString& caption);
    QString StatusLine() const { return caption_; }
    // What the bar shows of it.
    QString ShownStatusLine() const;

    void Place(const QRect& region);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowChrome& chrome_;
    void ShowCaption();

    QLabel* statusLine_;
    QString caption_;
    QPushButton* closeBox_;
    AnchorLayout anchors_;
};

class ResizeGrips : public QObject {
public:
    ResizeGrips(WindowChrome& chrome, QWidget* window);

    void Place(const MainRegions& regions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowChrome& chrome_;
    QWidget* right_;
    QWidget* bottom_;
    QWidget* corner_;
    AnchorLayout anchors_;
};

} // namespace tessaline
