// Something that performs menu commands sent to whoever has the focus, the key window or the application.
#pragma once

#include <QString>

class QAction;

// Commands are named by their action message ("copy:", "togglePinned:"). The chain asks each
// responder in turn and stops at the first that responds to the command.
class Responder {
public:
    virtual ~Responder() = default;
    virtual bool respondsToCommand(const QString &command) const = 0;
    // Whether the item may run now; the responder may also set its check mark.
    virtual bool validateCommand(const QString &command, QAction *item) {
        (void)command;
        (void)item;
        return true;
    }
    virtual void performCommand(const QString &command, QAction *sender) = 0;
};
