// InstanceChannel over a lock file and a QLocalServer whose folder and socket only the user can reach.
#include "platform/core/InstanceChannel.h"

#include "platform/core/NativePath.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Settles which process runs through a lock file, and carries requests to that process over a
// local socket. start() alternates between trying the lock and handing the request over, until one
// works or the wait ends. The lock's holder listens, and each connection goes through
// acceptConnection() and readRequest(), which read one line of JSON, answer "ok" or "error" and
// emit requestReceived for a good one. handOver() is the sending end of that exchange. start() and
// listen() check the folder before they touch the lock, and the lock must be held before an old
// socket file is removed.
constexpr qsizetype maxRequestBytes = 16 * 1024 * 1024;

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

// A file URL whose path is relative would be read against the running copy's folder.
bool isRelativeFileUrl(const QUrl &url) { return url.isLocalFile() && QDir::isRelativePath(url.toLocalFile()); }

} // namespace

InstanceChannel::InstanceChannel(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() {
    // The socket goes before the lock, so whoever takes the lock next finds no live socket.
    m_server.reset();
}

QString InstanceChannel::defaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + QStringLiteral("/quillet/instance.sock");
    return QDir::tempPath() + QStringLiteral("/quillet-%1/instance.sock").arg(getuid());
}

QString InstanceChannel::lockPath() const {
    return QFileInfo(m_socketPath).absolutePath() + QStringLiteral("/instance.lock");
}

bool InstanceChannel::prepareFolder(const QString &folder, QString *problem) {
    auto refuse = [&](const QString &why) {
        if (problem) *problem = why.arg(QDir::toNativeSeparators(folder));
        return false;
    };
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray path = QFile::encodeName(folder);
    // The last folder is made by mkdir rather than mkpath so that it has mode 0700 from the start.
    // EEXIST is no failure here: the checks below decide whether what exists will do.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return refuse(tr("The folder \u201c%1\u201d couldn\u2019t be created."));
    // lstat: a link planted there is refused, not followed.
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return refuse(tr("\u201c%1\u201d isn\u2019t a folder."));
    if (info.st_uid != getuid()) return refuse(tr("The folder \u201c%1\u201d belongs to another user."));
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return refuse(tr("Other users can change the folder \u201c%1\u201d."));
    // Write access for others was refused above; mere read or search bits, as in 0755, are taken
    // away instead.
    if ((info.st_mode & 077) != 0) ::chmod(path.constData(), 0700);
    return true;
}

bool InstanceChannel::acquireLock() {
    // A lock already held must be kept: replacing the QLockFile would destroy the old one and
    // release it. listen() relies on this when start() calls it with the lock taken.
    if (m_lock && m_lock->isLocked()) return true;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Age means nothing: a copy that is busy or stopped for hours still runs. Only a lock whose
    // process is gone is stale.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

InstanceChannel::Role InstanceChannel::start(const InstanceRequest &request, int waitMs) {
    if (!prepareFolder(QFileInfo(m_socketPath).absolutePath(), &m_problem)) return Role::Alone;
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (acquireLock()) {
            // A failed listen() leaves the role Primary, since the lock is still ours and no other
            // launch can take it.
            if (!listen())
                m_problem = tr("Other launches of Quillet can\u2019t reach this one: %1").arg(m_server->errorString());
            return Role::Primary;
        }
        // LockFailedError means another process holds the lock, which is worth retrying. Other
        // errors, such as a folder that can't be written, end the wait at once.
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_problem =
                tr("The lock file \u201c%1\u201d can\u2019t be used.").arg(QDir::toNativeSeparators(lockPath()));
            return Role::Alone;
        }
        if (handOver(request)) return Role::HandedOver;
        // Checked after both attempts, so even a waitMs of 0 tries the lock and the socket once.
        if (deadline.hasExpired()) {
            m_problem = tr("Quillet is already running but doesn\u2019t respond.");
            return Role::Unreachable;
        }
        QThread::msleep(100);
    }
}

