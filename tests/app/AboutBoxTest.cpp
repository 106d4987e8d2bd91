#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/aboutbox/AboutCounter.h"
#include "app/aboutbox/TTheAbout.h"

namespace tessaline {
namespace {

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

void MoveOver(QWidget* widget, int times) {
    for (int i = 0; i < times; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(10 + i % 20, 10), widget->mapToGlobal(QPointF(10 + i % 20, 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
}

TEST(AboutBox, TheCounterRisesWithMouseMovesAndDrainsSixtyPerTick) {
    TTheAbout about;
    MoveOver(about.Image1, 130);
    EXPECT_EQ(about.Counter(), 130);
    about.Timer1Timer();
    EXPECT_EQ(about.windowTitle(), QString("까꿍2 ^__^"));
    EXPECT_EQ(about.Counter(), 70);
    about.Timer1Timer();
    EXPECT_EQ(about.windowTitle(), QString("About"));
    EXPECT_EQ(about.Counter(), 10);
    about.Timer1Timer();
    EXPECT_EQ(about.Counter(), 10);
}

TEST(AboutBox, SetUpFillsTheLabelsAndKeepsTheLink) {
    TTheAbout about;
    about.SetUp("Title", "1.2", "Author", "Date", "https://example.org/", "Line one\nLine two", QPixmap());
    EXPECT_EQ(about.LblTitle->text(), QString("Title"));
    EXPECT_EQ(about.LblVersion->text(), QString("1.2"));
    EXPECT_EQ(about.LblAuthor->text(), QString("Author"));
    EXPECT_EQ(about.LblDate->text(), QString("Date"));
    EXPECT_EQ(about.MemoDescription->toPlainText(), QString("Line one\nLine two"));
    EXPECT_EQ(about.Link(), QString("https://example.org/"));
    EXPECT_EQ(about.BtnLink->toolTip(), QString("https://example.org/"));
    EXPECT_EQ(about.size(), QSize(287, 330));
}

TEST(AboutBox, AnEmptyDescriptionShrinksTheBoxByTheMemoAndMovesTheBottomUp) {
    TTheAbout about;
    about.SetUp("Title", "1.2", "Author", "Date", "link", "", QPixmap());
    EXPECT_EQ(about.size(), QSize(287, 330 - 74));
    EXPECT_TRUE(about.MemoDescription->isHidden());
    EXPECT_EQ(about.MemoTerms->geometry(), QRect(8, 199 - 74, 273, 95));
    EXPECT_EQ(about.BtnLink->geometry(), QRect(8, 300 - 74, 105, 25));
    EXPECT_EQ(about.BtnOk->geometry(), QRect(176, 300 - 74, 105, 25));
}

TEST(AboutBox, APictureReplacesTheIcon) {
    TTheAbout about;
    QPixmap picture(48, 48);
    picture.fill(Qt::red);
    about.SetUp("Title", "1.2", "Author", "Date", "link", "text", picture);
    EXPECT_EQ(about.Image1->pixmap().toImage().pixelColor(24, 24), QColor(Qt::red));
}

TEST(AboutBox, ClickingTheBlankAreaStampsTextOnIt) {
    TTheAbout about;
    EXPECT_TRUE(about.Image2->pixmap().isNull());
    QTest::mouseClick(about.Image2, Qt::LeftButton);
    const QImage stamp = about.Image2->pixmap().toImage();
    ASSERT_EQ(stamp.size(), QSize(182, 51));
    const QColor background = stamp.pixelColor(181, 50);
    int inked = 0;
    for (int y = 0; y < stamp.height(); ++y)
        for (int x = 0; x < stamp.width(); ++x) inked += stamp.pixelColor(x, y) != background;
    EXPECT_GT(inked, 200);
}

TEST(AboutBox, OkClosesWithResultOne) {
    TTheAbout about;
    about.show();
    QTest::mouseClick(about.BtnOk, Qt::LeftButton);
    EXPECT_EQ(about.result(), 1);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutBox, IsAFixedSizeDialogWithoutMinimiseOrMaximiseCentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(200, 150, 590, 417);
    owner.show();
    TTheAbout about(&owner);
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)); // a close button asked for keeps the others away
    EXPECT_EQ(about.minimumSize(), about.maximumSize());

    about.show();
    EXPECT_LE((about.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 1);
}

} // namespace
} // namespace tessaline
