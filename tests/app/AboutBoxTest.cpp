/*
 * Tests the about box: the caption chosen by how far a counter has climbed, the counter that mouse
 * moves over the icon raise and each caption tick drains, the labels and link that SetUp fills,
 * the layout that an empty description shrinks, the picture, the stamp drawn on a click, and the
 * dialog's flags, result and placement. Widgets are found by object name through Part, so a
 * renamed child fails every test that asks for it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/aboutbox/AboutBox.h"
#include "app/aboutbox/AboutCounter.h"

namespace tessaline {
namespace {

// A threshold counts only once the count is above it: 100 still gives the plain caption and 101
// the next one, and each caption holds up to the next hundred, except that 601 to 1000 share one.
TEST(AboutCaption, TheHighestThresholdExceededSpeaks) {
    const std::pair<int, const char*> cases[] = {
        {0, "About"},
        {100, "About"},
        {101, "까꿍2 ^__^"},
        {200, "까꿍2 ^__^"},
        {201, "정말 할짓 없으시군요"},
        {301, "하지만 바람직한 탐구정신이에요"},
        {401, "미안하지만 더 해도 아무것도 없어요"},
        {501, "..뻥이지롱"},
        {601, "진짜 마지막!"},
        {1000, "진짜 마지막!"},
        {1001, ":p 메롱~ 뿡뿡뿡~ 헤헷~"},
    };
    for (const auto& [counter, caption] : cases) EXPECT_EQ(AboutCaption(counter), caption) << counter;
}

// A part of the box, by its role.
template <typename Widget>
Widget* Part(const AboutBox& about, const char* role) {
    // findChild searches all descendants by object name; a missing part is reported with its role,
    // and null is still returned to the caller.
    auto* part = about.findChild<Widget*>(QString::fromUtf8(role));
    EXPECT_NE(part, nullptr) << role;
    return part;
}

void MoveOver(QWidget* widget, int times) {
    for (int i = 0; i < times; ++i) {
        // The x coordinate cycles over 20 positions so that successive moves land at different
        // points; each event adds one, so 130 moves give a count of 130.
        QMouseEvent move(QEvent::MouseMove, QPointF(10 + i % 20, 10), widget->mapToGlobal(QPointF(10 + i % 20, 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
}

TEST(AboutBox, TheCounterRisesWithMouseMovesAndDrainsSixtyPerTick) {
    AboutBox about;
    MoveOver(Part<QLabel>(about, "icon"), 130);
    EXPECT_EQ(about.Counter(), 130);
    // The caption comes from the count before it drains: 130 shows the 101 to 200 caption and
    // leaves 130 - 60 = 70; the next tick shows the plain caption for 70 and leaves 10.
    about.CaptionTick();
    EXPECT_EQ(about.windowTitle(), QString("까꿍2 ^__^"));
    EXPECT_EQ(about.Counter(), 70);
    about.CaptionTick();
    EXPECT_EQ(about.windowTitle(), QString("About"));
    EXPECT_EQ(about.Counter(), 10);
    // A count of 10 is left unchanged by a further tick.
    about.CaptionTick();
    EXPECT_EQ(about.Counter(), 10);
}

TEST(AboutBox, SetUpFillsTheLabelsAndKeepsTheLink) {
    AboutBox about;
    about.SetUp("Title", "1.2", "Author", "Date", "https://example.org/", "Line one\nLine two", QPixmap());
    EXPECT_EQ(Part<QLabel>(about, "title")->text(), QString("Title"));
    EXPECT_EQ(Part<QLabel>(about, "version")->text(), QString("1.2"));
    EXPECT_EQ(Part<QLabel>(about, "author")->text(), QString("Author"));
    EXPECT_EQ(Part<QLabel>(about, "date")->text(), QString("Date"));
    EXPECT_EQ(Part<QPlainTextEdit>(about, "description")->toPlainText(), QString("Line one\nLine two"));
    EXPECT_EQ(about.Link(), QString("https://example.org/"));
    EXPECT_EQ(Part<QPushButton>(about, "linkButton")->toolTip(), QString("https://example.org/"));
    // With a description the box keeps its full 287 by 330 size.
    EXPECT_EQ(about.size(), QSize(287, 330));
}

TEST(AboutBox, AnEmptyDescriptionShrinksTheBoxByTheMemoAndMovesTheBottomUp) {
    AboutBox about;
    about.SetUp("Title", "1.2", "Author", "Date", "link", "", QPixmap());
    // An empty description hides the memo and takes its 74 pixels off the height, 330 - 74 = 256,
    // and the terms box and both buttons move up by the same 74 (terms from y 199 to 125, buttons
    // from 300 to 226).
    EXPECT_EQ(about.size(), QSize(287, 330 - 74));
    EXPECT_TRUE(Part<QPlainTextEdit>(about, "description")->isHidden());
    EXPECT_EQ(Part<QPlainTextEdit>(about, "terms")->geometry(), QRect(8, 199 - 74, 273, 95));
    EXPECT_EQ(Part<QPushButton>(about, "linkButton")->geometry(), QRect(8, 300 - 74, 105, 25));
    EXPECT_EQ(Part<QPushButton>(about, "okButton")->geometry(), QRect(176, 300 - 74, 105, 25));
}

TEST(AboutBox, APictureReplacesTheIcon) {
    AboutBox about;
    QPixmap picture(48, 48);
    picture.fill(Qt::red);
    about.SetUp("Title", "1.2", "Author", "Date", "link", "text", picture);
    // The centre pixel of the 48 by 48 picture is sampled to show the icon now carries it.
    EXPECT_EQ(Part<QLabel>(about, "icon")->pixmap().toImage().pixelColor(24, 24), QColor(Qt::red));
}

TEST(AboutBox, ClickingTheBlankAreaStampsTextOnIt) {
    AboutBox about;
    // The stamp label starts with no pixmap; the click draws one.
    EXPECT_TRUE(Part<QLabel>(about, "stamp")->pixmap().isNull());
    QTest::mouseClick(Part<QLabel>(about, "stamp"), Qt::LeftButton);
    const QImage stamp = Part<QLabel>(about, "stamp")->pixmap().toImage();
    ASSERT_EQ(stamp.size(), QSize(182, 51));
    // The bottom-right pixel is taken as the background, and counting pixels that differ from it
    // shows that more than 200 were inked.
    const QColor background = stamp.pixelColor(181, 50);
    int inked = 0;
    for (int y = 0; y < stamp.height(); ++y)
        for (int x = 0; x < stamp.width(); ++x) inked += stamp.pixelColor(x, y) != background;
    EXPECT_GT(inked, 200);
}

TEST(AboutBox, OkClosesWithResultOne) {
    AboutBox about;
    about.show();
    QTest::mouseClick(Part<QPushButton>(about, "okButton"), Qt::LeftButton);
    // 1 is QDialog's Accepted result.
    EXPECT_EQ(about.result(), 1);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutBox, IsAFixedSizeDialogWithoutMinimiseOrMaximiseCentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(200, 150, 590, 417);
    owner.show();
    AboutBox about(&owner);
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)); // a close button asked for keeps the others away
    // Equal minimum and maximum sizes make the box fixed-size.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());

    about.show();
    // The two centres may differ by at most one pixel in total, allowing for halving an odd width
    // or height.
    EXPECT_LE((about.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 1);
}

} // namespace
} // namespace tessaline
