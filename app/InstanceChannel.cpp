#include "app/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <memory>
#include <optional>

#include "app/InstanceRequest.h"

namespace tessaline {
namespace {

// The start sends its request; the window answers that it is there to take the files; the start
// says it leaves them and ends. The window takes the files only then, so a start that gave up
// waiting (and runs on its own with its files) never hands them over too.
constexpr char kReady = 'R';
constexpr char kLeft = 'L';
// How long a socket has to answer to count as a running window's, and how long a start waits
// for the window another start is opening, between its tries.
constexpr int kProbeMs = 300;
constexpr int kRetryMs = 300;
constexpr int kPauseMs = 50;

} // namespace

QString InstanceSocketPath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/tessaline.instance";
}

bool HandToRunningInstance(const QString& socketPath, const std::vector<std::string>& files, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
    const std::string request = instance::EncodeRequest(files);
    socket.write(request.data(), static_cast<qint64>(request.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
    char answer = 0;
    if (!socket.getChar(&answer) || answer != kReady) return false;
    socket.putChar(kLeft);
    // Once written, the byte reaches the window even after this process has ended.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    return true;
}

struct InstanceListener::Exchange {
    std::string Received;
    std::optional<std::vector<std::string>> Files; // once the request is complete
    bool Over = false;
};

InstanceListener::InstanceListener(QString socketPath, FilesHandler onFiles, int exchangeTimeoutMs, QObject* parent)
    : QObject(parent),
      socketPath_(std::move(socketPath)),
      onFiles_(std::move(onFiles)),
      exchangeTimeoutMs_(exchangeTimeoutMs),
      server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceListener::Accept);
}

InstanceListener::~InstanceListener() = default;

bool InstanceListener::Listen() {
    // A socket that answers belongs to a running window, which keeps it (listening with access
    // options would put a new socket in its place); one left behind by a window that ended
    // without closing it answers nobody.
    QLocalSocket probe;
    probe.connectToServer(socketPath_);
    if (probe.waitForConnected(kProbeMs)) return false;
    if (server_->listen(socketPath_)) return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
    QLocalServer::removeServer(socketPath_);
    return server_->listen(socketPath_);
}

bool ClaimInstance(QLockFile& claim, const QString& socketPath, const std::vector<std::string>& files, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // A lock whose process has ended is stale at once; a running one's is never.
    claim.setStaleLockTime(0);
    while (!claim.tryLock(0)) {
        // Another start has it, and is opening its window or has it open: hand over to it.
        if (HandToRunningInstance(socketPath, files, kRetryMs)) return false;
        if (deadline.hasExpired()) return true; // it never answered: a window of our own
        QThread::msleep(kPauseMs);
    }
    return true;
}

void InstanceListener::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto exchange = std::make_shared<Exchange>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, exchange] { Serve(*socket, *exchange); });
        // A peer that never finishes would hold its socket for ever.
        QTimer::singleShot(exchangeTimeoutMs_, socket, [this, socket, exchange] {
            // What arrived while the window was busy still counts: the start may have left its files.
            Serve(*socket, *exchange);
            if (!exchange->Over) socket->abort();
        });
    }
}

void InstanceListener::Serve(QLocalSocket& socket, Exchange& exchange) {
    if (exchange.Over) return;
    const QByteArray bytes = socket.readAll();
    exchange.Received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!exchange.Files) {
        instance::ParsedRequest request = instance::ParseRequest(exchange.Received);
        if (request.Result == instance::ParsedRequest::Outcome::Incomplete) return;
        if (request.Result == instance::ParsedRequest::Outcome::Invalid) {
            exchange.Over = true;
            socket.abort();
            return;
        }
        exchange.Files = std::move(request.Files);
        exchange.Received.erase(0, request.Length);
        socket.putChar(kReady);
    }
    if (exchange.Received.empty()) return;
    exchange.Over = true;
    const bool left = exchange.Received.front() == kLeft;
    socket.disconnectFromServer();
    if (left) onFiles_(*exchange.Files);
}

} // namespace tessaline
