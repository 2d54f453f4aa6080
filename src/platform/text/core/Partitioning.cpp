// Partition starts with a pending step, after the model of a line-start table in a code editor.
#include "platform/text/core/Partitioning.h"

// Stored starts are exact up to the step partition and lack the pending length after it, so
// positions are read through positionFromPartition, which adds it. insertText moves the step to
// the new edit by rewriting the starts in between, or applies it in full when the edit lies far
// before it. insertPartitions and removePartitions renumber the step as the body grows or shrinks.
// A step length of zero means nothing is pending.
Partitioning::Partitioning(qsizetype minimumGap, qsizetype maximumGap) : m_body(minimumGap, maximumGap) { reset(0); }

void Partitioning::reset(qsizetype textLength) {
    m_body.clear();
    const qsizetype initial[] = {0, textLength};
    m_body.insertFromArray(0, initial, 2);
    m_stepPartition = 0;
    m_stepLength = 0;
}

qsizetype Partitioning::positionFromPartition(qsizetype partition) const {
    Q_ASSERT(partition >= 0 && partition <= partitions());
    qsizetype position = m_body.valueAt(partition);
    if (partition > m_stepPartition) position += m_stepLength;
    return position;
}

qsizetype Partitioning::partitionFromPosition(qsizetype position) const {
    if (partitions() <= 1 || position < 0) return 0;
    // Past this check position lies below the sentinel, so the loop's invariant holds from the
    // start. With starts 0, 5, 9 and sentinel 12, position 9 tests 5, then 9, and gives partition
    // 2.
    if (position >= positionFromPartition(partitions())) return partitions() - 1;
    qsizetype lower = 0;
    qsizetype upper = partitions();
    // Invariant: start(lower) <= position < start(upper).
    while (upper - lower > 1) {
        const qsizetype middle = lower + (upper - lower) / 2;
        if (position < positionFromPartition(middle))
            upper = middle;
        else
            lower = middle;
    }
    return lower;
}

// Needs partitionUpTo at or after the step. Once the sentinel is reached no start is left waiting,
// so the length drops to zero.
void Partitioning::applyStep(qsizetype partitionUpTo) {
    if (m_stepLength != 0) m_body.rangeAddDelta(m_stepPartition + 1, partitionUpTo + 1, m_stepLength);
    m_stepPartition = partitionUpTo;
    if (m_stepPartition >= partitions()) {
        m_stepPartition = partitions();
        m_stepLength = 0;
    }
}

// With +3 pending after partition 10, stepping back to 8 takes 3 off starts 9 and 10, which then
// wait for it again like the later ones.
void Partitioning::backStep(qsizetype partitionDownTo) {
    if (m_stepLength != 0) m_body.rangeAddDelta(partitionDownTo + 1, m_stepPartition + 1, -m_stepLength);
    m_stepPartition = partitionDownTo;
}

void Partitioning::insertText(qsizetype partition, qsizetype delta) {
    Q_ASSERT(partition >= 0 && partition <= partitions());
    if (delta == 0) return;
    if (m_stepLength == 0) {
        m_stepPartition = partition;
        m_stepLength = delta;
    } else if (partition >= m_stepPartition) {
        applyStep(partition);
        m_stepLength += delta;
    } else if (partition >= m_stepPartition - m_body.length() / 10) {
        // Just before the pending step: undoing a little of it is cheaper than applying it all.
        backStep(partition);
        m_stepLength += delta;
    } else {
        // Far before the step, so the old shift is written out to the end and a fresh step begins
        // here.
        applyStep(partitions());
        m_stepPartition = partition;
        m_stepLength = delta;
    }
    if (m_stepPartition >= partitions()) {
        // Only the sentinel moves; keep no step pointing past the last start.
        applyStep(partitions());
    }
}

void Partitioning::insertPartitions(qsizetype partition, std::span<const qsizetype> positions) {
    Q_ASSERT(partition >= 1 && partition <= partitions());
    if (positions.empty()) return;
    // New positions are stored as given, so they must land where nothing is pending. With the step
    // at 2, inserting 3 starts before partition 4 first moves it to 4, then to 7.
    if (m_stepPartition < partition) applyStep(partition);
    m_body.insertFromArray(partition, positions.data(), qsizetype(positions.size()));
    m_stepPartition += qsizetype(positions.size());
}

void Partitioning::removePartitions(qsizetype partition, qsizetype count) {
    Q_ASSERT(partition >= 1 && count >= 0 && partition + count <= partitions());
    if (count == 0) return;
    if (m_stepPartition >= partition + count)
        m_stepPartition -= count;
    else if (m_stepPartition >= partition)
        m_stepPartition = partition - 1;
    m_body.deleteRange(partition, count);
}

QString Partitioning::check() const {
    if (!m_body.check()) return QStringLiteral("partition body gap is inconsistent");
    if (m_body.length() < 2) return QStringLiteral("fewer than two partition positions");
    if (m_stepPartition < 0 || m_stepPartition > partitions()) return QStringLiteral("step outside the partitions");
    if (positionFromPartition(0) != 0) return QStringLiteral("first partition does not start at 0");
    // Equal neighbours pass, as after a reset to length 0.
    for (qsizetype p = 1; p <= partitions(); ++p)
        if (positionFromPartition(p) < positionFromPartition(p - 1))
            return QStringLiteral("partition %1 starts before partition %2").arg(p).arg(p - 1);
    return {};
}
