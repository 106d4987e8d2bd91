/*
 * Checks InputDuringWork: while any Scope is alive, keys typed into the watched window are
 * dropped, yet a timer, another window's input and an event the command sends itself all go
 * through. Scopes nest, so only the outermost one ending clears Busy, and input typed afterwards
 * arrives normally.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "app/InputDuringWork.h"

namespace tessaline {
namespace {

TEST(InputDuringWork, DropsInputWhileACommandRunsAndKeepsEverythingElseGoing) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    InputDuringWork work(&window);
    QLineEdit dialogField; // another window, as a dialog that a command opens
    field->setFocus();
    int timerFired = 0;
    {
        InputDuringWork::Scope command(work);
        {
            InputDuringWork::Scope nested(work);
        }
        EXPECT_TRUE(work.Busy()) << "an inner command ending leaves the outer one busy";
        QTest::keyClicks(field, "typed while busy");
        QTest::keyClicks(&dialogField, "dialog");
        QTimer::singleShot(0, [&] { ++timerFired; });
        // The wait lets the zero-delay timer come due before Pump runs it.
        QTest::qWait(60);
        work.Pump();
        // A command's own events go through.
        QKeyEvent own(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(field, &own);
    }
    EXPECT_FALSE(work.Busy());
    EXPECT_EQ(timerFired, 1);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(dialogField.text(), "dialog");
    QTest::keyClicks(field, "b");
    EXPECT_EQ(field->text(), "ab") << "input after the command is delivered";
}

} // namespace
} // namespace tessaline
