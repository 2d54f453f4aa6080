// One running copy per user: the lock decides, a busy copy still gets the request, a dead copy's
// lock is taken over, and a private folder that others control is never used.
#include "platform/core/InstanceChannel.h"
#include "platform/core/NativePath.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QUrl>
#include <gtest/gtest.h>
#include <csignal>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts several channels on one socket path and checks the role each gets: the first is Primary,
// later ones hand over their request, and one that finds the lock held but no socket is
// Unreachable. A folder that others can control gives Alone. Later launches run on a second
// thread, since the primary serves from this thread's event loop. The remaining tests follow paths
// into URLs and back, with relative names and bytes that are not UTF-8.
QString socketIn(const QString &folder) { return folder + QStringLiteral("/instance.sock"); }

template <typename T>
bool isReady(const std::future<T> &future) {
    // A zero wait only asks for the state, so the caller's event loop is not held up.
    return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
}

} // namespace

TEST(InstanceLock, ABusyCopyKeepsRunningAloneAndGetsTheRequestWhenItGetsToIt) {
    const QString socket = socketIn(testsupport::makeTempDir() + QStringLiteral("/q"));
    InstanceChannel running(socket);
    ASSERT_EQ(running.start(InstanceRequest{}), InstanceChannel::Role::Primary);
    QStringList received;
    QObject::connect(&running, &InstanceChannel::requestReceived,
                     [&](const InstanceRequest &request) { received = request.urls; });

    // This thread does not serve while the later launch runs: the first copy is busy.
    auto later = std::async(std::launch::async, [socket] {
        InstanceChannel channel(socket);
        return channel.start(InstanceRequest{{QStringLiteral("file:///tmp/a.txt")}}, 2000);
    });
    // Blocks this thread, so the primary handles no events until the later launch has returned.
    later.wait();
    EXPECT_EQ(later.get(), InstanceChannel::Role::HandedOver) << "a later launch never becomes a second copy";
    EXPECT_TRUE(QFileInfo::exists(socket)) << "the busy copy's socket is left alone";

    // Only now does the event loop run, and the request left by the finished launch must still
    // arrive.
    ASSERT_TRUE(testsupport::runUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{QStringLiteral("file:///tmp/a.txt")});
}

TEST(InstanceLock, ALaterLaunchIsAnsweredAtOnceByACopyThatServes) {
    const QString socket = socketIn(testsupport::makeTempDir() + QStringLiteral("/q"));
    InstanceChannel running(socket);
    ASSERT_EQ(running.start(InstanceRequest{}), InstanceChannel::Role::Primary);
    auto later = std::async(std::launch::async, [socket] { return InstanceChannel(socket).start(InstanceRequest{}); });
    // Calling get() directly would block the thread that has to answer the launch.
    ASSERT_TRUE(testsupport::runUntil([&] { return isReady(later); }));
    EXPECT_EQ(later.get(), InstanceChannel::Role::HandedOver);
}

TEST(InstanceLock, TheLockOfACopyKilledOutrightIsTakenOver) {
    const QString folder = testsupport::makeTempDir() + QStringLiteral("/q");
    const QString socket = socketIn(folder);
    ASSERT_TRUE(InstanceChannel::prepareFolder(folder, nullptr));
    // Worked out before the fork, so parent and child use the same lock file.
    const QString lockPath = InstanceChannel(socket).lockPath();
    // A copy that took the lock and a socket file, then was killed with SIGKILL.
    const pid_t child = fork();
    if (child == 0) {
        // Taken in the child, so the lock file names a process that will soon be gone.
        QLockFile lock(lockPath);
        if (!lock.tryLock(0)) _exit(2);
        QFile(socket).open(QIODevice::WriteOnly);
        ::kill(getpid(), SIGKILL);
        // _exit ends the child without running the exit handlers it inherited from the test
        // program. The codes 2 and 3 also fail the signal check below.
        _exit(3);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // Besides giving the status, this reaps the child; until then its process id would still exist
    // and the owner could seem alive.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by SIGKILL means the lock's destructor never ran, so the lock file is still there.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(QFileInfo::exists(lockPath));
    // However old the lock file, only a dead owner makes it stale.
    QFile(lockPath).setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);

    InstanceChannel next(socket);
    EXPECT_EQ(next.start(InstanceRequest{}, 1000), InstanceChannel::Role::Primary);
    // A further launch shows that the new primary really serves, and did not just take the lock.
    auto later =
        std::async(std::launch::async, [socket] { return InstanceChannel(socket).start(InstanceRequest{}, 1000); });
    ASSERT_TRUE(testsupport::runUntil([&] { return isReady(later); }));
    EXPECT_EQ(later.get(), InstanceChannel::Role::HandedOver);
}

