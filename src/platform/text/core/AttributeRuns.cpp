// Splitting, merging and shifting attribute runs.
#include "platform/text/core/AttributeRuns.h"

// Edits cut and rejoin runs: splitAt puts boundaries at the ends of the affected range, the runs
// between are erased or given new attributes, and mergeAround joins neighbours that became alike.
// Runs store only lengths, so find adds them up from the front, and changing one length shifts all
// later runs at no further cost. Reads use the same walk and change nothing.
std::pair<qsizetype, qsizetype> AttributeRuns::find(qsizetype offset) const {
    qsizetype start = 0;
    for (qsizetype i = 0; i < qsizetype(m_runs.size()); ++i) {
        if (offset < start + m_runs[i].length) return {i, start};
        start += m_runs[i].length;
    }
    return {qsizetype(m_runs.size()), start};
}

qsizetype AttributeRuns::splitAt(qsizetype offset) {
    const auto [index, start] = find(offset);
    // Offset 0 and the end of the text count as boundaries too; at the end the returned index is
    // one past the last run.
    if (offset == start) return index;
    // A run of 10 starting at 20, split at 24, becomes runs of 4 and 6 with equal attributes, so
    // callers must merge afterwards.
    Run tail = m_runs[index];
    tail.length = start + m_runs[index].length - offset;
    m_runs[index].length = offset - start;
    m_runs.insert(m_runs.begin() + index + 1, std::move(tail));
    return index + 1;
}

// Both indices are clamped, so callers may pass -1 or an index past the end. After a join i stays
// put, because the grown run may equal its next neighbour too.
void AttributeRuns::mergeAround(qsizetype firstIndex, qsizetype lastIndex) {
    qsizetype i = std::max<qsizetype>(firstIndex, 0);
    qsizetype last = std::min<qsizetype>(lastIndex, qsizetype(m_runs.size()) - 1);
    while (i < last) {
        if (m_runs[i].attributes == m_runs[i + 1].attributes) {
            m_runs[i].length += m_runs[i + 1].length;
            m_runs.erase(m_runs.begin() + i + 1);
            --last;
        } else {
            ++i;
        }
    }
}

void AttributeRuns::replace(qsizetype from, qsizetype removed, qsizetype inserted) {
    Q_ASSERT(from >= 0 && removed >= 0 && from + removed <= m_length && inserted >= 0);
    // Looked up before any split or erase, while offsets still refer to the old text.
    TextAttributes inherited;
    if (removed > 0)
        inherited = at(from);
    else if (from > 0)
        inherited = at(from - 1);
    else if (m_length > 0)
        inherited = at(0);

    qsizetype index = splitAt(from);
    if (removed > 0) {
        const qsizetype end = splitAt(from + removed);
        m_runs.erase(m_runs.begin() + index, m_runs.begin() + end);
    }
    m_length += inserted - removed;
    if (inserted > 0) {
        if (index > 0 && m_runs[index - 1].attributes == inherited)
            m_runs[index - 1].length += inserted;
        else if (index < qsizetype(m_runs.size()) && m_runs[index].attributes == inherited)
            m_runs[index].length += inserted;
        else
            m_runs.insert(m_runs.begin() + index, Run{inserted, inherited});
    }
    // Inserting 3 characters at offset 4 of a single run of 10 splits it into 4 and 6, grows the
    // first to 7, and this joins them into 13. A removal can likewise bring two equal runs
    // together.
    mergeAround(index - 1, index + 1);
}

void AttributeRuns::set(TextRange range, const TextAttributes &attributes) {
    Q_ASSERT(range.isWithin(m_length));
    if (range.isEmpty()) return;
    const qsizetype first = splitAt(range.location);
    // Splitting the later boundary second keeps the index in first valid.
    const qsizetype end = splitAt(range.end());
    m_runs.erase(m_runs.begin() + first + 1, m_runs.begin() + end);
    m_runs[first] = Run{range.length, attributes};
    mergeAround(first - 1, first + 1);
}

void AttributeRuns::add(TextRange range, const TextAttributes &attributes) {
    Q_ASSERT(range.isWithin(m_length));
    if (range.isEmpty()) return;
    const qsizetype first = splitAt(range.location);
    const qsizetype end = splitAt(range.end());
    for (qsizetype i = first; i < end; ++i) m_runs[i].attributes = m_runs[i].attributes.mergedWith(attributes);
    // Runs that differed before may be equal now, so the whole range is merged, not just its
    // edges.
    mergeAround(first - 1, end);
}

TextAttributes AttributeRuns::at(qsizetype offset, TextRange *effectiveRange) const {
    Q_ASSERT(offset >= 0 && offset < m_length);
    const auto [index, start] = find(offset);
    if (effectiveRange) *effectiveRange = {start, m_runs[index].length};
    return m_runs[index].attributes;
}

QList<AttributeRun> AttributeRuns::runs(TextRange range) const {
    Q_ASSERT(range.isWithin(m_length));
    QList<AttributeRun> result;
    if (range.isEmpty()) return result;
    auto [index, start] = find(range.location);
    for (; index < qsizetype(m_runs.size()) && start < range.end(); start += m_runs[index].length, ++index) {
        // Runs of 5 and 5 with the range from 3 to 8 give {0, 2} and {2, 3}.
        const qsizetype from = std::max(start, range.location);
        const qsizetype to = std::min(start + m_runs[index].length, range.end());
        result.append({{from - range.location, to - from}, m_runs[index].attributes});
    }
    return result;
}

QString AttributeRuns::check() const {
    qsizetype total = 0;
    for (qsizetype i = 0; i < qsizetype(m_runs.size()); ++i) {
        if (m_runs[i].length <= 0) return QStringLiteral("attribute run %1 is empty").arg(i);
        if (i > 0 && m_runs[i].attributes == m_runs[i - 1].attributes)
            return QStringLiteral("attribute runs %1 and %2 are alike").arg(i - 1).arg(i);
        total += m_runs[i].length;
    }
    if (total != m_length) return QStringLiteral("attribute runs cover %1 of %2 characters").arg(total).arg(m_length);
    return {};
}
