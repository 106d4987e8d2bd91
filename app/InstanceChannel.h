#pragma once
// One window per user: a later start of the program hands its files to the window that is
// already running, over a local socket in the user's runtime folder, and ends.

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLockFile;
class QLocalSocket;

namespace tessaline {

// The socket of the user's running window: in $XDG_RUNTIME_DIR (or Qt's private stand-in for
// it), which only the user can reach.
QString InstanceSocketPath();

// How long a start waits for the running window to take its files before opening a window of
// its own (the running one may be busy with a long batch), and so how long the window waits for a
// start that has connected to finish its request: any later it has given up.
inline constexpr int kHandOverTimeoutMs = 5000;

// Hands `files` (possibly none: the running window only comes to the front) to the window
// listening at `socketPath`. True only once that window has confirmed that it took them; false
// when none runs or it does not answer within `timeoutMs`, and the caller starts as usual.
bool HandToRunningInstance(const QString& socketPath, const std::vector<std::string>& files, int timeoutMs);

// Makes this start the one that opens the window, holding `claim` (a lock file beside the socket)
// for as long as the window runs; starts that arrive together find it held and hand their files
// over to that window once it listens. False when the files were handed over and this start
// ends; true when it opens the window, also when the holder never answered within `timeoutMs`.
bool ClaimInstance(QLockFile& claim, const QString& socketPath, const std::vector<std::string>& files, int timeoutMs);

// The running window's side: takes the files later starts hand over.
class InstanceListener : public QObject {
public:
    using FilesHandler = std::function<void(const std::vector<std::string>& files)>;

    // `onFiles` runs on the event loop, after the start that sent the files has been answered. A
    // connection that has not finished its exchange `exchangeTimeoutMs` after it came is dropped.
    InstanceListener(QString socketPath, FilesHandler onFiles, int exchangeTimeoutMs = kHandOverTimeoutMs,
                     QObject* parent = nullptr);
    ~InstanceListener() override;

    // Listens at the socket path, taking it over from a window that has gone without
    // removing it. False when the socket cannot be made, or a running window answers there.
    bool Listen();

private:
    struct Exchange;
    void Accept();
    void Serve(QLocalSocket& socket, Exchange& exchange);

    QString socketPath_;
    FilesHandler onFiles_;
    int exchangeTimeoutMs_;
    QLocalServer* server_;
};

} // namespace tessaline