QStringList InstanceChannel::urlsFromArguments(const QStringList &arguments, const QString &workingDir) {
    QStringList urls;
    for (const QString &argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        // A one-letter scheme is taken as part of a file name, so "a:b" is a path, and so is an
        // argument that names an existing file even if it reads like a URL.
        if (url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(argument)) {
            if (isRelativeFileUrl(url))
                urls.append(QUrl::fromLocalFile(QDir::cleanPath(QDir(workingDir).absoluteFilePath(url.toLocalFile())))
                                .toString(QUrl::FullyEncoded));
            else
                urls.append(url.toString(QUrl::FullyEncoded));
            continue;
        }
        urls.append(QUrl::fromLocalFile(QDir::cleanPath(QDir(workingDir).absoluteFilePath(argument)))
                        .toString(QUrl::FullyEncoded));
    }
    return urls;
}

QStringList InstanceChannel::urlsFromNativeArguments(const QList<QByteArray> &arguments, const QByteArray &workingDir) {
    QStringList urls;
    for (const QByteArray &argument : arguments) {
        // The folder is tested too, because a relative argument is joined to it and its bytes
        // would be lost just the same.
        if (NativePath::isRepresentable(argument) && NativePath::isRepresentable(workingDir)) {
            urls += urlsFromArguments({QFile::decodeName(argument)}, QFile::decodeName(workingDir));
            continue;
        }
        const QByteArray absolute = argument.startsWith('/') ? argument : workingDir + '/' + argument;
        urls.append(NativePath::fileUrl(absolute).toString(QUrl::FullyEncoded));
    }
    return urls;
}

bool InstanceChannel::handOver(const InstanceRequest &request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs)) return false;
    QJsonObject message;
    message.insert(QStringLiteral("urls"), QJsonArray::fromStringList(request.urls));
    if (request.newDocument) message.insert(QStringLiteral("newDocument"), true);
    // The newline ends the message. Compact JSON has none of its own, as line breaks inside
    // strings are escaped.
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QDeadlineTimer deadline(timeoutMs);
    // The answer may arrive in pieces, so the waits share one deadline instead of each getting the
    // full timeoutMs.
    while (!socket.canReadLine()) {
        if (socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) continue;
        // The whole request sits in the running copy's socket: a copy that is busy (or stopped)
        // reads it when it gets to it.
        return socket.error() == QLocalSocket::SocketTimeoutError && socket.state() == QLocalSocket::ConnectedState;
    }
    return socket.readLine().trimmed() == "ok";
}

bool InstanceChannel::listen() {
    if (!prepareFolder(QFileInfo(m_socketPath).absolutePath(), &m_problem) || !acquireLock()) return false;
    if (!m_server) {
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server.get(), &QLocalServer::newConnection, this, &InstanceChannel::acceptConnection);
    }
    if (m_server->isListening()) return true;
    // A socket file left by a process that died would make listen() fail because the address is in
    // use.
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

void InstanceChannel::acceptConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // The line may have arrived before readyRead was connected, and no further signal need
        // follow for it.
        if (socket->canReadLine()) readRequest(socket);
    }
}

void InstanceChannel::readRequest(QLocalSocket *socket) {
    if (!socket->canReadLine()) {
        // An unfinished line stays buffered until more arrives, but a sender that passes 16 MiB
        // without a newline is cut off.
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
    request.newDocument = document.object().value(QStringLiteral("newDocument")).toBool();
    // Entries that aren't strings and relative file URLs are dropped without failing the request.
    // A missing "urls" gives an empty list.
    for (const QJsonValue &value : document.object().value(QStringLiteral("urls")).toArray())
        if (value.isString() && !isRelativeFileUrl(QUrl(value.toString()))) request.urls.append(value.toString());
    // Answered before the signal is emitted, so slow work in a receiver doesn't keep the other
    // launch waiting.
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT requestReceived(request);
}
