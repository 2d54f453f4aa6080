// Keeps one running Quillet per user: later launches hand their requests to the first one.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

// A request from a later launch: URLs to open (absolute file URLs or other URLs) or, when
// empty, "re-open" (bring the windows forward or make a new note).
struct InstanceRequest {
    QStringList urls;
};

class InstanceChannel final : public QObject {
    Q_OBJECT
public:
    // socketPath empty: $XDG_RUNTIME_DIR/quillet/instance.sock, or a per-user path in the temp folder.
    explicit InstanceChannel(QString socketPath = {}, QObject *parent = nullptr);
    ~InstanceChannel() override;
    InstanceChannel(const InstanceChannel &) = delete;
    InstanceChannel &operator=(const InstanceChannel &) = delete;

    static QString defaultSocketPath();
    QString socketPath() const { return m_socketPath; }

    // Tries to hand the request to a running instance; true when that instance acknowledged it.
    bool handOver(const InstanceRequest &request, int timeoutMs = 3000);
    // Becomes the running instance; a stale socket left by a crashed instance is replaced.
    bool listen();

    // Turns command-line arguments into URLs: paths are made absolute against workingDir.
    static QStringList urlsFromArguments(const QStringList &arguments, const QString &workingDir);

Q_SIGNALS:
    void requestReceived(const InstanceRequest &request);

private:
    void acceptConnection();
    void readRequest(QLocalSocket *socket);

    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};
