// Reading and atomic writing of document files: every failure is a clear error and loses nothing.
#include "FileFixtures.h"
#include "platform/documents/AtomicFileWriter.h"
#include "platform/documents/FileReader.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <csignal>

using fixtures::readFile;
using fixtures::writeFile;

namespace {

// Runs FileReader and AtomicFileWriter against real files in temporary folders. A test typically
// lays out a file, link or mount, makes one call and compares the error, bytes and file status
// with what was there before. The writer is held to two routes: a replacement by a new inode, and
// a rewrite in place where a hard link or a foreign owner would otherwise be lost. File size
// limits apply to the whole process and dropped capabilities to the thread, so both are put back
// before the results are checked. Cases that need root are skipped or cut short without it.
mode_t modeOf(const QString &path) {
    // Zeroed first, so a path that cannot be examined gives mode 0 instead of leftover stack
    // bytes.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // The mask removes the file type and keeps the permission bits together with setuid, setgid
    // and sticky.
    return info.st_mode & 07777;
}

struct ReadCase {
    const char *name;
    // Called in the loop just before the read. The cases share one folder, so each must use names
    // of its own.
    std::function<QString(const QString &dir)> make; // returns the path to read
    int code;
    const char *message;
};

} // namespace

TEST(FileReader, EachUnreadableKindHasItsOwnMessage) {
    const QString dir = testsupport::makeTempDir();
    const ReadCase cases[] = {
        {"missing", [](const QString &d) { return d + QStringLiteral("/gone.txt"); }, FileErrors::noSuchFile,
         "The file \u201cgone.txt\u201d couldn\u2019t be opened because there is no such file."},
        {"folder",
         [](const QString &d) {
             QDir(d).mkdir(QStringLiteral("notes"));
             return d + QStringLiteral("/notes");
         },
         FileErrors::readUnknown, "The file \u201cnotes\u201d couldn\u2019t be opened because it is a folder."},
        {"fifo",
         [](const QString &d) {
             // An ordinary blocking open of a pipe for reading waits until a writer appears. None
             // ever does here, so a reader that opened it that way would hang the test instead of
             // failing it.
             const QString path = d + QStringLiteral("/pipe");
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
             return path;
         },
         FileErrors::readUnknown,
         "The file \u201cpipe\u201d couldn\u2019t be opened because it isn\u2019t a regular file."},
        {"dangling link",
         [](const QString &d) {
             // The expected message names link.txt, the path that was asked for, and not the
             // missing nowhere.txt.
             QFile::link(d + QStringLiteral("/nowhere.txt"), d + QStringLiteral("/link.txt"));
             return d + QStringLiteral("/link.txt");
         },
         FileErrors::noSuchFile,
         "The file \u201clink.txt\u201d couldn\u2019t be opened because there is no such file."},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so an error left by the case before cannot satisfy the checks.
        Error error;
        EXPECT_FALSE(FileReader::read(c.make(dir), &error).has_value());
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.localizedDescription, QString::fromUtf8(c.message));
    }
}

TEST(FileReader, UnreadableFileSaysPermission) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/secret.txt");
    ASSERT_TRUE(writeFile(path, "hidden"));
    QFile::setPermissions(path, QFile::WriteOwner);
    // Root would read the file whatever its mode. For other users this changes nothing and
    // effective() is true anyway.
    fixtures::ObeyPermissions obey;
    ASSERT_TRUE(obey.effective());
    Error error;
    EXPECT_FALSE(FileReader::read(path, &error).has_value());
    EXPECT_EQ(error.code, FileErrors::readNoPermission);
    EXPECT_TRUE(error.localizedDescription.contains(QStringLiteral("permission to view")));
}

TEST(FileReader, ReadsBytesExactly) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/mixed.txt");
    // The length counts 3 bytes of byte order mark, 6 for the first line, 5 each for the next two
    // and 4 for the emoji: 23. Dropping the mark or translating any of the three kinds of line end
    // would change the result.
    const QByteArray bytes("\xEF\xBB\xBFline\r\nnext\rlast\n\xF0\x9F\x98\x80", 23);
    ASSERT_TRUE(writeFile(path, bytes));
    // An empty optional compares unequal to the bytes, so a failed read fails here too.
    EXPECT_EQ(FileReader::read(path, nullptr), bytes);
}

