// Keeps one running Quillet per user: later launches hand their requests to the first one.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// A request from a later launch: URLs to open (absolute file URLs or other URLs) or, when
// empty, "re-open" (bring the windows forward or make a new note). newDocument asks for a new
// untitled note besides.
struct InstanceRequest {
    QStringList urls;
    bool newDocument = false;
};

// The running copy holds a lock file next to its socket for its whole life. The lock, not a
// time-out, decides who runs: a busy or stopped copy still holds it (a later launch queues its
// request in the socket and leaves), and a copy that died leaves a stale lock the next one takes.
class InstanceChannel final : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,     // this process is the one running copy
        HandedOver,  // the running copy has the request (or will read it when it gets to it)
        Alone,       // the private folder cannot be trusted: run without talking to anyone
        Unreachable, // another copy holds the lock but takes no requests
    };

    // socketPath empty: $XDG_RUNTIME_DIR/quillet/instance.sock, or a per-user folder in the temp folder.
    explicit InstanceChannel(QString socketPath = {}, QObject *parent = nullptr);
    ~InstanceChannel() override;
    InstanceChannel(const InstanceChannel &) = delete;
    InstanceChannel &operator=(const InstanceChannel &) = delete;

    static QString defaultSocketPath();
    QString socketPath() const { return m_socketPath; }
    QString lockPath() const;

    // Creates the folder with mode 0700, or accepts an existing one only when it is a real folder
    // owned by this user that nobody else can write to. False with *problem set otherwise.
    static bool prepareFolder(const QString &folder, QString *problem);

    // Becomes the running copy, or hands the request to it. While another live copy holds the lock
    // but has no socket yet (it is starting), retries for up to waitMs.
    Role start(const InstanceRequest &request, int waitMs = 10000);
    // Why start() answered Alone or Unreachable, for the person.
    QString problem() const { return m_problem; }

    // Hands the request to the copy listening on the socket: true when it acknowledged it, or
    // when the whole request is queued in its socket but it did not answer within timeoutMs.
    bool handOver(const InstanceRequest &request, int timeoutMs = 3000);
    // Takes the lock and listens; false when another live copy holds the lock. Any socket file
    // left in the way is stale once the lock is ours.
    bool listen();

    // Turns command-line arguments into URLs: paths (and relative file URLs) are made absolute
    // against workingDir, here, because the running copy's own folder means nothing to the caller.
    static QStringList urlsFromArguments(const QStringList &arguments, const QString &workingDir);
    // The same from the arguments' own bytes: a path whose name is not valid UTF-8 keeps its bytes.
    static QStringList urlsFromNativeArguments(const QList<QByteArray> &arguments, const QByteArray &workingDir);

Q_SIGNALS:
    void requestReceived(const InstanceRequest &request);

private:
    bool acquireLock();
    void acceptConnection();
    void readRequest(QLocalSocket *socket);

    QString m_socketPath;
    QString m_problem;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
