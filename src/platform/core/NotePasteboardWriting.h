// The clipboard as the Copy Note command writes to it.
#pragma once

#include <QString>

class NotePasteboardWriting {
public:
    virtual ~NotePasteboardWriting() = default;
    virtual void clearContents() = 0;
    // Writes the text as the clipboard's only contents; false when the clipboard refused it.
    virtual bool writeString(const QString &text) = 0;
};
