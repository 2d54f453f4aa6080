// UserDefaults: typed reads, persistence, coalesced atomic writes and corrupt files.
#include "platform/core/UserDefaults.h"

#include "support/TestSupport.h"
#include "unit/platform_documents/FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Exercises a key and value store through its public calls: typed reads in memory, then a second
// UserDefaults built over the same path to see what reached the disk. Tests about existing files
// plant them first, because the constructor is what meets them. A set only schedules a write,
// which runs once the event loop turns; synchronize() writes at once and reports whether that
// worked. The failure tests all check the same promise: the store stays usable, and nothing
// already on disk is lost.
QString writeDefaultsFile(const QByteArray &bytes) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/Quillet/defaults.json");
    // QFile::open() creates a file but not its missing parent folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    // The QFile closes as it goes out of scope, which flushes the bytes, so the file is complete
    // before the caller builds a store over it.
    return path;
}

} // namespace

TEST(UserDefaults, KindsStayApartAndWrongKindsReadAsAbsent) {
    UserDefaults defaults;
    defaults.setBool(QStringLiteral("flag"), true);
    defaults.setInteger(QStringLiteral("count"), 12);
    defaults.setDouble(QStringLiteral("whole"), 12.0);
    defaults.setDouble(QStringLiteral("fraction"), 700.5);
    defaults.setString(QStringLiteral("name"), QStringLiteral("white"));

    EXPECT_EQ(defaults.boolValue(QStringLiteral("flag")), true);
    EXPECT_FALSE(defaults.integerValue(QStringLiteral("flag")).has_value()) << "a bool is not a number";
    EXPECT_FALSE(defaults.doubleValue(QStringLiteral("flag")).has_value());
    EXPECT_FALSE(defaults.boolValue(QStringLiteral("count")).has_value()) << "a number is not a bool";
    EXPECT_EQ(defaults.integerValue(QStringLiteral("count")), 12);
    // An integer read accepts a double that holds a whole number, so 12.0 gives 12. The 700.5
    // below is neither rounded nor cut to 700 but reads as absent.
    EXPECT_EQ(defaults.integerValue(QStringLiteral("whole")), 12);
    EXPECT_FALSE(defaults.integerValue(QStringLiteral("fraction")).has_value());
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("fraction")), 700.5);
    EXPECT_FALSE(defaults.stringValue(QStringLiteral("count")).has_value());
    EXPECT_EQ(defaults.stringValue(QStringLiteral("name")), QStringLiteral("white"));
    // boolForKey() returns a plain bool, so a missing key and a stored false look alike;
    // boolValue() returns an optional and tells them apart.
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("missing")));
    // QSize stands for a variant kind the store does not take. The refusal is reported by the
    // return value and must leave no key behind.
    EXPECT_FALSE(defaults.setObject(QStringLiteral("bad"), QVariant::fromValue(QSize(1, 1))));
    EXPECT_FALSE(defaults.contains(QStringLiteral("bad")));
}

