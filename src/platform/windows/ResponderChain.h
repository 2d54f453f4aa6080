// The responders a menu command travels through: the focused widget and its ancestors, the key
// window's delegate, then the application.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QWidget;
class Responder;

class ResponderChain {
public:
    // A widget that is not a Responder itself can answer through an object of its own; the object
    // should be the widget's child so that it goes with it.
    static void setWidgetResponder(QWidget *widget, Responder *responder);
    static Responder *widgetResponder(const QWidget *widget);
    // The last link; none by default. The caller keeps it alive while it is set.
    static void setApplicationResponder(Responder *responder);
    static Responder *applicationResponder();

    // The chain right now, first link first.
    static QList<Responder *> current();
    // The first responder that handles the command, or none.
    static Responder *target(const QString &command);
    // Enabled only when some responder handles the command and agrees.
    static bool validate(const QString &command, QAction *item);
    // Runs the command in the first responder that handles it and agrees; false when none did.
    static bool perform(const QString &command, QAction *sender);
};
