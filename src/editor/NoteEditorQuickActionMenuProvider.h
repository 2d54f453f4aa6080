// How the editor obtains the quick-action items of its text's context menu from its window.
#pragma once

#include <QAction>
#include <QList>
#include <QString>

// Implemented by the note's window controller, a QObject (the editor holds it weakly).
class NoteEditorQuickActionMenuProvider {
public:
    // Every item the provider supplies carries this identifier as its object name.
    static QString contextQuickActionIdentifier() { return QStringLiteral("Quillet.ContextQuickAction"); }
    static void markAsContextQuickAction(QAction *item) { item->setObjectName(contextQuickActionIdentifier()); }
    static bool isContextQuickAction(const QAction *item) {
        return item && item->objectName() == contextQuickActionIdentifier();
    }

    // Fresh items for the enabled quick actions, in the configured order, each marked as above.
    // The editor hands them to the menu being built, which owns them from then on.
    virtual QList<QAction *> quickActionContextMenuItems() = 0;

protected:
    ~NoteEditorQuickActionMenuProvider() = default;
};
