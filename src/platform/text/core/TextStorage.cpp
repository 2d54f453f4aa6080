// Character replacement with incremental line starts, attribute edits and editing sessions.
#include "platform/text/core/TextStorage.h"

#include "platform/text/core/LineBreaks.h"
#include "platform/text/core/TextEditingSession.h"
#include "platform/memory/HugePages.h"

#include <QScopeGuard>
#include <QtDebug>

// Keeps characters, line starts and attribute runs in step behind one editing path. The
// replaceCharacters() overloads end in replace(), which changes the buffer first, then the
// attribute runs, then the line starts, because the line scan reads the new text back from the
// buffer. Character and attribute edits then go through edited(), which merges them into
// m_pending. Outside a session the report goes out at once; inside one it waits until endEditing()
// brings the depth back to zero.
TextStorage::TextStorage(QObject *parent) : TextStorage(Tuning(), parent) {}

TextStorage::TextStorage(const Tuning &tuning, QObject *parent)
    : QObject(parent), m_buffer(tuning.pieceSize, tuning.pieceSlack),
      m_lines(tuning.lineMinimumGap, tuning.lineMaximumGap) {}

TextStorage::~TextStorage() = default;

QChar TextStorage::characterAt(qsizetype offset) const {
    if (offset < 0 || offset >= length()) return {};
    return QChar(m_buffer.at(offset));
}

QString TextStorage::substring(TextRange range) const {
    const TextRange clamped = range.clampedTo(length());
    return m_buffer.text(clamped.location, clamped.length);
}

QString TextStorage::string() const { return m_buffer.joined(); }

TextSnapshot TextStorage::snapshot(TextRange range) const {
    const TextRange clamped = range.clampedTo(length());
    return m_buffer.snapshot(clamped.location, clamped.length);
}

qsizetype TextStorage::lineStart(qsizetype line) const {
    return m_lines.positionFromPartition(std::clamp<qsizetype>(line, 0, lineCount()));
}

TextRange TextStorage::lineRange(qsizetype line, bool withLineBreak) const {
    // Unlike lineStart(), this stops at the last real line, so that line + 1 below is at most the
    // end sentinel.
    line = std::clamp<qsizetype>(line, 0, lineCount() - 1);
    const qsizetype start = lineStart(line);
    qsizetype end = lineStart(line + 1);
    // For "a\r\n" the end goes from 3 to 2 for the LF, then to 1 for the CR. The end > start tests
    // keep both reads inside the line: an empty last line has no character to look at, and a line
    // holding just "\n" must not look at the one before it.
    if (!withLineBreak && end > start) {
        const char16_t last = m_buffer.at(end - 1);
        if (last == u'\n' || last == u'\r') --end;
        if (last == u'\n' && end > start && m_buffer.at(end - 1) == u'\r') --end;
    }
    return {start, end - start};
}

qsizetype TextStorage::lineForOffset(qsizetype offset) const {
    return m_lines.partitionFromPosition(std::clamp<qsizetype>(offset, 0, length()));
}

TextAttributes TextStorage::attributesAt(qsizetype offset, TextRange *effectiveRange) const {
    if (offset < 0 || offset >= length()) {
        if (effectiveRange) *effectiveRange = {std::clamp<qsizetype>(offset, 0, length()), 0};
        return {};
    }
    return m_attributes.at(offset, effectiveRange);
}

AttributedString TextStorage::attributedSubstring(TextRange range) const {
    const TextRange clamped = range.clampedTo(length());
    AttributedString result;
    result.text = m_buffer.text(clamped.location, clamped.length);
    result.runs = m_attributes.runs(clamped);
    return result;
}

bool TextStorage::setAttributes(TextRange range, const TextAttributes &attributes) {
    if (!range.isWithin(length())) {
        qWarning("TextStorage::setAttributes: range %lld+%lld outside a text of %lld", qlonglong(range.location),
                 qlonglong(range.length), qlonglong(length()));
        return false;
    }
    m_attributes.set(range, attributes);
    // The length change is 0, and m_revision stays as it is because it counts character
    // replacements, not attribute edits.
    edited(TextEditAction::Attributes, range, 0);
    return true;
}

bool TextStorage::addAttributes(TextRange range, const TextAttributes &attributes) {
    if (!range.isWithin(length())) {
        qWarning("TextStorage::addAttributes: range %lld+%lld outside a text of %lld", qlonglong(range.location),
                 qlonglong(range.length), qlonglong(length()));
        return false;
    }
    m_attributes.add(range, attributes);
    edited(TextEditAction::Attributes, range, 0);
    return true;
}

