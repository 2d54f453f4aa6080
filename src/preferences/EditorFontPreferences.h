// Font family and point size of the editor.
#pragma once

#include "preferences/EditorFontFamily.h"

#include <QFont>
#include <QVariant>

class UserDefaults;

// Keys "editorFontFamily" and "editorFontSize". Both are read once at creation; setters write a
// real change and post didChangeNotification() (sender: this store).
class EditorFontPreferences {
public:
    static constexpr int minimumPointSize = 8;
    static constexpr int maximumPointSize = 72;
    static constexpr int defaultPointSize = 11;

    explicit EditorFontPreferences(UserDefaults &defaults);
    EditorFontPreferences(const EditorFontPreferences &) = delete;
    EditorFontPreferences &operator=(const EditorFontPreferences &) = delete;

    static QString didChangeNotification();

    // The point size a stored object stands for: a whole number 8...72 (12.0 counts), else 11.
    static int pointSizeFromStoredValue(const QVariant &stored);

    UserDefaults &defaults() const { return m_defaults; }

    EditorFontFamily family() const { return m_family; }
    void setFamily(EditorFontFamily family);

    int storedPointSize() const { return m_storedPointSize; }
    // Clamped to 8...72 before it is compared and stored.
    void setPointSize(int pointSize);

    // The editor's font for the current family and size.
    QFont font() const;

private:
    UserDefaults &m_defaults;
    int m_storedPointSize;
    EditorFontFamily m_family;
};
