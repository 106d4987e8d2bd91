#pragma once
// A one-line text field with a captioned button at its right end.

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace tessaline {

struct SideButtonEditLook {
    QColor Text; // the field's text
    QColor Background; // field and button
    QColor Border;
    QColor ButtonText;
};

class SideButtonEdit : public QWidget {
    Q_OBJECT
public:
    SideButtonEdit(const QString& buttonCaption, int buttonWidth, const SideButtonEditLook& look, QWidget* parent);

    QLineEdit* Edit() const { return edit_; }
    QToolButton* Button() const { return button_; }
    QString text() const { return edit_->text(); }
    void setText(const QString& text) { edit_->setText(text); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* edit_;
    QToolButton* button_;
    int buttonWidth_;
};

} // namespace tessaline
