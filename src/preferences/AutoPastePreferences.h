// The separator Auto Paste inserts and whether captured texts are previewed in the menu bar.
#pragma once

#include "preferences/AutoPasteSeparator.h"

class UserDefaults;

// Keys "autoPasteSeparator" and "autoPasteShowsCopiedTextPreview", read afresh on every access.
// Creation repairs a missing or unknown separator; setters write a real change and post.
class AutoPastePreferences {
public:
    explicit AutoPastePreferences(UserDefaults &defaults);
    AutoPastePreferences(const AutoPastePreferences &) = delete;
    AutoPastePreferences &operator=(const AutoPastePreferences &) = delete;

    static QString didChangeNotification();

    UserDefaults &defaults() const { return m_defaults; }

    // newLine when absent or unrecognised.
    AutoPasteSeparator separator() const;
    void setSeparator(AutoPasteSeparator separator);

    // true when absent or not a boolean.
    bool showsCopiedTextPreview() const;
    void setShowsCopiedTextPreview(bool shows);

private:
    UserDefaults &m_defaults;
};