// Passes no whole string, so the characters are copied even when the range covers the entire text;
// the QString overload passes its address and can be adopted.
bool TextStorage::replaceCharacters(TextRange range, QStringView text) { return replace(range, text, nullptr); }

bool TextStorage::replaceCharacters(TextRange range, const QString &text) { return replace(range, text, &text); }

bool TextStorage::replaceCharacters(TextRange range, const AttributedString &text) {
    // An outside range goes to replace() just for its warning and its false.
    if (!range.isWithin(length())) return replace(range, text.text, nullptr);
    // The runs are checked before anything changes, so one bad run refuses the whole edit instead
    // of leaving characters in with half their attributes.
    for (const AttributeRun &run : text.runs) {
        if (!run.range.isWithin(text.length())) {
            qWarning("TextStorage::replaceCharacters: attribute run outside its string");
            return false;
        }
    }
    const TextEditingSession session(*this);
    // Refused (from inside a pre-edit hook): the old characters keep their attributes too.
    if (!replace(range, text.text, &text.text)) return false;
    // Run ranges count from the start of the inserted string: inserted at 10, a run at 2 of length
    // 3 is set at 12. The characters must already be in, or the shifted range could lie outside
    // the text.
    for (const AttributeRun &run : text.runs)
        setAttributes({range.location + run.range.location, run.range.length}, run.attributes);
    return true;
}

bool TextStorage::replace(TextRange range, QStringView text, const QString *whole) {
    if (!range.isWithin(length())) {
        qWarning("TextStorage::replaceCharacters: range %lld+%lld outside a text of %lld", qlonglong(range.location),
                 qlonglong(range.length), qlonglong(length()));
        return false;
    }
    if (m_replacing) {
        qWarning("TextStorage::replaceCharacters: refused from inside a pre-edit hook");
        return false;
    }
    {
        // The flag covers just the hook. The guard lowers it when this inner scope ends, before
        // the text changes, so didReplaceCharacters() already runs with it down.
        m_replacing = true;
        const auto done = qScopeGuard([this] { m_replacing = false; });
        willReplaceCharacters(range, text);
    }
    const qsizetype oldLength = length();
    // An empty replacement takes the other branch even when it covers the whole text.
    if (whole && range.location == 0 && range.length == oldLength && !whole->isEmpty()) {
        // Taking over a whole new text, such as a loaded file, costs no copy.
        m_buffer.adopt(*whole);
    } else {
        m_buffer.replace(range.location, range.length, text);
    }
    m_attributes.replace(range.location, range.length, text.size());
    updateLineStarts(range.location, range.length, text.size());
    ++m_revision;
    // Replacing 3 characters with 5 gives +2. Buffer, attributes and line starts agree again by
    // now, so the hook and the observers below can query the storage.
    const qsizetype delta = length() - oldLength;
    didReplaceCharacters(range, delta);
    edited(TextEditAction::Characters, range, delta);
    return true;
}

void TextStorage::appendLineStarts(TextRange range, std::vector<qsizetype> &starts) const {
    // Each segment is scanned when the next one is known: a CR ending one may be followed by the
    // LF starting the next.
    QStringView pending;
    // base is the text offset of pending, not of the segment just received, hence it moves on only
    // after pending is scanned.
    qsizetype base = range.location;
    m_buffer.forEachSegment(range.location, range.length, [&](QStringView segment) {
        if (!pending.isEmpty()) {
            LineBreaks::appendLineStarts(pending, base, segment.front().unicode(), starts);
            base += pending.size();
        }
        pending = segment;
    });
    // The character after the range settles whether a CR at its very end starts a line or is half
    // of a CR LF. At the end of the text u'\0' stands in, which is not an LF.
    const char16_t following = range.end() < length() ? m_buffer.at(range.end()) : u'\0';
    LineBreaks::appendLineStarts(pending, base, following, starts);
}

