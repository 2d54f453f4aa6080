// What the owner of a text view is asked before edits and when its context menu opens; selection
// changes are the view's selectionChanged() signal.
#pragma once

#include "platform/text/core/TextRange.h"

#include <QList>
#include <QStringList>

class QContextMenuEvent;
class QMenu;
class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    // Before every edit the user makes (typing, deleting, Return, Tab, cut, paste, an input
    // method's commit), with the ranges about to be replaced and their replacements, paired.
    // Returning false refuses the edit: nothing changes and no undo step is made.
    virtual bool textViewShouldChangeTextInRanges(TextView *, const QList<TextRange> &, const QStringList &) {
        return true;
    }
    // The context menu about to open for a click at characterIndex. Return it (changed or not),
    // another menu (which stays the delegate's), or nullptr for none. The view owns `menu`.
    virtual QMenu *textViewMenuForEvent(TextView *, QMenu *menu, QContextMenuEvent *, qsizetype) { return menu; }
    // After each user edit.
    virtual void textDidChange(TextView *) {}
};
