// TerminationSignals: sigaction handlers feeding a socket pair watched by a QSocketNotifier.
#include "platform/core/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler writes the signal's number as one byte to s_fds[0]; the notifier on s_fds[1] then
// has readSignal() emit received() from the event loop. The pair is file-wide because a handler
// gets no object pointer, and -1 marks it as not open.
int s_fds[2] = {-1, -1};

extern "C" void writeSignalNumber(int signalNumber) {
    // write() may change errno while the interrupted code is still about to check it.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // Non-blocking: with the pipe full, the signals already queued are enough.
    [[maybe_unused]] const ssize_t written = ::write(s_fds[0], &byte, 1);
    errno = savedErrno;
}

void setHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

QList<int> TerminationSignals::handledSignals() { return {SIGTERM, SIGHUP, SIGINT}; }

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {
    Q_ASSERT(s_fds[0] < 0);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_fds) != 0) return;
    m_notifier = new QSocketNotifier(s_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    // Installed last, so a handler finds the pair open.
    for (int signalNumber : handledSignals()) setHandler(signalNumber, writeSignalNumber);
}

TerminationSignals::~TerminationSignals() {
    if (s_fds[0] < 0) return;
    // Handlers go first: a signal arriving after the close would write to a descriptor that is
    // closed or reused.
    for (int signalNumber : handledSignals()) setHandler(signalNumber, SIG_DFL);
    delete m_notifier;
    ::close(s_fds[0]);
    ::close(s_fds[1]);
    s_fds[0] = s_fds[1] = -1;
}

void TerminationSignals::readSignal() {
    char byte = 0;
    while (::read(s_fds[1], &byte, 1) == 1) Q_EMIT received(static_cast<unsigned char>(byte));
}
