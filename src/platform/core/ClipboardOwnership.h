// Who owns the clipboard: as the newest change notice named it, and as the server tells now.
#pragma once

#include <QtGlobal>
#include <optional>

class ClipboardOwnership {
public:
    virtual ~ClipboardOwnership() = default;
    // The owner named by the newest change notice handled so far; none before the first.
    virtual std::optional<quint32> notifiedOwner() const = 0;
    // The owner right now (a round trip to the server); none when that cannot be told.
    virtual std::optional<quint32> currentOwner() const = 0;
};
