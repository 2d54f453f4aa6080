// The clipboard as Auto Paste reads it, so that the capture logic runs against any source.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

enum class PasteboardType { plainText };

class AutoPastePasteboard {
public:
    virtual ~AutoPastePasteboard() = default;
    // Changes whenever the clipboard's contents are replaced.
    virtual qint64 changeCount() const = 0;
    // Whether the person has forbidden this program to read the clipboard.
    virtual bool isAccessDenied() const = 0;
    // The clipboard's text of that type; none when it holds none.
    virtual std::optional<QString> stringForType(PasteboardType type) const = 0;
};
