// InstanceChannel over a QLocalServer whose socket only the same user can reach.
#include "platform/core/InstanceChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype maxRequestBytes = 4 * 1024 * 1024;

// A peer of another user is refused even if the socket's permissions were loosened.
bool peerIsSameUser(QLocalSocket *socket) {
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

InstanceChannel::InstanceChannel(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::defaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + QStringLiteral("/quillet/instance.sock");
    return QDir::tempPath() + QStringLiteral("/quillet-%1/instance.sock").arg(getuid());
}

QStringList InstanceChannel::urlsFromArguments(const QStringList &arguments, const QString &workingDir) {
    QStringList urls;
    for (const QString &argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(argument)) {
            urls.append(url.toString(QUrl::FullyEncoded));
            continue;
        }
        urls.append(QUrl::fromLocalFile(QDir(workingDir).absoluteFilePath(argument)).toString(QUrl::FullyEncoded));
    }
    return urls;
}

bool InstanceChannel::handOver(const InstanceRequest &request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs)) return false;
    QJsonObject message;
    message.insert(QStringLiteral("urls"), QJsonArray::fromStringList(request.urls));
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    }
    return socket.readLine().trimmed() == "ok";
}

bool InstanceChannel::listen() {
    const QString dir = QFileInfo(m_socketPath).absolutePath();
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        // Nobody answered our hand-over, so a socket file there is stale.
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath)) return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &InstanceChannel::acceptConnection);
    return true;
}

void InstanceChannel::acceptConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        if (socket->canReadLine()) readRequest(socket);
    }
}

void InstanceChannel::readRequest(QLocalSocket *socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxRequestBytes) socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(maxRequestBytes);
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject()) {
        socket->write("error\n");
        socket->disconnectFromServer();
        return;
    }
    InstanceRequest request;
    for (const QJsonValue &value : document.object().value(QStringLiteral("urls")).toArray())
        if (value.isString()) request.urls.append(value.toString());
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT requestReceived(request);
}
