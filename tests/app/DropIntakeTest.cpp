// Qt drags fed to the drop-target component: what reaches OnDragDropFile, how each Qt event is
// answered, and which widgets Qt offers a drag to at all.

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/QtDropIntake.h"

namespace tessaline::test {
namespace {

using Names = std::vector<std::string>;

// The paths hold non-ASCII letters and spaces, a folder and an upper-case extension, to show each
// is passed through whole.
const std::string kFile1 = "/tmp/drop/1화 시작.txt";
const std::string kFolder = "/tmp/drop/외전";
const std::string kFile2 = "/tmp/drop/b.TXT";
// A web address, not a file, so it is taken as the link.
const std::string kLink = "https://example.com/novel/12";

// Mime data as a drag source would fill it: format name and raw bytes.
using Formats = std::vector<std::pair<QString, QByteArray>>;

// Each path becomes an encoded file URL on its own CRLF-ended line, as text/uri-list carries them.
QByteArray UriList(const Names& paths) {
    QByteArray list;
    for (const auto& path : paths) list += QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded() + "\r\n";
    return list;
}

// text/x-moz-url as browsers write it: UTF-16 in the machine's order.
QByteArray Utf16(const QString& text) {
    // Two bytes per UTF-16 unit in host order, with no byte-order mark and no terminator.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Only the listed formats are set, so a case with none gives an empty drag.
std::unique_ptr<QMimeData> Mime(const Formats& formats) {
    auto mime = std::make_unique<QMimeData>();
    for (const auto& [format, bytes] : formats) mime->setData(format, bytes);
    return mime;
}

// --- Reading a Qt drag's data ---

struct ReadCase {
    const char* Name;
    Formats Data;
    // nullopt means the drag yields no file list, which EXPECT_EQ tells apart from an empty one.
    std::optional<Names> Files;
    // The link expected from FormatText(kLinkFormat), or nullopt when none is found.
    std::optional<std::string> Link;
};

TEST(MimeDraggedData, ReadsLocalFilesAsTheFileListAndTheFirstOtherUrlAsTheLink) {
    // A file URL in the x-moz-url form, used to show that a local file there is skipped as a link.
    const QString mozFile = QUrl::fromLocalFile("/tmp/drop/a.txt").toString();
    // Local file URLs become the file list in drag order and comment lines are skipped; the link
    // is the first non-file URL, taken from text/x-moz-url before text/uri-list, and _NETSCAPE_URL
    // is read too; text/plain yields neither.
    const std::vector<ReadCase> cases = {
        {"nothing", {}, std::nullopt, std::nullopt},
        {"plain text is neither", {{"text/plain", "https://example.com/text"}}, std::nullopt, std::nullopt},
        {"files and a folder in order, whole and in UTF-8",
         {{"text/uri-list", UriList({kFile1, kFolder, kFile2})}},
         Names{kFile1, kFolder, kFile2},
         std::nullopt},
        {"a name that is no UTF-8 keeps its bytes",
         {{"text/uri-list", "file:///tmp/drop/%C7%D1%B1%DB.txt\r\n"}},
         Names{"/tmp/drop/\xC7\xD1\xB1\xDB.txt"},
         std::nullopt},
        {"file urls are files, the other url is the link",
         {{"text/uri-list", UriList({kFile1}) + kLink.c_str() + "\r\n" + UriList({kFile2})}},
         Names{kFile1, kFile2},
         kLink},
        {"comment lines are no link",
         {{"text/uri-list", "# dragged from a browser\r\n" + QByteArray(kLink.c_str()) + "\r\n"}},
         std::nullopt,
         kLink},
        {"the first of several links",
         {{"text/uri-list", "https://first.example/\r\nhttps://second.example/\r\n"}},
         std::nullopt,
         "https://first.example/"},
        {"x-moz-url: the url line, not the title",
         {{"text/x-moz-url", Utf16(QString::fromStdString(kLink) + "\n제목 12화")}},
         std::nullopt,
         kLink},
        {"x-moz-url comes before the uri list",
         {{"text/uri-list", "https://uri.example/\r\n"}, {"text/x-moz-url", Utf16("https://moz.example/\ntitle")}},
         std::nullopt,
         "https://moz.example/"},
        {"a file in x-moz-url is no link",
         {{"text/x-moz-url", Utf16(mozFile + "\na.txt")},
          {"text/uri-list", UriList({"/tmp/drop/a.txt"}) + "https://uri.example/\r\n"}},
         Names{"/tmp/drop/a.txt"},
         "https://uri.example/"},
        {"_NETSCAPE_URL: the url line",
         {{"_NETSCAPE_URL", "https://netscape.example/\ntitle"}},
         std::nullopt,
         "https://netscape.example/"},
    };
    // Each case builds fresh mime data and reads both the file list and the link from it, so no
    // case's data reaches the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto mime = Mime(c.Data);
        const MimeDraggedData data(*mime);
        EXPECT_EQ(data.FileList(), c.Files);
        EXPECT_EQ(data.FormatText(kLinkFormat), c.Link);
    }
}

TEST(MimeDraggedData, OffersNoOtherFormatEvenWhenTheDragCarriesIt) {
    const auto mime = Mime({{"text/plain", "a dragged text"}, {"text/uri-list", "https://example.com/\r\n"}});
    const MimeDraggedData data(*mime);
    // Only the link format is served; asking for a raw format the drag carries still gives
    // nullopt.
    EXPECT_EQ(data.FormatText("text/plain"), std::nullopt);
    EXPECT_EQ(data.FormatText("text/uri-list"), std::nullopt);
}

// --- Drags over a window ---

struct Answer {
    bool Accepted;
    Qt::DropAction Action;
    // Defaulted equality and the printer below let EXPECT_EQ compare answers and report them.
    friend bool operator==(const Answer&, const Answer&) = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& a) {
    return out << (a.Accepted ? "accepted" : "ignored") << " action " << int(a.Action);
}

// The answer every delivered drag must get: accepted, with the action set to copy.
const Answer kCopied{true, Qt::CopyAction};

// The drag offers all three actions, so the adapter must choose copy itself.
constexpr Qt::DropActions kOffered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Events are taken by forwarding reference so temporaries can be sent; the answer is read back
// from the event after the receiver has handled it.
template <typename Event>
Answer Send(QObject* receiver, Event&& event) {
    // A proposal other than a copy, so that the answer's copy is the adapter's doing.
    event.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(receiver, &event);
    return {event.isAccepted(), event.dropAction()};
}

// The default points lie inside each viewport the tests use; the move and the drop share theirs.
Answer Enter(QObject* to, const QMimeData& mime, QPoint at = {5, 5}) {
    return Send(to, QDragEnterEvent(at, kOffered, &mime, Qt::LeftButton, Qt::NoModifier));
}
Answer Move(QObject* to, const QMimeData& mime, QPoint at = {6, 6}) {
    return Send(to, QDragMoveEvent(at, kOffered, &mime, Qt::LeftButton, Qt::NoModifier));
}
Answer DropOn(QObject* to, const QMimeData& mime, QPoint at = {6, 6}) {
    return Send(to, QDropEvent(at, kOffered, &mime, Qt::LeftButton, Qt::NoModifier));
}
void Leave(QObject* to) {
    // A leave event carries no data, so only the receiver is needed.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(to, &leave);
}

// A window like the main one: a list and a text edit that take drops, a text edit that must
// not, and a tool bar with a button.
class DropWindow : public ::testing::Test {
protected:
    DropWindow() {
        drag.AllExt = true;
        // Each delivery is recorded, and the sender must be this fixture's drag object.
        drag.OnDragDropFile = [this](TBK_Drag& sender, const Names& files) {
            EXPECT_EQ(&sender, &drag);
            drops.push_back(files);
        };
        // The layout and every widget are owned by window through Qt's parent chain.
        auto* layout = new QVBoxLayout(&window);
        toolBar = new QToolBar(&window);
        button = new QPushButton("Save", toolBar);
        toolBar->addWidget(button);
        list = new QListWidget(&window);
        memo = new QPlainTextEdit("source text", &window);
        memoNew = new QPlainTextEdit("converted text", &window);
        for (QWidget* w : {static_cast<QWidget*>(toolBar), static_cast<QWidget*>(list), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(memoNew)})
            layout->addWidget(w);
        // The list and the source memo are registered with the intake, while the converted memo is
        // made to refuse drops, standing for a pane that must not take them.
        intake.Register(list);
        intake.Register(memo);
        RefuseDrops(memoNew);
        window.resize(400, 600);
    }

