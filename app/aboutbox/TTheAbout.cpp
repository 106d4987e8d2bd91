/*
 * Builds a fixed-size modal about dialog whose child widgets are public members, placed by hand
 * and filled by SetUp from the caller's strings and picture. ShowAbout runs SetUp, centres the
 * box, then runs it modally; showEvent centres it again once a native window exists. Timer1
 * redraws the caption every second from counter_, which Image1MouseMove raises and each tick
 * drains. Image1 and Image2 report mouse events through eventFilter.
 */
#include "app/aboutbox/TTheAbout.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "app/Glyphs.h"
#include "app/Look.h"
#include "app/aboutbox/AboutCounter.h"

namespace tessaline {
namespace {

// The fixed dialog size; SetUp alone reduces the height, and only when it hides the description
// memo.
constexpr QSize kClientSize{287, 330};
constexpr QSize kStampSize{182, 51};

const char* const kTerms =
    "사용 조건\n"
    "1. 이 프로그램은 개인이 읽을 글을 정리하는 데 자유롭게 쓸 수 있습니다.\n"
    "2. 프로그램을 고치지 않은 그대로라면 누구에게나 나누어 줄 수 있으며, 대가를 받아서는 안 됩니다.\n"
    "3. 프로그램으로 정리한 글의 저작권은 원래 글쓴이에게 있습니다. 정리한 글을 나눌 때에는 글쓴이의 "
    "뜻을 따르십시오.\n"
    "4. 프로그램은 있는 그대로 제공되며, 사용하여 생긴 결과에 대한 책임은 사용자에게 있습니다.";

// The value labels get a position but no object name.
QLabel* ValueLabel(QWidget* parent, int y) {
    auto* label = new QLabel(parent);
    label->setGeometry(72, y, 207, 14);
    return label;
}

// The base is repainted in the button colour so the memo matches the dialog background; the
// vertical bar always shows.
QPlainTextEdit* ReadOnlyMemo(QWidget* parent, const QRect& geometry) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    memo->setPalette(palette);
    memo->setGeometry(geometry);
    return memo;
}

} // namespace

TTheAbout::TTheAbout(QWidget* parent)
    // A close button only: with no button asked for at all, window managers offer every one,
    // minimise and maximise included.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TheAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFont(look::UiFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFixedSize(kClientSize);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 48, 48);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(ProgramIcon().pixmap(48, 48));
    // Tracking makes plain hovering produce MouseMove events, which feed the counter through the
    // filter.
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);

    LblTitle = new QLabel(this);
    LblTitle->setObjectName(QStringLiteral("LblTitle"));
    QFont titleFont(QStringLiteral("NanumGothic"));
    titleFont.setPixelSize(29);
    LblTitle->setFont(titleFont);
    LblTitle->setGeometry(72, 16, 207, 29);

    int row = 0;
    for (const char* caption : {"Version :", "Date :", "By :"}) {
        auto* fieldTitle = new QLabel(QString::fromUtf8(caption), this);
        fieldTitle->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Captions fall at y 62, 81 and 100, the same rows LblVersion, LblDate and LblAuthor use.
        fieldTitle->setGeometry(0, 62 + 19 * row++, 66, 14);
    }
    LblVersion = ValueLabel(this, 62);
    LblDate = ValueLabel(this, 81);
    LblAuthor = ValueLabel(this, 100);

    // Transparent until the first click paints on it.
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    // Stacked above the three value labels it overlaps, so after the first click its filled pixmap
    // hides them.
    Image2->setGeometry(QRect(QPoint(96, 62), kStampSize));
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->installEventFilter(this);

    MemoDescription = ReadOnlyMemo(this, {8, 119, 273, 74});
    MemoDescription->setObjectName(QStringLiteral("MemoDescription"));
    MemoTerms = ReadOnlyMemo(this, {8, 199, 273, 95});
    MemoTerms->setObjectName(QStringLiteral("MemoTerms"));
    MemoTerms->setPlainText(QString::fromUtf8(kTerms));
    anchors_.Anchor(MemoTerms, kLeft | kBottom);

    BtnLink = new QPushButton(QStringLiteral("Visit WebSite..."), this);
    BtnLink->setObjectName(QStringLiteral("BtnLink"));
    QFont linkFont = look::UiFont();
    linkFont.setUnderline(true);
    BtnLink->setFont(linkFont);
    // Enter pressed while this button has focus still triggers BtnOk rather than the link.
    BtnLink->setAutoDefault(false);
    BtnLink->setGeometry(8, 300, 105, 25);
    anchors_.Anchor(BtnLink, kLeft | kBottom);
    connect(BtnLink, &QPushButton::clicked, this, &TTheAbout::BtnLinkClick);

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnOk->setGeometry(176, 300, 105, 25);
    anchors_.Anchor(BtnOk, kLeft | kBottom);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TTheAbout::Timer1Timer);
    // Running from construction means the counter drains even while the box is hidden; a counter
    // of 0 leaves the caption "About".
    Timer1->start();
}

