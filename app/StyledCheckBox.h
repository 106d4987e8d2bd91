#pragma once
// A check box drawn in the window's own colours: box border, box fill and mark each have one.
// Like every QAbstractButton, setting its state from code emits `clicked` never; only the
// user's click does.

#include <QCheckBox>
#include <QColor>

namespace tessaline {

struct CheckBoxColours {
    QColor Text, Border, Fill, Mark;
};

class StyledCheckBox : public QCheckBox {
    Q_OBJECT
public:
    StyledCheckBox(const QString& caption, const CheckBoxColours& colours, QWidget* parent);

    // The box and the caption, so that the control sizes itself to its caption.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    CheckBoxColours colours_;
};

} // namespace tessaline