    // Files, as a file manager offers them: the URL list and the paths as text.
    static std::unique_ptr<QMimeData> FilesDrag(const Names& paths) {
        QByteArray text;
        for (const auto& path : paths) text += QByteArray(path.c_str()) + "\n";
        return Mime({{"text/uri-list", UriList(paths)}, {"text/plain", text}});
    }

    TBK_Drag drag;
    std::vector<Names> drops;
    QWidget window;
    QToolBar* toolBar;
    QPushButton* button;
    QListWidget* list;
    QPlainTextEdit* memo;
    QPlainTextEdit* memoNew;
    // Declared after drag, so it is built once drag exists and destroyed before it, as it is
    // handed drag at construction.
    QtDropIntake intake{drag};
};

struct DataCase {
    const char* Name;
    Formats Data;
    // Written into drag.Enabled before the case runs; false must refuse even data that would
    // otherwise be delivered.
    bool Enabled;
    std::optional<Names> Delivered; // nothing: the drag is refused
};

TEST_F(DropWindow, RegisteredViewportsDeliverWhatTheDragCarriesAsACopy) {
    const QByteArray files = UriList({kFile1, kFolder, kFile2});
    const QByteArray fileText = QByteArray(kFile1.c_str()) + "\n";
    // A link comes after the files whichever format carries it; text alone, and any drag while
    // disabled, is refused.
    const std::vector<DataCase> cases = {
        {"files and a folder",
         {{"text/uri-list", files}, {"text/plain", fileText}},
         true,
         Names{kFile1, kFolder, kFile2}},
        {"files and a link: the link last",
         {{"text/uri-list", UriList({kFile1}) + kLink.c_str() + "\r\n" + UriList({kFile2})}},
         true,
         Names{kFile1, kFile2, kLink}},
        {"files and a browser's link",
         {{"text/uri-list", files}, {"text/x-moz-url", Utf16(QString::fromStdString(kLink) + "\nt")}},
         true,
         Names{kFile1, kFolder, kFile2, kLink}},
        {"a link alone", {{"text/uri-list", QByteArray(kLink.c_str()) + "\r\n"}}, true, Names{kLink}},
        {"text alone", {{"text/plain", "a dragged sentence"}}, true, std::nullopt},
        {"a folder while disabled", {{"text/uri-list", UriList({kFolder})}, {"text/plain", "x"}}, false, std::nullopt},
    };
    // Both registered viewports must behave the same.
    for (QWidget* viewport : {list->viewport(), memo->viewport()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (viewport == list->viewport() ? " on the list" : " on the memo"));
            // Recorded drops and the enabled flag are reset for each case, since one fixture lives
            // through every case of both loops.
            drops.clear();
            drag.Enabled = c.Enabled;
            const auto mime = Mime(c.Data);
            // Enter, move and drop each get the same answer: a copy when the data is delivered,
            // not accepted otherwise.
            for (const Answer answer : {Enter(viewport, *mime), Move(viewport, *mime), DropOn(viewport, *mime)}) {
                if (c.Delivered) {
                    EXPECT_EQ(answer, kCopied);
                } else {
                    EXPECT_FALSE(answer.Accepted);
                }
            }
            if (c.Delivered) {
                EXPECT_EQ(drops, std::vector<Names>{*c.Delivered});
                // TargetOf finds the target registered for this viewport; its Files must match
                // what was delivered.
                EXPECT_EQ(drag.TargetOf(viewport)->Files(), *c.Delivered) << "judged by another window's target";
            } else {
                EXPECT_TRUE(drops.empty());
            }
            // The edit's own drop handling would have inserted the dragged text.
            EXPECT_EQ(memo->toPlainText(), QString("source text"));
            // An empty list, like the unchanged memo, shows that the widgets' own drop handling
            // never ran.
            EXPECT_EQ(list->count(), 0);
        }
    }
}

// Qt itself sends the moves, the leave and the drop of a drag to the widget that took its entry.
TEST_F(DropWindow, AMoveRepeatsTheEntryVerdictTheDropJudgesAgainAndALeaveEndsTheDrag) {
    // Events go straight to the viewport here, as Qt routes them once the entry has been taken.
    QWidget* viewport = list->viewport();
    const TDropTarget* target = drag.TargetOf(viewport);
    ASSERT_NE(target, nullptr);
    const auto text = Mime({{"text/plain", "a dragged sentence"}});
    const auto files = FilesDrag({kFile1});
    int leaves = 0;
    // Counts leave calls so the test can show that exactly one leave ends the drag.
    drag.OnDragLeaveFile = [&](TBK_Drag&) { ++leaves; };

    EXPECT_EQ(Enter(viewport, *files), kCopied);
    // The move carries plain text but is still copied, because the verdict from the entry with
    // files stands.
    EXPECT_EQ(Move(viewport, *text), kCopied) << "a move must not judge the data again";
    EXPECT_FALSE(DropOn(viewport, *text).Accepted) << "the drop must judge the dropped data";
    EXPECT_TRUE(drops.empty());

    // A fresh entry starts the drag again before it is left.
    EXPECT_EQ(Enter(viewport, *files), kCopied);
    Leave(viewport);
    // After the leave the target no longer holds an accepted drag, and nothing was delivered.
    EXPECT_FALSE(target->Accepted());
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(drops.empty());
}

// Qt offers a drag to the innermost widget under the pointer that accepts drops, so these drags
// go to the window as the platform sends them, not to a chosen widget.
TEST_F(DropWindow, QtOffersDragsOnlyToTheRegisteredWidgets) {
    // The window must be shown and exposed so it has a platform window for Qt to route drags
    // through.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow* platformWindow = window.windowHandle();
    ASSERT_NE(platformWindow, nullptr);
    const auto files = FilesDrag({kFile1, kFolder});

    struct RouteCase {
        const char* Name;
        QWidget* Under; // the widget under the pointer
        bool Reaches;
    };
    const RouteCase cases[] = {
        {"the list", list->viewport(), true},
        {"the registered edit", memo->viewport(), true},
        {"the refused edit", memoNew->viewport(), false},
        {"the tool bar's button", button, false},
        {"the tool bar", toolBar, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        drops.clear();
        // A corner of the tool bar that its button does not cover.
        const QPoint local = c.Under == toolBar ? QPoint(toolBar->width() - 3, 3) : c.Under->rect().center();
        const QPoint at = c.Under->mapTo(&window, local);
        // Confirms the point lies over the intended widget, so a layout change fails here rather
        // than in the routing checks.
        ASSERT_EQ(window.childAt(at), c.Under);

        // Sent to the platform window, so Qt picks the widget under the point, and only a widget
        // that accepts drops can answer.
        const Answer entered = Enter(platformWindow, *files, at);
        if (entered.Accepted) {
            EXPECT_EQ(Move(platformWindow, *files, at), kCopied);
            EXPECT_EQ(DropOn(platformWindow, *files, at), kCopied);
        } else {
            // A refused entry is ended with a leave so the next case starts without a drag in
            // progress.
            Leave(platformWindow);
        }
        EXPECT_EQ(entered.Accepted, c.Reaches);
        // A widget that is reached delivers both paths in one drop; the others deliver nothing.
        const std::vector<Names> expected = c.Reaches ? std::vector<Names>{{kFile1, kFolder}} : std::vector<Names>{};
        EXPECT_EQ(drops, expected);
    }
    // Neither edit's text changes, whether it took the drop or refused it.
    EXPECT_EQ(memo->toPlainText(), QString("source text"));
    EXPECT_EQ(memoNew->toPlainText(), QString("converted text"));
}

TEST(QtDropIntake, TheGuardReceivesTheDropHandlersErrorAndTheDropIsNotTaken) {
    TBK_Drag drag;
    drag.AllExt = true;
    // The drop handler throws, to show where its error goes.
    drag.OnDragDropFile = [](TBK_Drag&, const Names&) { throw std::runtime_error("queue is busy"); };
    std::vector<std::string> caught;
    // The guard wraps calls into the handler; this one catches and records the error message.
    QtDropIntake intake(drag, [&](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& error) {
            caught.emplace_back(error.what());
        }
    });
    QListWidget list;
    intake.Register(&list);
    const auto mime = Mime({{"text/uri-list", UriList({kFile1})}});

    // The entry is still accepted, since only the drop calls the handler.
    EXPECT_EQ(Enter(list.viewport(), *mime), kCopied);
    // A drop whose handler failed is not accepted, and its error reached the guard exactly once.
    EXPECT_FALSE(DropOn(list.viewport(), *mime).Accepted);
    EXPECT_EQ(caught, std::vector<std::string>{"queue is busy"});
}

} // namespace
} // namespace tessaline::test
