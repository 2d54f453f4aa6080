// Cache and pre-edit hook of a note's text storage.
#include "document/NoteTextStorage.h"

#include <QtDebug>

NoteTextStorage::NoteTextStorage(QObject *parent) : TextStorage(parent) {}

NoteTextStorage::NoteTextStorage(const Tuning &tuning, QObject *parent) : TextStorage(tuning, parent) {}

QString NoteTextStorage::string() const {
    if (!m_cachedString) m_cachedString = TextStorage::string();
    return *m_cachedString;
}

void NoteTextStorage::setLineStatisticsEditor(LineStatisticsEditor *editor) {
    QObject *object = editor ? dynamic_cast<QObject *>(editor) : nullptr;
    if (editor && !object) {
        qWarning("NoteTextStorage::setLineStatisticsEditor: the editor is not a QObject; not attached");
        editor = nullptr;
    }
    m_editorObject = object;
    m_editor = editor;
}

LineStatisticsEditor *NoteTextStorage::lineStatisticsEditor() const { return m_editorObject ? m_editor : nullptr; }

void NoteTextStorage::willReplaceCharacters(TextRange range, QStringView replacement) {
    if (LineStatisticsEditor *editor = lineStatisticsEditor())
        editor->lineStatisticsWillReplace(*this, range, replacement);
    // Dropped before the change as well as after it: a cached copy that shares the characters'
    // memory would otherwise force the change to copy the whole text.
    m_cachedString.reset();
}

void NoteTextStorage::didReplaceCharacters(TextRange, qsizetype) { m_cachedString.reset(); }