TEST(AtomicFileWriter, KeepsPermissionsOfTheFileItReplaces) {
    const QString dir = testsupport::makeTempDir();
    for (mode_t mode : {0600, 0644, 0750, 0664}) {
        // Base 8 puts the familiar digits in the name: mode 0644 gives kept-644.txt, not
        // kept-420.txt.
        const QString path = dir + QStringLiteral("/kept-%1.txt").arg(mode, 0, 8);
        ASSERT_TRUE(writeFile(path, "old"));
        // chmod ignores the umask, so 0664 keeps its group write bit even where a newly created
        // file would lose it.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        Error error;
        ASSERT_TRUE(AtomicFileWriter::write(path, "new contents", &error)) << error.localizedDescription.toStdString();
        EXPECT_EQ(readFile(path), "new contents");
        EXPECT_EQ(modeOf(path), mode);
    }
}

TEST(AtomicFileWriter, NewFileGetsTheUsualPermissions) {
    const QString dir = testsupport::makeTempDir();
    // The usual mode depends on the umask of the process, so it is taken from a plainly created
    // file instead of a fixed number. A private temporary file renamed into place with mode 0600
    // would normally stand out against it.
    const QString reference = dir + QStringLiteral("/reference.txt");
    ASSERT_TRUE(writeFile(reference, "x"));
    const QString path = dir + QStringLiteral("/new.txt");
    ASSERT_TRUE(AtomicFileWriter::write(path, "fresh", nullptr));
    EXPECT_EQ(modeOf(path), modeOf(reference));
}

TEST(AtomicFileWriter, SaveThroughSymlinkWritesTheTargetAndKeepsTheLink) {
    const QString dir = testsupport::makeTempDir();
    // The target lives in another folder than the links, so the writer has to work where the
    // target is and not where the given path is.
    QDir(dir).mkdir(QStringLiteral("real"));
    const QString target = dir + QStringLiteral("/real/note.txt");
    const QString link = dir + QStringLiteral("/note-link.txt");
    const QString chained = dir + QStringLiteral("/chained.txt");
    ASSERT_TRUE(writeFile(target, "old"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(QFile::link(link, chained));

    // Resolves chained.txt to note-link.txt to real/note.txt. A rename onto the given path would
    // put a regular file in place of the link and leave the target old.
    ASSERT_TRUE(AtomicFileWriter::write(chained, "through two links", nullptr));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(chained).isSymLink());
    EXPECT_EQ(readFile(target), "through two links");

    // A dangling link creates the file it names.
    const QString dangling = dir + QStringLiteral("/dangling.txt");
    // The folder real exists already and later.txt does not, so only the file itself has to be
    // created.
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/real/later.txt"), dangling));
    ASSERT_TRUE(AtomicFileWriter::write(dangling, "created", nullptr));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(readFile(dir + QStringLiteral("/real/later.txt")), "created");
}

TEST(AtomicFileWriter, ReadOnlyFolderFailsClearlyAndKeepsTheOldFile) {
    const QString dir = testsupport::makeTempDir() + QStringLiteral("/locked");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/note.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    // Without write permission on the folder no file can be created or renamed in it. The note
    // itself stays writable, so the refusal comes from the folder alone, and the message names
    // both.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    Error error;
    {
        fixtures::ObeyPermissions obey;
        ASSERT_TRUE(obey.effective());
        EXPECT_FALSE(AtomicFileWriter::write(path, "new", &error));
    }
    // Write permission comes back so that the note can be deleted from the folder during cleanup.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(error.code, FileErrors::writeNoPermission);
    EXPECT_EQ(
        error.localizedDescription,
        QStringLiteral(
            "You don\u2019t have permission to save the file \u201cnote.txt\u201d in the folder \u201clocked\u201d."));
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("note.txt")});
}

TEST(AtomicFileWriter, WriteProtectedFileIsNotReplaced) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/protected.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    // The folder stays writable, and a rename needs rights on the folder only. The writer
    // therefore has to look at the file's own mode, or it would replace a protected file without
    // noticing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    Error error;
    {
        fixtures::ObeyPermissions obey;
        ASSERT_TRUE(obey.effective());
        EXPECT_FALSE(AtomicFileWriter::write(path, "new", &error));
    }
    EXPECT_EQ(error.code, FileErrors::writeNoPermission);
    EXPECT_EQ(readFile(path), "old");
}

TEST(AtomicFileWriter, FolderInTheWayAndMissingFolderFail) {
    const QString dir = testsupport::makeTempDir();
    QDir(dir).mkdir(QStringLiteral("taken.txt"));
    Error error;
    EXPECT_FALSE(AtomicFileWriter::write(dir + QStringLiteral("/taken.txt"), "x", &error));
    EXPECT_TRUE(error.localizedDescription.contains(QStringLiteral("folder with that name")));
    // Neither no nor no/such exists, and the writer is expected to fail rather than create them.
    EXPECT_FALSE(AtomicFileWriter::write(dir + QStringLiteral("/no/such/folder.txt"), "x", &error));
    EXPECT_EQ(error.code, FileErrors::writeUnknown);
}

