// Files named on the command line reach the queue as if dropped; a later start hands its files
// to the running window, or starts on its own when none answers.

#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLockFile>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "support/Converted.h"
#include "support/Korean.h"
#include "app/InstanceChannel.h"
#include "app/InstanceRequest.h"
#include "app/StartFiles.h"

namespace tessaline::test {
namespace {

namespace fs = std::filesystem;

class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaline-instance-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        socket_ = QString::fromStdString((folder_ / "tessaline.instance").string());
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Hands `files` over from another thread, as another process would, while this thread's
    // event loop serves the listener; returns what the handing start was told.
    static bool HandOver(const QString& socket, const std::vector<std::string>& files, int timeoutMs) {
        auto handed = std::async(std::launch::async, [&] { return HandToRunningInstance(socket, files, timeoutMs); });
        while (handed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) QTest::qWait(5);
        return handed.get();
    }

    fs::path folder_;
    QString socket_;
};

TEST_F(InstanceChannelTest, TheRunningWindowTakesTheFilesOfALaterStart) {
    std::vector<std::vector<std::string>> received;
    InstanceListener listener(socket_, [&](const std::vector<std::string>& files) { received.push_back(files); });
    ASSERT_TRUE(listener.Listen());

    const std::vector<std::string> files = {"/novels/1화.txt", "/novels/\xB1\xE8.txt", "/novels/folder"};
    EXPECT_TRUE(HandOver(socket_, files, 5000));
    EXPECT_TRUE(HandOver(socket_, {}, 5000)); // no files: the window only comes to the front
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 2000));
    EXPECT_EQ(received[0], files);
    EXPECT_EQ(received[1], std::vector<std::string>{});
}

TEST_F(InstanceChannelTest, WithoutARunningWindowTheStartGoesOnByItself) {
    EXPECT_FALSE(HandToRunningInstance(socket_, {"/a.txt"}, 1000));

    // A socket left by a window that ended without closing it: no answer, and the next window
    // takes the socket over.
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_.toStdString();
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_FALSE(HandToRunningInstance(socket_, {"/a.txt"}, 1000));

    std::vector<std::string> received;
    InstanceListener listener(socket_, [&](const std::vector<std::string>& files) { received = files; });
    ASSERT_TRUE(listener.Listen());
    EXPECT_TRUE(HandOver(socket_, {"/a.txt"}, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == std::vector<std::string>{"/a.txt"}; }, 2000));
}

// A second window's listener never takes the socket of a window that answers there.
TEST_F(InstanceChannelTest, ARunningWindowKeepsItsSocket) {
    std::vector<std::string> received;
    InstanceListener running(socket_, [&](const std::vector<std::string>& files) { received = files; });
    ASSERT_TRUE(running.Listen());
    InstanceListener second(socket_, [](const std::vector<std::string>&) { FAIL() << "the second window took files"; });
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(HandOver(socket_, {"/a.txt"}, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == std::vector<std::string>{"/a.txt"}; }, 2000));
}

// Two starts with no window: the first claims the window; the second waits for it to listen and
// hands its files over instead of opening a window of its own.
TEST_F(InstanceChannelTest, StartsArrivingTogetherOpenOneWindow) {
    QLockFile first(socket_ + ".lock");
    ASSERT_TRUE(ClaimInstance(first, socket_, {"/a.txt"}, 1000));
    auto second = std::async(std::launch::async, [&] {
        QLockFile claim(socket_ + ".lock");
        return ClaimInstance(claim, socket_, {"/b.txt"}, 5000);
    });
    QTest::qWait(400); // the first start makes its window meanwhile
    std::vector<std::string> received;
    InstanceListener listener(socket_, [&](const std::vector<std::string>& files) { received = files; });
    ASSERT_TRUE(listener.Listen());
    while (second.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) QTest::qWait(5);
    EXPECT_FALSE(second.get()); // it handed over and ends
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == std::vector<std::string>{"/b.txt"}; }, 2000));
}

TEST_F(InstanceChannelTest, AWindowThatDoesNotAnswerKeepsNoFilesFromTheStartThatGaveUp) {
    std::vector<std::string> received;
    InstanceListener listener(socket_, [&](const std::vector<std::string>& files) { received = files; });
    ASSERT_TRUE(listener.Listen());

    // The window is busy (no event loop runs) while the start waits, and gives up.
    EXPECT_FALSE(HandToRunningInstance(socket_, {"/a.txt"}, 300));
    // Once the window is free again it finds the start gone, which keeps its files itself.
    QTest::qWait(200);
    EXPECT_TRUE(received.empty());
}