TEST(UserDefaults, ValuesSurviveAReloadWithTheirKinds) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/Quillet/defaults.json");
    {
        UserDefaults defaults(path);
        // False is the telling value here: the later check needs an optional that holds false,
        // which a lost key would not give.
        defaults.setBool(QStringLiteral("flag"), false);
        defaults.setInteger(QStringLiteral("width"), 660);
        defaults.setDouble(QStringLiteral("ratio"), 0.25);
        // The text mixes characters of two, three and four bytes in UTF-8, and the last one takes
        // a surrogate pair in a QString, so a lossy conversion on the way would show.
        defaults.setString(QStringLiteral("text"), QStringLiteral("näive ✓ 𝄞"));
        defaults.setObject(QStringLiteral("list"), QVariantList{QStringLiteral("copy"), 3, true});
        defaults.setObject(QStringLiteral("map"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}});
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults reloaded(path);
    EXPECT_EQ(reloaded.boolValue(QStringLiteral("flag")), false);
    EXPECT_EQ(reloaded.integerValue(QStringLiteral("width")), 660);
    EXPECT_EQ(reloaded.doubleValue(QStringLiteral("ratio")), 0.25);
    EXPECT_EQ(reloaded.stringValue(QStringLiteral("text")), QStringLiteral("näive ✓ 𝄞"));
    // A missing list becomes an empty one here, and the size assertion then ends the test before
    // the elements are indexed.
    const QVariantList list = reloaded.arrayValue(QStringLiteral("list")).value_or(QVariantList{});
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].typeId(), QMetaType::QString);
    // The 3 went in as an int and comes back as a 64-bit integer. The number stays a whole number,
    // but code that compares type ids after a reload must expect LongLong.
    EXPECT_EQ(list[1].typeId(), QMetaType::LongLong);
    EXPECT_EQ(list[2].typeId(), QMetaType::Bool);
    EXPECT_EQ(reloaded.dictionaryValue(QStringLiteral("map"))->value(QStringLiteral("k")), QStringLiteral("v"));
}

TEST(UserDefaults, WritesAreCoalescedToTheNextEventLoopTurn) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/Quillet/defaults.json");
    UserDefaults defaults(path);
    defaults.setInteger(QStringLiteral("a"), 1);
    defaults.setInteger(QStringLiteral("b"), 2);
    // Control has not gone back to the event loop since the two sets, so the deferred write cannot
    // have run. runUntil() below turns the loop and lets it happen.
    EXPECT_FALSE(QFile::exists(path)) << "nothing written inside the same turn";
    ASSERT_TRUE(testsupport::runUntil([&] { return QFile::exists(path); }));
    UserDefaults reloaded(path);
    // Reading b, the later of the two keys, shows that the write was made after both sets.
    EXPECT_EQ(reloaded.integerValue(QStringLiteral("b")), 2);
}

TEST(UserDefaults, BadFilesAreKeptAsideAndTheStoreStartsEmpty) {
    const struct {
        const char *name;
        // The binary case passes its length by hand because its first byte is zero, where a plain
        // C string would end and turn the case into the empty one. The 12 covers eleven characters
        // and the terminating zero.
        QByteArray bytes;
    } cases[] = {
        {"truncated", "{\"dockIconStyle\": \"bla"},
        {"not an object", "[1, 2, 3]"},
        {"binary", QByteArray("\x00\xff\xfe garbage", 12)},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeDefaultsFile(c.bytes);
        UserDefaults defaults(path);
        EXPECT_TRUE(defaults.keys().isEmpty());
        ASSERT_FALSE(defaults.corruptFileBackup().isEmpty());
        QFile backup(defaults.corruptFileBackup());
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), c.bytes) << "the bad file is kept byte for byte";
        // Moving the bad file away frees the path, so the same store must be able to write a new
        // file there, which a further store then reads.
        defaults.setBool(QStringLiteral("fresh"), true);
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_EQ(UserDefaults(path).boolValue(QStringLiteral("fresh")), true);
    }
}