TEST(AtomicFileWriter, FileTooLargeForTheLimitLeavesTheOldFile) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/limited.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an ordinary error, so this must come before the write.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, because raising it again up to the unchanged hard limit needs no
    // privilege. Of the 64 KB at most the first 4096 bytes fit in a file, so the save breaks off
    // partway.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Error error;
    const bool written = AtomicFileWriter::write(path, QByteArray(64 * 1024, 'x'), &error);
    // Restored before the checks, since the limit would also apply to other files this process
    // writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.localizedDescription.isEmpty());
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST(AtomicFileWriter, FullDiskSaysSoAndKeepsTheOldFile) {
    const QString mountPoint = testsupport::makeTempDir() + QStringLiteral("/small");
    QDir().mkpath(mountPoint);
    // The mount is tried only as root, because the test on the user id comes first and ends the
    // condition.
    if (geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs to mount a small file system";
    const QString path = mountPoint + QStringLiteral("/note.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    Error error;
    // 256 KB can never fit on the 64 KB file system, even if the old note were removed first.
    const bool written = AtomicFileWriter::write(path, QByteArray(256 * 1024, 'x'), &error);
    // Contents and listing are taken before the unmount, which takes the files away with it.
    const QByteArray after = readFile(path);
    const QStringList files = QDir(mountPoint).entryList(QDir::Files);
    ::umount(QFile::encodeName(mountPoint).constData());
    EXPECT_FALSE(written);
    EXPECT_EQ(error.code, FileErrors::writeOutOfSpace);
    EXPECT_EQ(
        error.localizedDescription,
        QStringLiteral("The file \u201cnote.txt\u201d couldn\u2019t be saved because there isn\u2019t enough space."));
    EXPECT_EQ(after, "old");
    EXPECT_EQ(files, QStringList{QStringLiteral("note.txt")});
}

TEST(AtomicFileWriter, FullDiskNeverEmptiesTheFileNorReportsSuccess) {
    // Its destructor unmounts, so an ASSERT that leaves the test early does not leave the disk
    // mounted.
    fixtures::SmallDisk disk(testsupport::makeTempDir() + QStringLiteral("/disk"), "2m");
    if (!disk.isMounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const QString path = disk.path() + QStringLiteral("/note.txt");
    const QByteArray old("the old note\n");
    // tmpfs hands out whole pages. With 4 KB pages, 8192 bytes are two: a 2 KB note takes one,
    // while 15 KB needs four and fails. With nothing left even 2 KB fails, but an empty note needs
    // no page.
    const struct {
        qint64 left;
        qint64 size;
        bool fits; // with 8 KB left a 2 KB note fits, the larger ones do not; an empty one always does
    } cases[] = {
        {0, 0, true},
        {0, 2 * 1024, false},
        {0, 15 * 1024, false},
        {0, 17 * 1024, false},
        {0, 1024 * 1024, false},
        {8192, 0, true},
        {8192, 2 * 1024, true},
        {8192, 15 * 1024, false},
        {8192, 17 * 1024, false},
        {8192, 1024 * 1024, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, " << c.left << " bytes left");
        // The old note goes in before the filler, since it needs a page itself. It also resets
        // whatever the previous case saved.
        ASSERT_TRUE(writeFile(path, old));
        ASSERT_TRUE(disk.fill(c.left));
        const QByteArray note(c.size, 'n');
        Error error;
        const bool written = AtomicFileWriter::write(path, note, &error);
        EXPECT_EQ(written, c.fits);
        if (written) {
            EXPECT_EQ(readFile(path), note);
        } else {
            EXPECT_EQ(error.code, FileErrors::writeOutOfSpace);
            EXPECT_EQ(readFile(path), old);
        }
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed
        // after success and failure alike.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("note.txt")}));
        // Makes room again, or the next case could not write its old note.
        disk.empty();
    }
}

namespace {

// The word struct is required, because the function stat hides the type of the same name.
struct stat statOf(const QString &path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

TEST(AtomicFileWriter, KeepsOwnerGroupAndSpecialModeBitsOfTheFileItReplaces) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
    const QString dir = testsupport::makeTempDir();
    // Another user's file, and a file shared through its group with the setgid bit.
    const struct {
        uid_t owner;
        gid_t group;
        mode_t mode;
    } cases[] = {{4321, 4321, 0644}, {0, 2345, 02664}};
    // The file names use the owner, giving owned-4321.txt and owned-0.txt, so owners must differ
    // between cases.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        const QString path = dir + QStringLiteral("/owned-%1.txt").arg(c.owner);
        ASSERT_TRUE(writeFile(path, "old"));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), c.owner, c.group), 0);
        // The mode is set after the owner, because a change of owner may clear the setuid and
        // setgid bits.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        // The old file still exists while its replacement is written, so the two cannot share an
        // inode number. A different number afterwards shows that the file was replaced and not
        // rewritten.
        const ino_t before = statOf(path).st_ino;
        Error error;
        ASSERT_TRUE(AtomicFileWriter::write(path, "new", &error)) << error.localizedDescription.toStdString();
        const struct stat after = statOf(path);
        EXPECT_EQ(readFile(path), "new");
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        // Masking with 07777 keeps setgid in the comparison: 02664 that came back as 0664 would
        // fail.
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_NE(after.st_ino, before) << "replaced by a new file, as usual";
    }
}

TEST(AtomicFileWriter, FilesARenameWouldChangeAreRewrittenInPlace) {
    const QString dir = testsupport::makeTempDir();
    // A hard link: both names keep showing the same file.
    const QString path = dir + QStringLiteral("/linked.txt");
    const QString other = dir + QStringLiteral("/other-name.txt");
    // These 19 bytes are longer than the 3 that follow, so a rewrite that did not shorten the file
    // would leave a tail.
    ASSERT_TRUE(writeFile(path, "old linked contents"));
    // Both names now share one inode. A rename would give linked.txt a new one and leave
    // other-name.txt with the old contents.
    ASSERT_TRUE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
    Error error;
    ASSERT_TRUE(AtomicFileWriter::write(path, "new", &error)) << error.localizedDescription.toStdString();
    EXPECT_EQ(readFile(other), "new");
    EXPECT_EQ(statOf(path).st_ino, statOf(other).st_ino);

    // Another user's file that we may write but not give away again.
    if (geteuid() != 0) return;
    const QString foreign = dir + QStringLiteral("/foreign.txt");
    ASSERT_TRUE(writeFile(foreign, "theirs"));
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 4321, 4321), 0);
    // With 0666 the file can be written by anyone, so root can still write it once its overrides
    // are gone.
    ASSERT_EQ(::chmod(QFile::encodeName(foreign).constData(), 0666), 0);
    {
        // The user id stays 0, so a replacement file would belong to root, and without CAP_CHOWN
        // it could not be given back to 4321. Writing into the existing file is what keeps the
        // owner.
        fixtures::ObeyPermissions obey({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN, CAP_FSETID});
        ASSERT_TRUE(obey.effective());
        ASSERT_TRUE(AtomicFileWriter::write(foreign, "edited by root without privileges", &error))
            << error.localizedDescription.toStdString();
    }
    EXPECT_EQ(readFile(foreign), "edited by root without privileges");
    EXPECT_EQ(statOf(foreign).st_uid, 4321u);
    EXPECT_EQ(statOf(foreign).st_gid, 4321u);
    EXPECT_EQ(statOf(foreign).st_mode & 07777, 0666u);
    // The three are linked.txt, other-name.txt and foreign.txt, with hidden files counted.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no copy left behind";
}

