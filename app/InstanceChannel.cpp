#include "app/InstanceChannel.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <QDeadlineTimer>
#include <QList>

#include <memory>
#include <optional>

namespace tessaline {
namespace {

// The start sends this mark and its paths as byte strings; the window answers that it is there
// to take them; the start says it leaves them and ends. The window takes the files only then, so
// a start that gave up waiting (and runs on its own with its files) never hands them over too.
constexpr quint32 kRequestMark = 0x54534c31; // "TSL1"
constexpr char kReady = 'R';
constexpr char kLeft = 'L';

QByteArray Request(const std::vector<std::string>& files) {
    QList<QByteArray> paths;
    for (const std::string& file : files) paths.append(QByteArray(file.data(), static_cast<qsizetype>(file.size())));
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << kRequestMark << paths;
    return bytes;
}

} // namespace

QString InstanceSocketPath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/tessaline.instance";
}

bool HandToRunningInstance(const QString& socketPath, const std::vector<std::string>& files, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
    socket.write(Request(files));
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

InstanceListener::InstanceListener(QString socketPath, FilesHandler onFiles, QObject* parent)
    : QObject(parent),
      socketPath_(std::move(socketPath)),
      onFiles_(std::move(onFiles)),
      server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceListener::Accept);
}

InstanceListener::~InstanceListener() = default;

bool InstanceListener::Listen() {
    if (server_->listen(socketPath_)) return true;
    // A socket left behind by a window that ended without closing it: nobody answers there.
    if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
    QLocalServer::removeServer(socketPath_);
    return server_->listen(socketPath_);
}

void InstanceListener::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto request = std::make_shared<std::optional<QList<QByteArray>>>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
            if (!*request) {
                QDataStream stream(socket);
                stream.startTransaction();
                quint32 mark = 0;
                QList<QByteArray> paths;
                stream >> mark >> paths;
                if (!stream.commitTransaction()) return; // the rest has yet to come
                if (mark != kRequestMark) {
                    socket->abort();
                    return;
                }
                *request = std::move(paths);
                socket->putChar(kReady);
                return;
            }
            char said = 0;
            if (!socket->getChar(&said)) return;
            socket->disconnectFromServer();
            if (said != kLeft) return;
            std::vector<std::string> files;
            for (const QByteArray& path : **request)
                files.emplace_back(path.constData(), static_cast<std::size_t>(path.size()));
            onFiles_(files);
        });
    }
}

} // namespace tessaline