TEST(UserDefaults, AnythingButARegularFileOfSensibleSizeIsMovedAsideUnread) {
    const struct {
        const char *name;
        // Puts the odd object at the path and has to run before the store is built. An ASSERT
        // inside one of these lambdas leaves only the lambda; the test itself goes on.
        std::function<void(const QString &path)> make;
    } cases[] = {
        {"pipe", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"endless device", [](const QString &path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }},
        {"folder", [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); }},
        {"huge file",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // One byte over the limit is the smallest size that must be refused.
             ASSERT_TRUE(file.resize(UserDefaults::maxFileSize + 1)); // sparse: costs no space
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testsupport::makeTempDir() + QStringLiteral("/defaults.json");
        c.make(path);
        // A reader stuck on the pipe would hang the test: a writer that still finds one after a
        // while lets it go and says so.
        std::atomic<bool> done{false}, readerWasBlocked{false};
        std::thread watchdog([&] {
            // A constructor that does not block is done long before this, so the loop below is
            // normally skipped. The join still waits out this half second in each case.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            while (!done && QByteArrayView(c.name) == "pipe") {
                // Opening a pipe for writing without blocking fails while nobody has it open for
                // reading, so a valid descriptor shows that a reader is there. Closing it again
                // gives that reader end of file, which lets the constructor return.
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    readerWasBlocked = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        auto defaults = std::make_unique<UserDefaults>(path);
        done = true;
        // The thread holds references to locals of this loop, so it must end before they do. No
        // ASSERT may come between its start and this join: leaving early would destroy a joinable
        // std::thread, which terminates the process.
        watchdog.join();
        EXPECT_FALSE(readerWasBlocked);
        EXPECT_TRUE(defaults->keys().isEmpty());
        ASSERT_FALSE(defaults->corruptFileBackup().isEmpty());
        // exists() follows a link to its target, so isSymLink() also accepts a backup that is the
        // moved link itself.
        EXPECT_TRUE(QFileInfo(defaults->corruptFileBackup()).exists() ||
                    QFileInfo(defaults->corruptFileBackup()).isSymLink());
        defaults->setBool(QStringLiteral("fresh"), true);
        ASSERT_TRUE(defaults->synchronize());
        // isFile() looks through links and would also pass for a link to a regular file. The next
        // check makes sure that the store replaced the object at the path instead of writing
        // through it.
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(UserDefaults(path).boolValue(QStringLiteral("fresh")), true);
    }
}

TEST(UserDefaults, FullDiskKeepsTheOldFileAndTheValuesAndWritesThemLater) {
    fixtures::SmallDisk disk(testsupport::makeTempDir() + QStringLiteral("/disk"), "256k");
    if (!disk.isMounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const QString path = disk.path() + QStringLiteral("/Quillet/defaults.json");
    UserDefaults defaults(path);
    defaults.setString(QStringLiteral("appearanceMode"), QStringLiteral("dark"));
    // This version has to be on disk before the disk is filled, as it is what the failed write
    // must leave behind.
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_TRUE(disk.fill(0));

    defaults.setString(QStringLiteral("appearanceMode"), QStringLiteral("light"));
    // The long note makes the new version far larger than the old file, so it cannot fit in the
    // room that one took.
    defaults.setString(QStringLiteral("note"), QString(3000, QLatin1Char('x')));
    EXPECT_FALSE(defaults.synchronize());
    // A failed write does not roll back memory: this store answers "light" while a new one over
    // the same path still reads "dark".
    EXPECT_EQ(defaults.stringValue(QStringLiteral("appearanceMode")), QStringLiteral("light"));
    EXPECT_EQ(UserDefaults(path).stringValue(QStringLiteral("appearanceMode")), QStringLiteral("dark"))
        << "the file on disk is the old one, whole";

    // Once there is room again the pending values reach the disk by themselves.
    disk.empty();
    // Each poll builds a new store, so the condition looks at the file and not at the values held
    // in memory.
    EXPECT_TRUE(testsupport::runUntil(
        [&] { return UserDefaults(path).stringValue(QStringLiteral("appearanceMode")) == QStringLiteral("light"); },
        10000));
}

TEST(UserDefaults, StandardPathFollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/quillet-config-test");
    EXPECT_EQ(UserDefaults::standardFilePath(), QStringLiteral("/tmp/quillet-config-test/Quillet/defaults.json"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserDefaults::standardFilePath(), QDir::homePath() + QStringLiteral("/.config/Quillet/defaults.json"));
    // A null array means that the variable was not set before, and the qunsetenv() above has
    // already restored that state.
    if (!saved.isNull()) qputenv("XDG_CONFIG_HOME", saved);
}
