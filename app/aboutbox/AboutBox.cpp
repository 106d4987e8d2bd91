/*
 * Builds a fixed-size modal about dialog from widgets placed by hand and fills it from the
 * caller's strings and picture. ShowAbout runs SetUp, centres the box over its owner, then runs it
 * modally; showEvent centres it again once the window exists. A one-second timer rewrites the
 * caption from counter_, which mouse moves over the icon raise and each tick drains. Both the icon
 * and the stamp label report their events through eventFilter, and the terms text is the only
 * content fixed here.
 */
#include "app/aboutbox/AboutBox.h"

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

// The dialog's size, fixed until SetUp drops the description memo; every geometry below is laid
// out inside this 287 by 330 area.
constexpr QSize kClientSize{287, 330};
constexpr QSize kStampSize{182, 51};

const char* const kTerms =
    "사용 조건\n"
    "1. 이 프로그램은 개인이 읽을 글을 정리하는 데 자유롭게 쓸 수 있습니다.\n"
    "2. 프로그램을 고치지 않은 그대로라면 누구에게나 나누어 줄 수 있으며, 대가를 받아서는 안 됩니다.\n"
    "3. 프로그램으로 정리한 글의 저작권은 원래 글쓴이에게 있습니다. 정리한 글을 나눌 때에는 글쓴이의 "
    "뜻을 따르십시오.\n"
    "4. 프로그램은 있는 그대로 제공되며, 사용하여 생긴 결과에 대한 책임은 사용자에게 있습니다.";

// Places a value label at x 72, just right of the right-aligned captions that end at x 66; the
// role becomes its object name.
QLabel* ValueLabel(QWidget* parent, int y, const QString& role) {
    auto* label = new QLabel(parent);
    label->setObjectName(role);
    label->setGeometry(72, y, 207, 14);
    return label;
}

// The base takes the button colour, so the memo blends with the dialog, whose background role is
// the same; the vertical bar is shown even when there is nothing to scroll.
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

AboutBox::AboutBox(QWidget* parent)
    // A close button only: with no button asked for at all, window managers offer every one,
    // minimise and maximise included.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFont(look::UiFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFixedSize(kClientSize);

    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("icon"));
    icon_->setGeometry(8, 8, 48, 48);
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setPixmap(ProgramIcon().pixmap(48, 48));
    // Mouse tracking lets the icon receive MouseMove with no button held, and the filter counts
    // each of those events.
    icon_->setMouseTracking(true);
    icon_->installEventFilter(this);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("title"));
    QFont titleFont(QStringLiteral("NanumGothic"));
    titleFont.setPixelSize(29);
    title_->setFont(titleFont);
    title_->setGeometry(72, 16, 207, 29);

    int row = 0;
    for (const char* caption : {"Version :", "Date :", "By :"}) {
        auto* fieldTitle = new QLabel(QString::fromUtf8(caption), this);
        fieldTitle->setAlignment(Qt::AlignRight | Qt::AlignTop);
        fieldTitle->setGeometry(0, 62 + 19 * row++, 66, 14);
    }
    version_ = ValueLabel(this, 62, QStringLiteral("version"));
    date_ = ValueLabel(this, 81, QStringLiteral("date"));
    author_ = ValueLabel(this, 100, QStringLiteral("author"));

    // Transparent until the first click paints on it.
    stamp_ = new QLabel(this);
    stamp_->setObjectName(QStringLiteral("stamp"));
    // Created after, and lying over, the version, date and author values (x 96 to 277, y 62 to
    // 112), so once painted it covers them.
    stamp_->setGeometry(QRect(QPoint(96, 62), kStampSize));
    stamp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stamp_->installEventFilter(this);

    description_ = ReadOnlyMemo(this, {8, 119, 273, 74});
    description_->setObjectName(QStringLiteral("description"));
    terms_ = ReadOnlyMemo(this, {8, 199, 273, 95});
    terms_->setObjectName(QStringLiteral("terms"));
    terms_->setPlainText(QString::fromUtf8(kTerms));
    anchors_.Anchor(terms_, kLeft | kBottom);

    linkButton_ = new QPushButton(QStringLiteral("Visit WebSite..."), this);
    linkButton_->setObjectName(QStringLiteral("linkButton"));
    QFont linkFont = look::UiFont();
    linkFont.setUnderline(true);
    linkButton_->setFont(linkFont);
    // Without auto-default, Enter pressed while this button has focus still goes to OK, the
    // default button.
    linkButton_->setAutoDefault(false);
    linkButton_->setGeometry(8, 300, 105, 25);
    anchors_.Anchor(linkButton_, kLeft | kBottom);
    connect(linkButton_, &QPushButton::clicked, this, &AboutBox::OpenLink);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setDefault(true);
    okButton_->setGeometry(176, 300, 105, 25);
    anchors_.Anchor(okButton_, kLeft | kBottom);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    captionTimer_ = new QTimer(this);
    captionTimer_->setInterval(1000);
    connect(captionTimer_, &QTimer::timeout, this, &AboutBox::CaptionTick);
    // Started here, so the caption and the drain run from construction, before the box is shown;
    // at counter 0 the first tick keeps "About".
    captionTimer_->start();
}

