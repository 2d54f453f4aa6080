// The text model behind an editor: UTF-16 characters, line starts, attribute runs and edit reports.
#pragma once

#include "platform/text/core/AttributeRuns.h"
#include "platform/text/core/AttributedString.h"
#include "platform/text/core/Partitioning.h"
#include "platform/text/core/TextBuffer.h"
#include "platform/text/core/TextEdit.h"
#include "platform/text/core/TextSnapshot.h"

#include <QObject>
#include <QString>
#include <utility>
#include <vector>

// Offsets, lengths and ranges are UTF-16 code units. Line breaks are CR, LF and CR LF (once);
// line endings are stored as given. Queries clamp what they are given to the text; an edit
// whose range lies outside the text is refused (warning, false) and changes nothing.
// Main thread only; background work gets snapshot()s.
class TextStorage : public QObject {
    Q_OBJECT

public:
    // Piece and gap sizes in elements; tests shrink them to reach the paths of long texts with
    // short ones.
    struct Tuning {
        qsizetype pieceSize = qsizetype(1) << 16;
        qsizetype pieceSlack = 256;
        qsizetype lineMinimumGap = 64;
        qsizetype lineMaximumGap = qsizetype(1) << 16;
    };

    explicit TextStorage(QObject *parent = nullptr);
    explicit TextStorage(const Tuning &tuning, QObject *parent = nullptr);
    ~TextStorage() override;
    Q_DISABLE_COPY_MOVE(TextStorage)

    // --- characters
    qsizetype length() const { return m_buffer.length(); }
    // A null QChar outside [0, length()).
    QChar characterAt(qsizetype offset) const;
    QString substring(TextRange range) const;
    QString text(qsizetype from, qsizetype count) const { return substring({from, count}); }
    // Calls visit(QStringView) on the range's characters (clamped) in order, piece by piece; the
    // views are valid until the next edit. No copy.
    template <typename Visit>
    void forEachSegment(TextRange range, Visit &&visit) const {
        const TextRange clamped = range.clampedTo(length());
        m_buffer.forEachSegment(clamped.location, clamped.length, std::forward<Visit>(visit));
    }
    // An immutable copy of the whole text (no copy while one piece holds all of it).
    virtual QString string() const;
    // An immutable copy of the range's characters (clamped) for another thread. It shares the
    // storage's own pieces: no characters are copied, and an edit remakes only the piece it
    // touches.
    TextSnapshot snapshot(TextRange range) const;
    TextSnapshot snapshot() const { return snapshot({0, length()}); }
    // Goes up by one with every character replacement.
    quint64 revision() const { return m_revision; }

    // --- lines (the empty text, and a text ending in a line break, end with an empty line)
    qsizetype lineCount() const { return m_lines.partitions(); }
    // line in [0, lineCount()]; lineStart(lineCount()) is length().
    qsizetype lineStart(qsizetype line) const;
    // The line's characters with (or without) its line break.
    TextRange lineRange(qsizetype line, bool withLineBreak = true) const;
    qsizetype lineForOffset(qsizetype offset) const;

    // --- attributes
    // Empty attributes and an empty range outside [0, length()).
    TextAttributes attributesAt(qsizetype offset, TextRange *effectiveRange = nullptr) const;
    AttributedString attributedSubstring(TextRange range) const;
    bool setAttributes(TextRange range, const TextAttributes &attributes);
    bool addAttributes(TextRange range, const TextAttributes &attributes);

    // --- editing
    // The replace operation: pre-edit hook, change, then a characters edit over the range.
    bool replaceCharacters(TextRange range, QStringView text);
    // Same; replacing the whole text takes the string's memory instead of copying it.
    bool replaceCharacters(TextRange range, const QString &text);
    // Characters, then each run's attributes, in one editing session.
    bool replaceCharacters(TextRange range, const AttributedString &text);

    // Sessions nest; reports are processed when the outermost one ends.
    void beginEditing();
    void endEditing();
    bool isEditing() const { return m_editingDepth > 0; }
    // What the current session has changed so far (empty outside a session).
    const TextEdit &pendingEdit() const { return m_pending; }

    // Describes the first broken invariant (line starts checked by a full rescan), or returns an
    // empty string.
    QString check() const;

Q_SIGNALS:
    // Before didProcessEditing; attribute changes made here join the same report.
    void willProcessEditing(const TextEdit &edit);
    void didProcessEditing(const TextEdit &edit);

protected:
    // Called with the text still unchanged, before every character replacement (empty ones
    // too). Must not edit the storage.
    virtual void willReplaceCharacters(TextRange range, QStringView replacement);
    // Called after the characters changed, before the edit is reported.
    virtual void didReplaceCharacters(TextRange range, qsizetype changeInLength);
    // Records an edit (range before it); processes it at once outside a session.
    void edited(TextEditActions actions, TextRange range, qsizetype changeInLength);

private:
    bool replace(TextRange range, QStringView text, const QString *whole);
    void updateLineStarts(qsizetype from, qsizetype removed, qsizetype inserted);
    void processEditing();
    void appendLineStarts(TextRange range, std::vector<qsizetype> &starts) const;

    TextBuffer m_buffer;
    Partitioning m_lines;
    AttributeRuns m_attributes;
    std::vector<qsizetype> m_newStarts;
    TextEdit m_pending;
    quint64 m_revision = 0;
    int m_editingDepth = 0;
    bool m_processing = false;
    bool m_replacing = false;
};
