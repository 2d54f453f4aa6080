// The end of a session: signals become a quit that cannot ask, and so does exit() from inside the
// event loop (what Qt does when the display connection breaks).
#include "platform/core/ApplicationLifecycle.h"
#include "platform/core/TerminationSignals.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class RecordingDelegate final : public ApplicationDelegate {
public:
    TerminateReply applicationShouldTerminate() override {
        ++asked;
        return TerminateReply::Later;
    }
    void applicationWillTerminate() override {
        ++willTerminate;
        if (!marker.isEmpty()) {
            QFile file(marker);
            file.open(QIODevice::WriteOnly);
        }
    }
    int asked = 0;
    int willTerminate = 0;
    QString marker;
};

// Runs body in a child process; returns whether the child wrote the marker file. (The marker lives
// outside the test's temporary folders, which the child's exit() removes.)
bool childWroteMarker(const QString &marker, const std::function<void()> &body) {
    QFile::remove(marker);
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return QFile::remove(marker);
}

} // namespace

TEST(SessionEnd, EachSignalIsDeliveredOnTheMainThreadAndTheProcessLives) {
    TerminationSignals signals_;
    QList<int> received;
    QObject::connect(&signals_, &TerminationSignals::received, [&](int number) { received.append(number); });
    for (int number : TerminationSignals::handledSignals()) ::raise(number);
    EXPECT_TRUE(received.isEmpty()) << "nothing runs inside the handler";
    ASSERT_TRUE(testsupport::runUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received, TerminationSignals::handledSignals());
}

TEST(SessionEnd, TerminatingWithoutAskingDropsTheOpenQuestionAndEndsEveryLoop) {
    RecordingDelegate delegate;
    ApplicationLifecycle lifecycle(delegate);
    lifecycle.terminate(); // the review of unsaved notes is under way
    ASSERT_EQ(delegate.asked, 1);

    // A modal question is open when the session ends.
    QEventLoop question;
    QTimer::singleShot(0, &lifecycle, [&] { lifecycle.terminateWithoutAsking(); });
    QTimer::singleShot(5000, &question, [&] { question.exit(99); });
    EXPECT_NE(question.exec(), 99) << "the open question's loop ends";
    EXPECT_EQ(delegate.willTerminate, 1);
    EXPECT_TRUE(lifecycle.isTerminating());

    // The review's late answer and a second signal change nothing.
    lifecycle.replyToShouldTerminate(true);
    lifecycle.terminateWithoutAsking();
    lifecycle.terminate();
    EXPECT_EQ(delegate.willTerminate, 1);
    EXPECT_EQ(delegate.asked, 1);
}

TEST(SessionEnd, ExitFromInsideTheLoopRunsTheLastWorkFirstButANormalEndDoesNot) {
    const QString dir = QDir::tempPath() + QStringLiteral("/SessionEndTest-%1").arg(getpid());
    const QString abrupt = dir + QStringLiteral("-abrupt");
    EXPECT_TRUE(childWroteMarker(abrupt, [&] {
        RecordingDelegate delegate;
        delegate.marker = abrupt;
        ApplicationLifecycle lifecycle(delegate);
        lifecycle.guardAgainstAbruptExit();
        std::exit(1);
    }));

    const QString normal = dir + QStringLiteral("-normal");
    EXPECT_FALSE(childWroteMarker(normal, [&] {
        {
            RecordingDelegate delegate;
            delegate.marker = normal;
            ApplicationLifecycle lifecycle(delegate);
            lifecycle.guardAgainstAbruptExit();
        }
        std::exit(0);
    }));
}
