// EditorResponder: menu commands become the text view's own editing and find operations.
#include "app/EditorResponder.h"

#include "platform/core/UndoManager.h"
#include "platform/text/view/TextView.h"
#include "platform/windows/ResponderChain.h"

#include <QAction>

#include <optional>

namespace {

// The menu items' tags are the find-panel actions they stand for.
std::optional<TextView::FindAction> findAction(const QAction *item) {
    // A missing item and an item without data both read as 0 and give no action. The numbers must
    // match those MainMenuBuilder::buildFindMenu stores with setData.
    switch (item ? item->data().toInt() : 0) {
    case 1: return TextView::FindAction::ShowFindInterface;
    case 2: return TextView::FindAction::NextMatch;
    case 3: return TextView::FindAction::PreviousMatch;
    case 7: return TextView::FindAction::SetFindString;
    default: return std::nullopt;
    }
}

} // namespace

EditorResponder::EditorResponder(TextView *textView) : QObject(textView), m_textView(textView) {
    ResponderChain::setWidgetResponder(textView, this);
}

bool EditorResponder::respondsToCommand(const QString &command) const {
    // Each name here needs its branch in performCommand, or the command would be claimed and lost.
    static const QStringList commands = {QStringLiteral("undo:"),  QStringLiteral("redo:"),
                                         QStringLiteral("cut:"),   QStringLiteral("copy:"),
                                         QStringLiteral("paste:"), QStringLiteral("selectAll:"),
                                         QStringLiteral("performFindPanelAction:")};
    return commands.contains(command);
}

bool EditorResponder::validateCommand(const QString &command, QAction *item) {
    // The view can be on its way out while this child still exists; the QPointer is null by then.
    if (!m_textView) return false;
    // A view may have no undo manager, and then both undo and redo are disabled.
    if (command == QLatin1String("undo:")) return m_textView->undoManager() && m_textView->undoManager()->canUndo();
    if (command == QLatin1String("redo:")) return m_textView->undoManager() && m_textView->undoManager()->canRedo();
    // Both change the text, so a read-only view refuses them. Copy and select all fall through to
    // the final true, with or without a selection.
    if (command == QLatin1String("cut:") || command == QLatin1String("paste:")) return m_textView->isEditable();
    if (command == QLatin1String("performFindPanelAction:")) {
        // The find items share one command name, so only the tag tells them apart; an item whose
        // tag is unknown stays disabled.
        const std::optional<TextView::FindAction> action = findAction(item);
        return action && m_textView->validateFindPanelAction(*action);
    }
    return true;
}

void EditorResponder::performCommand(const QString &command, QAction *sender) {
    // Nothing from validateCommand is checked again here except that the view exists; the view
    // receives the operation as asked.
    if (!m_textView) return;
    if (command == QLatin1String("undo:")) m_textView->undo();
    if (command == QLatin1String("redo:")) m_textView->redo();
    if (command == QLatin1String("cut:")) m_textView->cut();
    if (command == QLatin1String("copy:")) m_textView->copy();
    if (command == QLatin1String("paste:")) m_textView->paste();
    if (command == QLatin1String("selectAll:")) m_textView->selectAll();
    // Without a sender there is no tag, so a find command performed that way does nothing.
    if (command == QLatin1String("performFindPanelAction:"))
        if (const std::optional<TextView::FindAction> action = findAction(sender))
            m_textView->performFindPanelAction(*action);
}