void TextStorage::updateLineStarts(qsizetype from, qsizetype removed, qsizetype inserted) {
    // A line starts at s when character s - 1 is LF, or is CR and character s is not LF. So the
    // starts in [from, from + removed] depend on replaced characters or on the new neighbours
    // at the edges: drop them, shift the rest, and rescan the new text with one character of
    // context on each side.
    const qsizetype lineOfFrom = m_lines.partitionFromPosition(from);
    const qsizetype first = lineOfFrom + (lineOfFrom == 0 || m_lines.positionFromPartition(lineOfFrom) < from ? 1 : 0);
    const qsizetype last = removed == 0 ? lineOfFrom : m_lines.partitionFromPosition(from + removed);
    // An edit inside one line leaves first above last and removes nothing. The second test keeps
    // the end sentinel out of the removal.
    if (first <= last && first < m_lines.partitions()) m_lines.removePartitions(first, last - first + 1);
    // Moves the starts after line first - 1, and the sentinel, by the change in length. This has
    // to come before the new starts go in, since those are already in new offsets.
    m_lines.insertText(first - 1, inserted - removed);

    // One character back, because the edit can change what a CR before it means. Inserting "\n" at
    // 2 into "a\rb" drops the start at 2; the scan from 1 then sees CR LF and finds the start at
    // 3.
    const qsizetype scanFrom = std::max<qsizetype>(from - 1, 0);
    if (inserted > (qsizetype(1) << 20)) {
        // A whole text coming in: room for lines of 16 characters on average, on huge pages.
        m_newStarts.reserve(size_t(inserted / 16));
        HugePages::advise(m_newStarts.data(), qsizetype(m_newStarts.capacity() * sizeof(qsizetype)));
    }
    appendLineStarts({scanFrom, from + inserted - scanFrom}, m_newStarts);
    m_lines.insertPartitions(first, m_newStarts);
    // clear() keeps the memory for the next edit; a buffer grown past 4096 entries by a large text
    // is handed back instead.
    m_newStarts.clear();
    if (m_newStarts.capacity() > 4096) m_newStarts.shrink_to_fit();
}

void TextStorage::beginEditing() { ++m_editingDepth; }

void TextStorage::endEditing() {
    if (m_editingDepth == 0) {
        qWarning("TextStorage::endEditing without beginEditing");
        return;
    }
    // A session that changed nothing ends without a report.
    if (--m_editingDepth == 0 && !m_pending.isEmpty()) processEditing();
}

void TextStorage::edited(TextEditActions actions, TextRange range, qsizetype changeInLength) {
    m_pending.accumulate(actions, range, changeInLength);
    if (m_editingDepth == 0) processEditing();
}

void TextStorage::processEditing() {
    // Edits made by observers while a report is out are picked up by the loop, not by recursion.
    if (m_processing) return;
    m_processing = true;
    const auto done = qScopeGuard([this] { m_processing = false; });
    while (!m_pending.isEmpty()) {
        // Observers get m_pending itself, so what they change here accumulates into the report
        // before the next line takes it.
        Q_EMIT willProcessEditing(m_pending);
        // Emptying m_pending before the second signal puts edits made by its observers into a
        // fresh report, sent by the next turn of the loop.
        const TextEdit edit = std::exchange(m_pending, TextEdit());
        Q_EMIT didProcessEditing(edit);
    }
}

void TextStorage::willReplaceCharacters(TextRange, QStringView) {}

void TextStorage::didReplaceCharacters(TextRange, qsizetype) {}

QString TextStorage::check() const {
    if (QString problem = m_buffer.check(); !problem.isEmpty()) return problem;
    if (QString problem = m_lines.check(); !problem.isEmpty()) return problem;
    if (QString problem = m_attributes.check(); !problem.isEmpty()) return problem;
    // The parts are checked one by one above; from here on they are checked against each other.
    if (m_attributes.length() != length())
        return QStringLiteral("attributes cover %1 of %2 characters").arg(m_attributes.length()).arg(length());
    if (m_lines.positionFromPartition(lineCount()) != length())
        return QStringLiteral("line sentinel %1 differs from length %2")
            .arg(m_lines.positionFromPartition(lineCount()))
            .arg(length());
    std::vector<qsizetype> starts;
    appendLineStarts({0, length()}, starts);
    if (qsizetype(starts.size()) + 1 != lineCount())
        return QStringLiteral("%1 lines kept, %2 found").arg(lineCount()).arg(starts.size() + 1);
    for (qsizetype line = 1; line < lineCount(); ++line)
        if (lineStart(line) != starts[line - 1])
            return QStringLiteral("line %1 starts at %2, not %3").arg(line).arg(lineStart(line)).arg(starts[line - 1]);
    return {};
}