TEST(AtomicFileWriter, FailedRewriteInPlacePutsTheOldBytesBack) {
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + QStringLiteral("/linked.txt");
    // 3000 bytes stay below the 4096 limit set further down, so a copy of the old contents can be
    // written and restored while the 64 KB save cannot finish.
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(writeFile(path, old));
    // The second name raises the link count to 2, which calls for the rewrite in place, where a
    // failure can hit the only copy of the bytes.
    ASSERT_EQ(
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(dir + QStringLiteral("/second.txt")).constData()),
        0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Error error;
    const bool written = AtomicFileWriter::write(path, QByteArray(64 * 1024, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.localizedDescription.isEmpty());
    EXPECT_EQ(readFile(path), old);
    // Still 2, so the old bytes came back into the shared file and not into a new one under this
    // name.
    EXPECT_EQ(statOf(path).st_nlink, 2u);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2) << "the kept copy is gone once restored";
}

TEST(AtomicFileWriter, ExtendedAttributesSurviveASave) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/tagged.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    const QByteArray native = QFile::encodeName(path);
    // The 4 leaves out the terminating zero. Attributes belong to the inode, so a replacement file
    // has them only if they are carried over.
    if (::setxattr(native.constData(), "user.quillet.tag", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system has no user attributes";
    Error error;
    ASSERT_TRUE(AtomicFileWriter::write(path, "new", &error)) << error.localizedDescription.toStdString();
    // Zero-filled because getxattr returns the four stored bytes without a terminator, which the
    // string comparison needs.
    char value[16] = {};
    EXPECT_EQ(::getxattr(native.constData(), "user.quillet.tag", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    EXPECT_EQ(readFile(path), "new");
}
