// The text storage of one note: a cached copy of the whole text and the editor's pre-edit hook.
#pragma once

#include "document/LineStatisticsEditor.h"
#include "platform/text/core/TextStorage.h"

#include <QPointer>
#include <optional>

// While m_cachedString is present it equals the characters; every character replacement, even
// one that inserts and removes nothing, clears it, and attribute changes keep it. The editor is
// held weakly. Main thread only.
class NoteTextStorage : public TextStorage {
    Q_OBJECT

public:
    explicit NoteTextStorage(QObject *parent = nullptr);
    explicit NoteTextStorage(const Tuning &tuning, QObject *parent = nullptr);

    // The cached copy, made on the first read after a change.
    QString string() const override;
    bool hasCachedString() const { return m_cachedString.has_value(); }

    // editor must be a QObject (it is held through a QPointer); anything else is refused with a
    // warning. nullptr detaches the editor.
    void setLineStatisticsEditor(LineStatisticsEditor *editor);
    LineStatisticsEditor *lineStatisticsEditor() const;

protected:
    void willReplaceCharacters(TextRange range, QStringView replacement) override;
    void didReplaceCharacters(TextRange range, qsizetype changeInLength) override;

private:
    mutable std::optional<QString> m_cachedString;
    QPointer<QObject> m_editorObject;
    LineStatisticsEditor *m_editor = nullptr;
};
