// A tiny HTTPS server on 127.0.0.1 for update-check tests: a throw-away authority and certificate
// made with openssl, and canned answers per path.
#pragma once

#include <QHash>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

// Makes a certificate authority and a server certificate by running openssl in a temporary
// directory, then listens on a loopback port and answers requests from a table of prepared byte
// strings. The constructor does all the setup and blocks while openssl runs, so a caller checks
// isReady() first, hands authority() to its client as a root certificate, registers answers with
// route() and builds addresses with url(). Each accepted socket gathers its request in m_requests
// until the headers are complete, and answer() then looks up the path. Connections and data arrive
// as Qt signals, so the thread's event loop must run for a request to be answered.
class LocalHttpsServer {
public:
    LocalHttpsServer() {
        const QString dir = m_dir.path();
        // Waits up to 30 seconds for one command; one that cannot start, times out or exits with a
        // non-zero code gives false and so ends the && chain below.
        const auto openssl = [&](std::initializer_list<const char *> words) {
            QStringList arguments;
            for (const char *word : words) arguments.append(QString::fromLatin1(word));
            QProcess process;
            process.setWorkingDirectory(dir);
            process.start(QStringLiteral("openssl"), arguments);
            return process.waitForFinished(30000) && process.exitCode() == 0;
        };
        // An authority, then a server certificate for 127.0.0.1 signed by it.
        m_ready = openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                           "/CN=Quillet Test CA", "-keyout", "ca.key", "-out", "ca.pem"}) &&
                  openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "server.key",
                           "-out", "server.csr"}) &&
                  writeFile(path("ext.cnf"), "subjectAltName=IP:127.0.0.1\n") &&
                  openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                           "-days", "2", "-extfile", "ext.cnf", "-out", "server.pem"});
        if (!m_ready) return;
        m_authority = QSslCertificate::fromPath(path("ca.pem"));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificateChain(QSslCertificate::fromPath(path("server.pem")));
        tls.setPrivateKey(QSslKey(readFile(path("server.key")), QSsl::Rsa));
        m_server.setSslConfiguration(tls);
        // QSslServer queues a connection here after its TLS handshake, so m_connections does not
        // count plain TCP connects that never finish one.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // With no port given the system picks a free one, which url() reads back; m_ready now
        // stands for the listening as well.
        m_ready = m_server.listen(QHostAddress::LocalHost);
    }

    bool isReady() const { return m_ready; }
    QList<QSslCertificate> authority() const { return m_authority; }
    // The path follows the port directly, so it must begin with a slash.
    QUrl url(const QString &path, const QString &scheme = QStringLiteral("https")) const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_server.serverPort()).arg(path));
    }
    int connections() const { return m_connections; }
    // The whole answer for a path (status line, headers, body); a path with none never answers.
    void route(const QString &path, const QByteArray &response) { m_routes.insert(path, response); }
    // Each extra header must end with its own CR LF, because the blank line before the body is
    // appended right after them.
    static QByteArray response(int status, const QByteArray &body, const QByteArray &headers = {}) {
        return "HTTP/1.1 " + QByteArray::number(status) +
               " X\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n" + headers + "\r\n" + body;
    }

private:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    static bool writeFile(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    static QByteArray readFile(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void answer(QTcpSocket *socket) {
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        // "GET /a?b=1 HTTP/1.1" gives "/a?b=1": the query is part of the key that route() must
        // have been given.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        // This ends the life of what request refers to, so the path is copied out first.
        m_requests.remove(socket);
        if (!m_routes.contains(path)) return; // hangs
        socket->write(m_routes.value(path));
        // Closes only after the pending bytes have been written.
        socket->disconnectFromHost();
    }

    QTemporaryDir m_dir;
    QSslServer m_server;
    QList<QSslCertificate> m_authority;
    QHash<QString, QByteArray> m_routes;
    QHash<QTcpSocket *, QByteArray> m_requests;
    int m_connections = 0;
    bool m_ready = false;
};
