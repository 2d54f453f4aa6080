// A note that receives Auto Paste's captures: the coordinator's view of a note window.
#pragma once

#include <QString>

class QObject;

class AutoPasteTarget {
public:
    virtual ~AutoPasteTarget() = default;
    // Shows whether this note is the one collecting.
    virtual void setAutoPasteActive(bool active) = 0;
    // Appends the text, after the separator unless the note is empty, as one undoable step.
    virtual void appendAutoPasteText(const QString &text, const QString &separator) = 0;
    // Tells the person that reading the clipboard is not allowed.
    virtual void showClipboardAccessAlert() = 0;
    // The object whose destruction ends the target: the coordinator holds it weakly.
    virtual QObject *autoPasteTargetObject() = 0;
};
