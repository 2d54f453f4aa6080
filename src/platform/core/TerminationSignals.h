// Turns the signals that end a session (SIGTERM, SIGHUP, SIGINT) into a Qt signal on the main thread.
#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// The handler only writes the signal's number into a socket pair (the self-pipe pattern); the
// event loop reads it and emits received(), where any work is safe. One instance at a time.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    // Puts the default handlers back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    static QList<int> handledSignals();

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