void TTheAbout::SetUp(const QString& title, const QString& version, const QString& author, const QString& date,
                      const QString& link, const QString& description, const QPixmap& picture) {
    LblTitle->setText(title);
    LblVersion->setText(version);
    LblAuthor->setText(author);
    LblDate->setText(date);
    if (description.isEmpty()) {
        // Shrinks by the memo's 74 pixels, for example from 330 to 256, before the anchors are
        // applied, so they see the new height.
        setFixedSize(width(), height() - MemoDescription->height());
        MemoDescription->hide();
        anchors_.Apply();
    } else {
        MemoDescription->setPlainText(description);
    }
    if (!picture.isNull()) Image1->setPixmap(picture);
    link_ = link;
    BtnLink->setToolTip(link);
}

int TTheAbout::ShowAbout(const QString& title, const QString& version, const QString& author, const QString& date,
                         const QString& link, const QString& description, const QPixmap& picture) {
    SetUp(title, version, author, date, link, description, picture);
    // May run before a native window exists, with frame margins taken as zero; showEvent centres
    // again afterwards.
    CentreOverOwner();
    return exec();
}

void TTheAbout::CentreOverOwner() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // The owner is the parent's top-level window; without one the screen's available area is used,
    // and if that is invalid too nothing moves.
    const QRect over = owner ? owner->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (!over.isValid()) return;
    // The frame, title bar included, once the window manager has said how large it is.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize outer = size().grownBy(frame);
    // Subtracts half the outer size from the centre because move sets the frame position; a 1000
    // by 800 owner at the origin puts a bare 287 by 330 box at (356,234).
    move(over.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void TTheAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOverOwner();
}

void TTheAbout::Timer1Timer() {
    // The caption is chosen before the drain, so a counter of 250 shows the 200 message and leaves
    // 190.
    const std::string_view caption = AboutCaption(counter_);
    setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    counter_ = CounterAfterTick(counter_);
}

void TTheAbout::Image1MouseMove() { ++counter_; }

void TTheAbout::Image2Click() {
    // Each click paints onto the current pixmap; only the first creates one, filled with the
    // button colour.
    QPixmap stamp = Image2->pixmap();
    if (stamp.isNull()) {
        stamp = QPixmap(kStampSize);
        stamp.fill(palette().color(QPalette::Button));
    }
    QPainter painter(&stamp);
    QFont font(QStringLiteral("NanumMyeongjo"), 40);
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    painter.setBackground(palette().color(QPalette::Button));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.drawText(QRect(QPoint(0, 0), kStampSize), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("까꿍^_^"));
    painter.end();
    Image2->setPixmap(stamp);
}

void TTheAbout::BtnLinkClick() { QDesktopServices::openUrl(QUrl(link_)); }

bool TTheAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseMove) Image1MouseMove();
    if (watched == Image2 && event->type() == QEvent::MouseButtonPress) Image2Click();
    // Events are only watched here; QDialog's filter gives the result.
    return QDialog::eventFilter(watched, event);
}

} // namespace tessaline