TEST(InstanceLock, ALiveCopyWithoutASocketIsNeverReplaced) {
    const QString folder = testsupport::makeTempDir() + QStringLiteral("/q");
    ASSERT_TRUE(InstanceChannel::prepareFolder(folder, nullptr));
    const QString socket = socketIn(folder);
    // The lock belongs to this living process, but nothing listens on the socket.
    QLockFile held(InstanceChannel(socket).lockPath());
    ASSERT_TRUE(held.tryLock(0));
    // QLockFile can treat a lock as stale by its age alone, so the file is made a day old to show
    // that age does not count while the owner lives.
    QFile(held.fileName()).setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);

    InstanceChannel later(socket);
    // Neither Primary nor HandedOver would be right: the lock has a live owner, and nobody can
    // take the request.
    EXPECT_EQ(later.start(InstanceRequest{}, 300), InstanceChannel::Role::Unreachable);
    EXPECT_FALSE(later.problem().isEmpty());
    // Listening directly must respect the lock as well.
    EXPECT_FALSE(later.listen());
}

TEST(InstanceLock, AFolderOthersControlIsRefusedAndTheCopyRunsAlone) {
    const QString base = testsupport::makeTempDir();
    QDir(base).mkpath(QStringLiteral("real"));
    struct Case {
        const char *name;
        // Puts the unsuitable entry at the path it is given, before prepareFolder sees it.
        std::function<void(const QString &)> plant;
    };
    const std::vector<Case> cases = {
        {"writable by everyone",
         [](const QString &path) {
             // The mode is set in a second step because the umask limits what mkpath grants.
             QDir().mkpath(path);
             ::chmod(QFile::encodeName(path), 0777);
         }},
        {"writable by the group",
         [](const QString &path) {
             QDir().mkpath(path);
             ::chmod(QFile::encodeName(path), 0770);
         }},
        {"a link to a folder", [&](const QString &path) { QFile::link(base + QStringLiteral("/real"), path); }},
        {"a file", [](const QString &path) { QFile(path).open(QIODevice::WriteOnly); }},
        {"another user's",
         [](const QString &path) {
             QDir().mkpath(path);
             ::chmod(QFile::encodeName(path), 0700);
             // Giving a folder away usually needs privileges. Where that fails, the folder is
             // opened to everyone instead, so it must be refused either way.
             if (::chown(QFile::encodeName(path), 65534, 65534) != 0) ::chmod(QFile::encodeName(path), 0777);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the spaces of the case name into hyphens, so each case has its own path, such as
        // "writable-by-everyone".
        const QString folder =
            base + QLatin1Char('/') + QString::fromLatin1(c.name).replace(QLatin1Char(0x20), QLatin1Char(0x2d));
        c.plant(folder);
        QString problem;
        EXPECT_FALSE(InstanceChannel::prepareFolder(folder, &problem));
        EXPECT_FALSE(problem.isEmpty());
    }

    // Someone else's folder with a socket waiting for our paths: nothing reaches it.
    const QString taken = base + QStringLiteral("/taken");
    QDir().mkpath(taken);
    ::chmod(QFile::encodeName(taken), 0777);
    QLocalServer intruder;
    // A real listener, so a channel that skipped the folder check would manage to connect.
    ASSERT_TRUE(intruder.listen(socketIn(taken)));
    InstanceChannel channel(socketIn(taken));
    EXPECT_EQ(channel.start(InstanceRequest{{QStringLiteral("file:///home/me/secret.txt")}}),
              InstanceChannel::Role::Alone);
    EXPECT_FALSE(channel.problem().isEmpty());
    // Gives a connection attempt the chance to show up before the test looks for one.
    testsupport::spinEventLoop();
    EXPECT_FALSE(intruder.hasPendingConnections());
    // Not even a lock file may be left in the refused folder.
    EXPECT_FALSE(QFileInfo::exists(InstanceChannel(socketIn(taken)).lockPath()));
}

TEST(InstanceLock, AFreshFolderIsPrivateAndTheFallbackNamesTheUser) {
    const QString folder = testsupport::makeTempDir() + QStringLiteral("/fresh");
    ASSERT_TRUE(InstanceChannel::prepareFolder(folder, nullptr));
    struct stat info {};
    // lstat looks at the entry itself, so a link would not pass for the folder it points to.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    // Compared in full: the owner has every right and nobody else has any.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The environment belongs to the whole process, so the value is kept and put back at the end.
    // isNull tells an unset variable from one that was set but empty.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    // The temporary folder is shared between users, so the user id is part of the name.
    EXPECT_EQ(InstanceChannel::defaultSocketPath(),
              QDir::tempPath() + QStringLiteral("/quillet-%1/instance.sock").arg(getuid()));
    if (!runtime.isNull()) qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(InstanceLock, RelativePathsAreResolvedByTheCallerNotByTheRunningCopy) {
    const QString dir = testsupport::makeTempDir();
    // Resolved against dir/sub, which need not exist: "../b.txt" becomes dir/b.txt, and the
    // relative file URL lands in dir/sub/notes.
    const QStringList urls = InstanceChannel::urlsFromArguments(
        {QStringLiteral("file:notes/a.txt"), QStringLiteral("../b.txt")}, dir + QStringLiteral("/sub"));
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(QUrl(urls[0]).toLocalFile(), dir + QStringLiteral("/sub/notes/a.txt"));
    EXPECT_EQ(QUrl(urls[1]).toLocalFile(), dir + QStringLiteral("/b.txt"));

    // The running copy ignores a relative file URL rather than reading it against its own folder.
    const QString socket = socketIn(dir + QStringLiteral("/q"));
    InstanceChannel running(socket);
    ASSERT_EQ(running.start(InstanceRequest{}), InstanceChannel::Role::Primary);
    // Optional, so that a request whose URLs were all dropped can be told from no request at all.
    std::optional<QStringList> received;
    QObject::connect(&running, &InstanceChannel::requestReceived,
                     [&](const InstanceRequest &request) { received = request.urls; });
    auto later = std::async(std::launch::async, [socket] {
        // Calls handOver with ready-made URLs, so the relative one reaches the running copy
        // unresolved.
        return InstanceChannel(socket).handOver(
            InstanceRequest{{QStringLiteral("file:a.txt"), QStringLiteral("file:///tmp/b.txt")}});
    });
    ASSERT_TRUE(testsupport::runUntil([&] { return received.has_value() && isReady(later); }));
    EXPECT_EQ(*received, QStringList{QStringLiteral("file:///tmp/b.txt")});
}

TEST(InstanceLock, ANameThatIsNotUtf8KeepsItsBytesThroughTheUrl) {
    // Neither \xe9 before a space nor \xff is valid UTF-8, so a QString cannot carry this name
    // unchanged.
    const QByteArray path("/tmp/caf\xe9 \xff.txt");
    ASSERT_FALSE(NativePath::isRepresentable(path));
    const QUrl url = NativePath::fileUrl(path);
    // Goes through the encoded string and back, since requests carry their URLs as strings.
    EXPECT_EQ(NativePath::fromUrl(QUrl(url.toString(QUrl::FullyEncoded))), path);
    // Valid UTF-8 with a bare percent sign, which must not be read as the start of an escape.
    const QByteArray plain("/tmp/d\xc3\xa9j\xc3\xa0 50%.txt");
    EXPECT_EQ(NativePath::fromUrl(NativePath::fileUrl(plain)), plain);
    EXPECT_EQ(NativePath::fileUrl(plain).toLocalFile(), QString::fromUtf8(plain));
}

TEST(InstanceLock, ArgumentsThatAreNotUtf8KeepTheirBytes) {
    // The relative names are joined to the folder as bytes, while the absolute one stays as it is.
    const QStringList urls = InstanceChannel::urlsFromNativeArguments(
        {QByteArray("caf\xe9.txt"), QByteArray("/abs/\xff"), QByteArray("plain.txt")}, QByteArray("/home/me"));
    ASSERT_EQ(urls.size(), 3);
    EXPECT_EQ(NativePath::fromUrl(QUrl(urls[0])), QByteArray("/home/me/caf\xe9.txt"));
    EXPECT_EQ(NativePath::fromUrl(QUrl(urls[1])), QByteArray("/abs/\xff"));
    EXPECT_EQ(QUrl(urls[2]).toLocalFile(), QStringLiteral("/home/me/plain.txt"));
}
