#pragma once
// The about box: the program's name, version, date and author lines, a description, the terms
// of use, and a button that opens the author's web page. Everything but the terms is handed
// in by the caller.

#include <QDialog>
#include <QPixmap>

#include "app/AnchorLayout.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tessaline {

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Sets the box up and shows it modally; returns the modal result (1 for OK).
    int ShowAbout(const QString& title, const QString& version, const QString& author, const QString& date,
                  const QString& link, const QString& description, const QPixmap& picture);
    // The set-up alone. An empty description hides its memo and makes the box that much
    // shorter; a null picture keeps the program's icon.
    void SetUp(const QString& title, const QString& version, const QString& author, const QString& date,
               const QString& link, const QString& description, const QPixmap& picture);
    // Places the box centred over the window that owns it (the screen when it has none).
    void CentreOverOwner();

    // Once a second: the caption says how far the counter got, which then drains.
    void CaptionTick();

    int Counter() const { return counter_; }
    const QString& Link() const { return link_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void IconHovered();
    void StampClicked();
    void OpenLink();

    // Each has an object name of its role, by which tests find it.
    QLabel* icon_;
    QLabel* title_;
    QLabel* version_;
    QLabel* date_;
    QLabel* author_;
    QLabel* stamp_;
    QPlainTextEdit* description_;
    QPlainTextEdit* terms_;
    QPushButton* linkButton_;
    QPushButton* okButton_;
    QTimer* captionTimer_;
    int counter_ = 0;
    QString link_;
    AnchorLayout anchors_;
};

} // namespace tessaline
