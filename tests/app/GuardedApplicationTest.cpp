#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <thread>

#include "app/GuardedApplication.h"

namespace tessaline {
namespace {

// Keys as the window system delivers them: to the window, which hands them to its focus.
void Type(QWidget& window, const char* text) {
    for (; *text; ++text) QTest::keyClick(window.windowHandle(), *text);
}

// The tests run under the program's own application object (AppTestMain).
TEST(GuardedApplication, InputThatArrivesDuringACommandIsDroppedAndTheWindowKeepsGoing) {
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* button = new QPushButton("go", &window);
    button->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    int timerFired = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        // The user types while the command runs (the window system hands the keys to the
        // window); a timer is due meanwhile.
        Type(window, "typed while busy");
        QTimer::singleShot(0, [&] { ++timerFired; });
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        GuardedApplication::Pump();
        // What the command itself sends goes through.
        field->insert("a");
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(timerFired, 1) << "progress reports let pending work run";

    field->setFocus(); // the click gave it to the button
    Type(window, "b");
    EXPECT_EQ(field->text(), "ab") << "input after the command is delivered";
}

} // namespace
} // namespace tessaline
