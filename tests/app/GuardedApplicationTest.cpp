#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <thread>

#include "app/GuardedApplication.h"

namespace tessaline {
namespace {

// The tests run under the program's own application object (AppTestMain).
TEST(GuardedApplication, InputThatArrivesDuringACommandIsDroppedAndTheWindowKeepsGoing) {
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* button = new QPushButton("go", &window);
    button->move(0, 40);
    window.show();
    field->setFocus();

    int timerFired = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        // The user types while the command runs; a timer is due meanwhile.
        QTest::keyClicks(field, "typed while busy");
        QTimer::singleShot(0, [&] { ++timerFired; });
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        GuardedApplication::Pump();
        // What the command itself sends goes through.
        field->insert("a");
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(timerFired, 1) << "progress reports let pending work run";

    field->setFocus();
    QTest::keyClicks(field, "b");
    EXPECT_EQ(field->text(), "ab") << "input after the command is delivered";
}

} // namespace
} // namespace tessaline