void AboutBox::SetUp(const QString& title, const QString& version, const QString& author, const QString& date,
                     const QString& link, const QString& description, const QPixmap& picture) {
    title_->setText(title);
    version_->setText(version);
    author_->setText(author);
    date_->setText(date);
    if (description.isEmpty()) {
        // With the 74-pixel memo gone, 330 becomes 256 on the first call; the anchors are applied
        // only after the resize, so they work from the new size.
        setFixedSize(width(), height() - description_->height());
        description_->hide();
        anchors_.Apply();
    } else {
        description_->setPlainText(description);
    }
    if (!picture.isNull()) icon_->setPixmap(picture);
    link_ = link;
    linkButton_->setToolTip(link);
}

int AboutBox::ShowAbout(const QString& title, const QString& version, const QString& author, const QString& date,
                        const QString& link, const QString& description, const QPixmap& picture) {
    SetUp(title, version, author, date, link, description, picture);
    // Before exec there may be no native window yet, so the margins count as zero; this is a first
    // placement that showEvent refines.
    CentreOverOwner();
    return exec();
}

void AboutBox::CentreOverOwner() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Centres over the owner's whole top-level window, frame included, or else over the screen's
    // available area; with neither, the box stays where it is.
    const QRect over = owner ? owner->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (!over.isValid()) return;
    // The frame, title bar included, once the window manager has said how large it is.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize outer = size().grownBy(frame);
    // move places the frame's top-left, hence the outer size: over (0,0,1000,800) the centre is
    // (499,399), so 287 by 330 with no margins goes to (356,234).
    move(over.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOverOwner();
}

void AboutBox::CaptionTick() {
    // The caption reflects the counter before this tick's drain: 130 shows the 100 message and
    // then becomes 70.
    const std::string_view caption = AboutCaption(counter_);
    setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    counter_ = CounterAfterTick(counter_);
}

void AboutBox::IconHovered() { ++counter_; }

void AboutBox::StampClicked() {
    // Later clicks draw onto the pixmap already shown, not a fresh one; the first click starts
    // from a button-coloured fill so the stamp matches the dialog.
    QPixmap stamp = stamp_->pixmap();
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
    stamp_->setPixmap(stamp);
}

void AboutBox::OpenLink() { QDesktopServices::openUrl(QUrl(link_)); }

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == icon_ && event->type() == QEvent::MouseMove) IconHovered();
    if (watched == stamp_ && event->type() == QEvent::MouseButtonPress) StampClicked();
    // The filter only observes; whether an event stops here is left to QDialog's own filter.
    return QDialog::eventFilter(watched, event);
}

} // namespace tessaline
