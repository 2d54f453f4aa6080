// InstanceChannel: hand-over to a listening instance, stale sockets, argument conversion.
#include "platform/core/InstanceChannel.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>
#include <future>
#include <sys/stat.h>

// Turns command line arguments into URLs, then passes requests between two channels that share a
// socket path. The server needs this thread's event loop while the client blocks, so the client
// runs on its own thread and the test keeps polling. A plain file in the socket's place covers the
// leftover case.
TEST(InstanceChannel, ArgumentsBecomeAbsoluteFileUrlsAndOtherUrlsPassThrough) {
    const QString dir = testsupport::makeTempDir();
    QFile(dir + QStringLiteral("/a b.txt")).open(QIODevice::WriteOnly);
    const QStringList urls =
        InstanceChannel::urlsFromArguments({QStringLiteral("a b.txt"), QStringLiteral("/abs/n.txt"),
                                            QStringLiteral("https://example.com/x"), QStringLiteral("new.txt")},
                                           dir);
    ASSERT_EQ(urls.size(), 4);
    EXPECT_EQ(QUrl(urls[0]).toLocalFile(), dir + QStringLiteral("/a b.txt"));
    EXPECT_EQ(QUrl(urls[1]).toLocalFile(), QStringLiteral("/abs/n.txt"));
    EXPECT_EQ(urls[2], QStringLiteral("https://example.com/x"));
    // new.txt does not exist, yet it still becomes a file URL in the given folder.
    EXPECT_EQ(QUrl(urls[3]).toLocalFile(), dir + QStringLiteral("/new.txt"));
}

TEST(InstanceChannel, ARunningInstanceReceivesTheRequest) {
    // The folder q does not exist yet, so listen has to create it.
    const QString socket = testsupport::makeTempDir() + QStringLiteral("/q/instance.sock");
    InstanceChannel server(socket);
    ASSERT_TRUE(server.listen());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(socket).absolutePath()).constData(), &info), 0);
    // The mask 077 picks out the rights of group and others, which must all be off.
    EXPECT_EQ(info.st_mode & 077, 0u) << "only the owner may reach the socket";

    QStringList received;
    bool gotRequest = false;
    QObject::connect(&server, &InstanceChannel::requestReceived, [&](const InstanceRequest &request) {
        received = request.urls;
        gotRequest = true;
    });
    // The client blocks, so it runs on another thread while this one serves.
    auto client = std::async(std::launch::async, [socket] {
        InstanceChannel channel(socket);
        return channel.handOver(InstanceRequest{{QStringLiteral("file:///tmp/x.txt")}});
    });
    ASSERT_TRUE(testsupport::runUntil([&] { return gotRequest; }));
    // Polled with a zero wait: blocking on the future here would stop the event loop that the
    // client may still need.
    ASSERT_TRUE(testsupport::runUntil(
        [&] { return client.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(client.get());
    EXPECT_EQ(received, QStringList{QStringLiteral("file:///tmp/x.txt")});
}

TEST(InstanceChannel, NobodyListeningMeansHandOverFailsAndAStaleSocketIsReplaced) {
    const QString socket = testsupport::makeTempDir() + QStringLiteral("/q/instance.sock");
    QDir().mkpath(QFileInfo(socket).absolutePath());
    QFile stale(socket); // a leftover file where the socket should be
    stale.open(QIODevice::WriteOnly);
    stale.close();
    InstanceChannel channel(socket);
    // The path exists but nobody answers on it, so the hand-over fails; listen must then replace
    // the file.
    EXPECT_FALSE(channel.handOver(InstanceRequest{}, 500));
    EXPECT_TRUE(channel.listen());
}