// A peer that connects, sends `bytes` and then nothing more: what it hears back, and whether the
// window closed the connection within `waitMs`.
struct PeerHeard {
    std::string Answer;
    bool Closed = false;
};

PeerHeard SendAndListen(const std::string& socketPath, const std::string& bytes, int waitMs) {
    PeerHeard heard;
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(peer);
        return heard;
    }
    if (!bytes.empty() && ::write(peer, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ::close(peer);
        return heard;
    }
    const timeval wait{waitMs / 1000, waitMs % 1000 * 1000};
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[64];
    ssize_t n;
    while ((n = ::read(peer, buffer, sizeof buffer)) > 0) heard.Answer.append(buffer, static_cast<std::size_t>(n));
    heard.Closed = n == 0; // not waited in vain
    ::close(peer);
    return heard;
}

TEST_F(InstanceChannelTest, APeerThatDoesNotFinishItsExchangeIsDropped) {
    std::vector<std::vector<std::string>> received;
    InstanceListener listener(
        socket_, [&](const std::vector<std::string>& files) { received.push_back(files); }, 200);
    ASSERT_TRUE(listener.Listen());
    const std::string request = instance::EncodeRequest({"/a.txt"});
    const struct {
        const char* name;
        std::string bytes;
        std::string answer;
    } kCases[] = {
        {"nothing", "", ""},
        {"half a request", request.substr(0, request.size() - 2), ""},
        {"a request but no leaving", request, "R"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto heard = std::async(std::launch::async, [&] { return SendAndListen(socket_.toStdString(), c.bytes, 3000); });
        while (heard.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) QTest::qWait(5);
        const PeerHeard peer = heard.get();
        EXPECT_TRUE(peer.Closed);
        EXPECT_EQ(peer.Answer, c.answer);
    }
    EXPECT_TRUE(received.empty());
    // A start that finishes in time still hands its files over.
    EXPECT_TRUE(HandOver(socket_, {"/b.txt"}, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 2000));
}

TEST(StartFiles, ArePathsFromTheWorkingFolder) {
    const char* argv[] = {"tessaline", "1화.txt", "/novels/2화.txt", "", "sub/folder", "-x"};
    EXPECT_EQ(StartFiles(6, argv, "/home/reader"),
              (std::vector<std::string>{"/home/reader/1화.txt", "/novels/2화.txt", "/home/reader/sub/folder",
                                        "/home/reader/-x"}));
    EXPECT_EQ(StartFiles(2, argv, "/"), std::vector<std::string>{"/1화.txt"});
    EXPECT_EQ(StartFiles(1, argv, "/home/reader"), std::vector<std::string>{});
}

class StartFilesWindowTest : public WindowTest {
protected:
    TempFolder folder;

    // Hands `files` over from another thread, as a later start would, while this thread's event
    // loop serves the window's listener.
    void HandOver(const QString& socket, const std::vector<std::string>& files) {
        auto handed = std::async(std::launch::async, [&] { return HandToRunningInstance(socket, files, 5000); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return handed.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 6000));
        ASSERT_TRUE(handed.get());
    }
};

TEST_F(StartFilesWindowTest, FilesAndFoldersAreQueuedAsIfDroppedAndTheFirstIsOpened) {
    for (const char* name : {"a.txt", "sub/10화.txt", "sub/2화.TXT", "sub/notes.doc", "b.txt"})
        WriteBytes(folder / name, std::string(name) + "\r\n");
    form.Controls().CheckBox("ChkAutoOpen")->setChecked(true);

    form.TakeFiles({folder / "a.txt", folder / "sub", folder / "missing.txt", folder / "b.txt"});
    EXPECT_EQ(form.Queue().Entries().Paths(), (std::vector<std::string>{folder / "a.txt", folder / "sub/2화.TXT",
                                                                        folder / "sub/10화.txt", folder / "b.txt"}));
    EXPECT_EQ(form.Document().CurrentFile, folder / "a.txt");
    EXPECT_EQ(form.Document().SourceText, "a.txt\r\n");
    EXPECT_EQ(form.Statuses.back(), Status("파일을 찾을 수 없습니다 : missing.txt"));

    // As after a drop, a folder first opens nothing.
    form.TakeFiles({folder / "sub", folder / "b.txt"});
    EXPECT_EQ(form.Queue().Entries().Size(), 7u);
    EXPECT_EQ(form.Document().CurrentFile, folder / "a.txt");
}

TEST_F(StartFilesWindowTest, ALaterStartsFilesReachTheRunningWindowWhichComesToTheFront) {
    WriteBytes(folder / "a.txt", "a\r\n");
    form.Controls().CheckBox("ChkAutoOpen")->setChecked(true);
    const QString socket = QString::fromStdString(folder / "tessaline.instance");
    InstanceListener listener(socket, [this](const std::vector<std::string>& files) { form.TakeHandedFiles(files); });
    ASSERT_TRUE(listener.Listen());
    form.showMinimized();

    auto handed = std::async(std::launch::async, [&] {
        return HandToRunningInstance(socket, {folder / "a.txt", folder / "없는파일.txt"}, 5000);
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return handed.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 6000));
    EXPECT_TRUE(handed.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Queue().Entries().Size() == 1; }, 2000));
    EXPECT_EQ(form.Document().CurrentFile, folder / "a.txt");
    EXPECT_EQ(form.Statuses.back(), Status("파일을 찾을 수 없습니다 : 없는파일.txt"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
}

// "Open with" on a file while the window shows another: the handed file is shown as one chosen
// in the queue, in whichever tab is up, and the status line is its own.
TEST_F(StartFilesWindowTest, AHandedFileIsShownAsOneChosenInTheQueueInTheTabThatIsUp) {
    const std::string first = folder / "first.txt";
    const std::string handed = folder / "handed.txt";
    WriteBytes(first, K("1화⏎첫 이야기의 첫 줄이⏎여기서 끊깁니다.⏎"));
    WriteBytes(handed, K("2화⏎건네받은 이야기는 조금 더 길고 그 첫 줄도⏎여기서 끊깁니다.⏎"));
    const QString socket = QString::fromStdString(folder / "tessaline.instance");
    InstanceListener listener(socket, [this](const std::vector<std::string>& files) { form.TakeHandedFiles(files); });
    ASSERT_TRUE(listener.Listen());

    const struct {
        Tab tab;
        std::string status; // how the last status line begins
    } cases[] = {
        {Tab::Source, "화면 구현 완료"},
        {Tab::Converted, "화면 구현 완료"},
        {Tab::Contents, "목차 1개"},
        {Tab::Settings, "handed.txt 열기 완료."}, // shown once a tab is chosen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        form.Queue().Entries().Clear();
        form.TakeFiles({first});
        PreviewTabs(form)->setCurrentIndex(static_cast<int>(c.tab));
        ASSERT_EQ(form.Document().CurrentFile, first);
        form.Statuses.clear();

        HandOver(socket, {handed});
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.Document().CurrentFile == handed; }, 2000));

        EXPECT_EQ(form.Queue().Entries().Paths(), (std::vector<std::string>{first, handed}));
        const QItemSelectionModel& selection = *QueueList(form)->selectionModel();
        EXPECT_EQ(selection.selectedRows().size(), 1);
        EXPECT_TRUE(selection.isRowSelected(1, {}));
        EXPECT_EQ(selection.currentIndex().row(), 1);
        EXPECT_EQ(PreviewTabs(form)->currentIndex(), static_cast<int>(c.tab));
        ASSERT_FALSE(form.Statuses.empty());
        EXPECT_TRUE(form.Statuses.back().starts_with(Status(c.status))) << form.Statuses.back();

        TextViewer* source = PreviewPane(form, Pane::Source);
        TextViewer* converted = PreviewPane(form, Pane::Converted);
        switch (c.tab) {
        case Tab::Source:
            EXPECT_TRUE(converted->isHidden());
            EXPECT_TRUE(source->PlainText().startsWith(QStringLiteral("2화\n건네받은"))) << source->PlainText().toStdString();
            break;
        case Tab::Converted:
            EXPECT_TRUE(source->isHidden());
            EXPECT_EQ(form.Document().ResultText, test::Converted(ReadBytes(handed)));
            EXPECT_TRUE(converted->Shows(form.Document().ResultText));
            break;
        case Tab::Contents:
            EXPECT_TRUE(form.Document().ResultValid);
            break;
        case Tab::Settings:
            EXPECT_FALSE(form.Settings().isHidden());
            EXPECT_FALSE(form.Document().ResultValid);
            break;
        }
        PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Source));
    }
}

} // namespace
} // namespace tessaline::test
