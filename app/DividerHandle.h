#pragma once
// A thin vertical strip that the left mouse button drags sideways.

#include <QWidget>

namespace tessaline {

class DividerHandle : public QWidget {
    Q_OBJECT
public:
    explicit DividerHandle(QWidget* parent);

signals:
    void pressed();
    // How far the mouse has travelled sideways since the press, while the button is held.
    void dragged(int deltaX);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int pressX_ = 0;
    bool dragging_ = false;
};

} // namespace tessaline
