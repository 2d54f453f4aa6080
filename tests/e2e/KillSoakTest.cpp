// Kill soak: a note of several megabytes edited, saved and autosaved without pause is killed with
// SIGKILL again and again. The file must always hold one whole version, and the next launch must
// bring back every unsaved text that was reported preserved.
#include "SoakText.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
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
#include <cstdio>
#include <sys/types.h>

namespace {

constexpr int rounds = 50;

// The child with its output read line by line.
class SoakChild {
public:
    explicit SoakChild(const QStringList &arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A killed process cannot report leaks.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_process.setProcessEnvironment(environment);
        m_process.setReadChannel(QProcess::StandardOutput);
        m_process.start(QStringLiteral(SOAK_CHILD), arguments);
        m_process.waitForStarted(10000);
    }
    ~SoakChild() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    SoakChild(const SoakChild &) = delete;
    SoakChild &operator=(const SoakChild &) = delete;

    // Reads lines until one starts with prefix (returned) or the time is up (empty).
    QString waitForLine(const QString &prefix, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_lines.append(line);
                if (!prefix.isEmpty() && line.startsWith(prefix)) return line;
            }
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) return {};
            m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, qMin<qint64>(50, deadline.remainingTime()))));
        }
    }
    void killHard() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
        waitForLine({}, 0); // what it said before dying
    }
    QStringList lines() const { return m_lines; }
    // The largest version in the lines "<word> <v> ..." of this kind, -1 when none.
    qint64 last(const QString &word) const {
        qint64 version = -1;
        for (const QString &line : m_lines)
            if (line.startsWith(word + QLatin1Char(' ')))
                version = qMax(version, line.section(QLatin1Char(' '), 1, 1).toLongLong());
        return version;
    }
    int count(const QString &start, const QString &end = {}) const {
        int n = 0;
        for (const QString &line : m_lines) n += line.startsWith(start) && line.endsWith(end) ? 1 : 0;
        return n;
    }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QProcess m_process;
    QStringList m_lines;
};

} // namespace

TEST(KillSoak, EverySaveIsWholeAndEveryPreservedTextComesBack) {
    QTemporaryDir home;
    const QString path = home.path() + QStringLiteral("/big-note.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(soak::text(0));
    }
    int autosaves = 0, commandSaves = 0, restores = 0, killedWhileSaving = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Each run starts from a clean recovery folder, so what comes back is this run's alone.
        const QString recovery = home.path() + QStringLiteral("/Recovery-%1").arg(round);
        const qint64 first = qint64(round + 1) * 100000;
        SoakChild child({recovery, QStringLiteral("edit"), path, QString::number(first)});
        ASSERT_FALSE(child.waitForLine(QStringLiteral("edited"), 60000).isEmpty())
            << child.lines().join(QLatin1Char('\n')).toStdString();
        child.waitForLine({}, 100 + QRandomGenerator::global()->bounded(1400));
        child.killHard();
        if (child.lines().last().startsWith(QStringLiteral("saving"))) ++killedWhileSaving;
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(child.count(QStringLiteral("failed")), 0) << child.lines().join(QLatin1Char('\n')).toStdString();
        autosaves += child.count(QStringLiteral("saved"), QStringLiteral(" autosave"));
        commandSaves += child.count(QStringLiteral("saved"), QStringLiteral(" command"));

        // The file is one version, whole: the one before this run or one this run saved.
        const std::optional<qint64> onDisk = soak::versionOf(readFile(path));
        ASSERT_TRUE(onDisk.has_value()) << "the file is not any whole version";
        EXPECT_TRUE(*onDisk < first || *onDisk <= child.last(QStringLiteral("edited")));

        // Relaunching brings back the unsaved text, at least as new as the last preserved copy.
        SoakChild next({recovery, QStringLiteral("report")});
        const QString line = next.waitForLine(QStringLiteral("["), 60000);
        ASSERT_FALSE(line.isEmpty()) << next.lines().join(QLatin1Char('\n')).toStdString();
        QDir(recovery).removeRecursively();
        const QJsonArray documents = QJsonDocument::fromJson(line.toUtf8()).array();
        ASSERT_LE(documents.size(), 1);
        const qint64 preserved = child.last(QStringLiteral("preserved"));
        if (documents.isEmpty()) {
            EXPECT_GE(*onDisk, preserved) << "preserved text lost: neither saved nor restored";
            continue;
        }
        ++restores;
        const QJsonObject restored = documents.first().toObject();
        const qint64 version = restored.value(QStringLiteral("version")).toInteger();
        EXPECT_EQ(restored.value(QStringLiteral("file")).toString(), path);
        EXPECT_TRUE(restored.value(QStringLiteral("edited")).toBool());
        EXPECT_GE(version, first) << "the restored text is not any whole version of this run";
        EXPECT_GE(version, preserved);
        EXPECT_NE(version, *onDisk) << "a copy of what was saved came back as an unsaved edit";
        // Newer than the file: nothing was saved after the copy, so the file has not changed since.
        if (version > *onDisk) {
            EXPECT_FALSE(restored.value(QStringLiteral("changedOnDisk")).toBool())
                << "the program's own save reported as another program's change";
        }
    }
    // Both kinds of save ran, kills landed in the middle of saves, and unsaved work was there to
    // restore.
    EXPECT_GT(autosaves, 0);
    EXPECT_GT(commandSaves, 0);
    EXPECT_GT(killedWhileSaving, 0);
    EXPECT_GT(restores, 0);
    std::printf("%d kills, %d of them during a save; %d autosaves and %d saves by command; %d restores\n", rounds,
                killedWhileSaving, autosaves, commandSaves, restores);
}
