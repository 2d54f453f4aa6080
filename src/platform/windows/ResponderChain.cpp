// ResponderChain: looked up afresh for every command, so it follows focus and key window changes.
#include "platform/windows/ResponderChain.h"

#include "platform/windows/Responder.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowDelegate.h"
#include "platform/windows/WindowOrder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

namespace {

// Routes a named menu command to the object that should run it. Each lookup builds a new list from
// the focused widget outwards, then the key window's delegate, then the application responder, and
// target takes the first that claims the command. Both validate and perform go through target, so
// enabling an item and running it follow the same rule. Widgets that are not responders themselves
// carry the address of one in this dynamic property.
const char *const responderProperty = "quilletResponder";

// Returns a reference to the static pointer, so the setter can assign through the call.
Responder *&applicationResponderPointer() {
    static Responder *responder = nullptr;
    return responder;
}

// Plain line edits (the find field, dialogs) answer the editing commands the way their own keys do.
class LineEditResponder final : public Responder {
public:
    void setLineEdit(QLineEdit *edit) { m_edit = edit; }
    bool respondsToCommand(const QString &command) const override {
        return command == QLatin1String("undo:") || command == QLatin1String("redo:") ||
               command == QLatin1String("cut:") || command == QLatin1String("copy:") ||
               command == QLatin1String("paste:") || command == QLatin1String("selectAll:");
    }
    // Select all has no condition of its own and falls through to true, even for a read-only edit.
    bool validateCommand(const QString &command, QAction *) override {
        if (!m_edit) return false;
        if (command == QLatin1String("undo:")) return m_edit->isUndoAvailable();
        if (command == QLatin1String("redo:")) return m_edit->isRedoAvailable();
        if (command == QLatin1String("cut:")) return m_edit->hasSelectedText() && !m_edit->isReadOnly();
        if (command == QLatin1String("copy:")) return m_edit->hasSelectedText();
        if (command == QLatin1String("paste:")) return !m_edit->isReadOnly();
        return true;
    }
    void performCommand(const QString &command, QAction *) override {
        if (!m_edit) return;
        if (command == QLatin1String("undo:")) m_edit->undo();
        if (command == QLatin1String("redo:")) m_edit->redo();
        if (command == QLatin1String("cut:")) m_edit->cut();
        if (command == QLatin1String("copy:")) m_edit->copy();
        if (command == QLatin1String("paste:")) m_edit->paste();
        if (command == QLatin1String("selectAll:")) m_edit->selectAll();
    }

private:
    // Becomes null when the edit is destroyed, which is why validating and performing test it
    // first.
    QPointer<QLineEdit> m_edit;
};

// One object serves every line edit. current() points it at the focused one, so an older chain
// that contains it acts on the edit set last.
LineEditResponder &lineEditResponder() {
    static LineEditResponder responder;
    return responder;
}

} // namespace

// The property holds a bare address and does not own or track the responder. Passing null makes
// widgetResponder return null again for a widget that is not a Responder itself.
void ResponderChain::setWidgetResponder(QWidget *widget, Responder *responder) {
    if (!widget) return;
    widget->setProperty(responderProperty, QVariant::fromValue(reinterpret_cast<quintptr>(responder)));
}

Responder *ResponderChain::widgetResponder(const QWidget *widget) {
    if (!widget) return nullptr;
    // A widget that implements Responder wins over the property.
    if (auto *own = dynamic_cast<Responder *>(const_cast<QWidget *>(widget))) return own;
    const QVariant stored = widget->property(responderProperty);
    return stored.isValid() ? reinterpret_cast<Responder *>(stored.value<quintptr>()) : nullptr;
}

void ResponderChain::setApplicationResponder(Responder *responder) { applicationResponderPointer() = responder; }

Responder *ResponderChain::applicationResponder() { return applicationResponderPointer(); }

QList<Responder *> ResponderChain::current() {
    QList<Responder *> chain;
    QWidget *focus = QApplication::focusWidget();
    // The line edit's editing commands come before its ancestors' answers; commands it does not
    // claim still travel on.
    if (auto *edit = qobject_cast<QLineEdit *>(focus)) {
        lineEditResponder().setLineEdit(edit);
        chain.append(&lineEditResponder());
    }
    for (QWidget *widget = focus; widget; widget = widget->parentWidget())
        if (Responder *responder = widgetResponder(widget)) chain.append(responder);
    // A delegate joins only if it also implements Responder.
    if (Window *key = WindowOrder::shared().keyWindow())
        if (auto *responder = dynamic_cast<Responder *>(key->delegate())) chain.append(responder);
    if (Responder *application = applicationResponder()) chain.append(application);
    return chain;
}

// Only the claim counts here, not validation. If a focused line edit has no selection, "copy:" is
// refused there and is not offered to an ancestor.
Responder *ResponderChain::target(const QString &command) {
    for (Responder *responder : current())
        if (responder->respondsToCommand(command)) return responder;
    return nullptr;
}

bool ResponderChain::validate(const QString &command, QAction *item) {
    Responder *responder = target(command);
    return responder && responder->validateCommand(command, item);
}

// Validates again at the moment of running, as the state may have changed since the item was last
// enabled.
bool ResponderChain::perform(const QString &command, QAction *sender) {
    Responder *responder = target(command);
    if (!responder || !responder->validateCommand(command, sender)) return false;
    // The command may delete the action, so the guarded pointer is tested before the item is used
    // again. That last validation looks up the chain afresh, because the command may also have
    // moved the focus.
    QPointer<QAction> item(sender);
    responder->performCommand(command, sender);
    // The check mark follows what the command did, not the toggle the trigger made.
    if (item) validate(command, item);
    return true;
}
