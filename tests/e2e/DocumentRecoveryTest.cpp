// Crash safety with a real kill: a child process edits documents and is killed with SIGKILL once
// its work is preserved; a second start restores it. Saves killed midway never corrupt a file.
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

// One run of the helper program, with its standard output collected line by line. A test that
// kills the helper first waits for a progress line, so the kill lands after the work that line
// reports. Each line read is kept in m_lines, so a failed wait can print what the helper had said.
class Child {
public:
    Child(const QString &recovery, const QStringList &arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A killed helper cannot report leaks, and the one that exits is not under test for them.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // Has to come before start, because the environment is handed over at launch.
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setReadChannel(QProcess::StandardOutput);
        m_process.start(QStringLiteral(RECOVERY_CHILD), QStringList{recovery} + arguments);
        m_process.waitForStarted(10000);
    }
    ~Child() {
        // Reached with a live helper when an ASSERT leaves the test early. After killHard the
        // state is already NotRunning and nothing is left to do.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits for a line starting with prefix; returns it (empty on time-out or exit).
    QString waitForLine(const QString &prefix, int timeoutMs = 20000) {
        // One deadline covers the whole call, however many other lines arrive in between.
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            // Buffered lines are read before the process state is looked at, so a line printed
            // just before the helper exits is still found. Lines after the match stay buffered for
            // the next call.
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_lines.append(line);
                if (line.startsWith(prefix)) return line;
            }
            if (m_process.state() == QProcess::NotRunning) return {};
            // No event loop runs here, so this call is what brings in output and notices an exit.
            // A time-out of one 100 ms slice is no error; the loop just looks again.
            m_process.waitForReadyRead(100);
        }
        return {};
    }
    QStringList lines() const { return m_lines; }

    // A failed ASSERT returns from this function and not from the calling test.
    void killHard() {
        ASSERT_EQ(::kill(static_cast<pid_t>(m_process.processId()), SIGKILL), 0);
        // Waits until the process is really gone, so the next helper does not share the recovery
        // folder with it. It also makes the exit status below available.
        ASSERT_TRUE(m_process.waitForFinished(10000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::CrashExit);
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

// Starts a child that restores and prints what it restored.
QJsonArray restored(const QString &recovery) {
    Child child(recovery, {QStringLiteral("report")});
    const QString line = child.waitForLine(QStringLiteral("["));
    // Without a line the parsed array is empty, so the callers' size checks fail as well.
    EXPECT_FALSE(line.isEmpty()) << child.lines().join(QLatin1Char('\n')).toStdString();
    return QJsonDocument::fromJson(line.toUtf8()).array();
}

} // namespace

TEST(DocumentRecovery, UntitledNoteSurvivesKillNine) {
    QTemporaryDir home;
    const QString recovery = home.path() + QStringLiteral("/Recovery");
    // Holds a character of two UTF-8 bytes and one of four, so the comparison also covers encoding
    // on the way through the copy and the JSON.
    const QString text = QStringLiteral("a note nobody saved \u00e9\U0001F4DD");
    {
        Child child(recovery, {QStringLiteral("untitled"), text});
        ASSERT_FALSE(child.waitForLine(QStringLiteral("written")).isEmpty())
            << child.lines().join(QLatin1Char('\n')).toStdString();
        child.killHard();
    }
    const QJsonArray documents = restored(recovery);
    ASSERT_EQ(documents.size(), 1);
    const QJsonObject note = documents.first().toObject();
    EXPECT_EQ(note.value(QStringLiteral("name")).toString(), QStringLiteral("Untitled"));
    EXPECT_EQ(note.value(QStringLiteral("text")).toString(), text);
    EXPECT_TRUE(note.value(QStringLiteral("edited")).toBool());
    EXPECT_TRUE(note.value(QStringLiteral("file")).toString().isEmpty());
}

TEST(DocumentRecovery, UnsavedEditOfAFileSurvivesKillNineAndTheFileIsUntouched) {
    QTemporaryDir home;
    const QString recovery = home.path() + QStringLiteral("/Recovery");
    const QString path = home.path() + QStringLiteral("/todo.txt");
    ASSERT_TRUE(writeFile(path, "saved line\n"));
    {
        Child child(recovery, {QStringLiteral("file"), path, QStringLiteral("saved line\nunsaved line\n")});
        ASSERT_FALSE(child.waitForLine(QStringLiteral("written")).isEmpty())
            << child.lines().join(QLatin1Char('\n')).toStdString();
        child.killHard();
    }
    // Read before the second helper starts, so the first run alone answers for the contents.
    EXPECT_EQ(readFile(path), "saved line\n");
    const QJsonArray documents = restored(recovery);
    ASSERT_EQ(documents.size(), 1);
    const QJsonObject note = documents.first().toObject();
    EXPECT_EQ(note.value(QStringLiteral("file")).toString(), path);
    EXPECT_EQ(note.value(QStringLiteral("text")).toString(), QStringLiteral("saved line\nunsaved line\n"));
    EXPECT_TRUE(note.value(QStringLiteral("edited")).toBool());
}

TEST(DocumentRecovery, KilledWhileTypingLosesOnlyTheLastMoments) {
    QTemporaryDir home;
    const QString recovery = home.path() + QStringLiteral("/Recovery");
    // 45 characters repeated 40 times: 1800 to type.
    const QString text = QString(QStringLiteral("The quick brown fox jumps over the lazy dog. ")).repeated(40);
    qsizetype preserved = 0;
    {
        Child child(recovery, {QStringLiteral("type"), text});
        // Kill after a few copies were written, at an arbitrary moment while typing goes on.
        for (int i = 0; i < 3; ++i) {
            const QString line = child.waitForLine(QStringLiteral("written"));
            ASSERT_FALSE(line.isEmpty()) << child.lines().join(QLatin1Char('\n')).toStdString();
            // The number after the word: "written 512" gives 512. A line without a number gives 0,
            // which the last check rejects.
            preserved = line.section(QLatin1Char(' '), 1).toLongLong();
        }
        QThread::msleep(QRandomGenerator::global()->bounded(150));
        child.killHard();
    }
    const QJsonArray documents = restored(recovery);
    ASSERT_EQ(documents.size(), 1);
    const QString back = documents.first().toObject().value(QStringLiteral("text")).toString();
    // An empty text would pass this prefix check, so the size is compared too: with 300 preserved,
    // 340 characters pass and 299 fail.
    EXPECT_TRUE(text.startsWith(back));
    EXPECT_GE(back.size(), preserved);
    EXPECT_GT(preserved, 0);
}

TEST(DocumentRecovery, SaveKilledAtAnyMomentNeverCorruptsTheFile) {
    QTemporaryDir home;
    const QString path = home.path() + QStringLiteral("/saved-often.txt");
    const QByteArray original("original contents\n");
    ASSERT_TRUE(writeFile(path, original));
    int roundsThatSaved = 0;
    // The file is not reset between rounds: after one round has saved, the later ones start from a
    // saved version.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Child child(home.path() + QStringLiteral("/Recovery"), {QStringLiteral("save-loop"), path});
        ASSERT_FALSE(child.waitForLine(QStringLiteral("saving")).isEmpty())
            << child.lines().join(QLatin1Char('\n')).toStdString();
        QThread::msleep(20 + QRandomGenerator::global()->bounded(400));
        child.killHard();
        const QByteArray after = readFile(path);
        // The two saved versions differ in both length and letter, so a truncated file or a
        // mixture of them equals none of the three.
        const bool whole =
            after == original || after == QByteArray(300 * 1024, 'a') || after == QByteArray(200 * 1024, 'b');
        EXPECT_TRUE(whole) << "size " << after.size();
        EXPECT_FALSE(child.lines().contains(QStringLiteral("failed")));
        if (after != original) ++roundsThatSaved;
    }
    // Without a save that reached the disk, the rounds above would pass without having tested
    // anything.
    EXPECT_GT(roundsThatSaved, 0);
}
