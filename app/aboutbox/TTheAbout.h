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

class TTheAbout : public QDialog {
public:
    explicit TTheAbout(QWidget* parent = nullptr);

    // Sets the box up and shows it modally; returns the modal result (1 for OK).
    int ShowAbout(const QString& title, const QString& version, const QString& author, const QString& date,
                  const QString& link, const QString& description, const QPixmap& picture);
    // The set-up alone. An empty description hides its memo and makes the box that much
    // shorter; a null picture keeps the program's icon.
    // Places the box centred over the window that owns it (the screen when it has none).
    void CentreOverOwner();

    void SetUp(const QString& title, const QString& version, const QString& author, const QString& date,
               const QString& link, const QString& description, const QPixmap& picture);

    void Timer1Timer();
    void Image1MouseMove();
    void Image2Click();
    void BtnLinkClick();

    int Counter() const { return counter_; }
    const QString& Link() const { return link_; }

    QLabel* Image1;
    QLabel* LblTitle;
    QLabel* LblVersion;
    QLabel* LblDate;
    QLabel* LblAuthor;
    QLabel* Image2;
    QPlainTextEdit* MemoDescription;
    QPlainTextEdit* MemoTerms;
    QPushButton* BtnLink;
    QPushButton* BtnOk;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int counter_ = 0;
    QString link_;
    AnchorLayout anchors_;
};

} // namespace tessaline
