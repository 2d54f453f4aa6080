// Ascending partition starts over a text whose later starts shift lazily after an edit.
#pragma once

#include "platform/text/core/SplitVector.h"

#include <QString>
#include <span>

// partitions() >= 1. positionFromPartition(0) == 0 and positionFromPartition(partitions()) is the
// text length (a sentinel); positions never decrease. Starts after m_stepPartition still lack
// m_stepLength: an edit only pays for the starts between the previous edit and this one.
class Partitioning {
public:
    explicit Partitioning(qsizetype minimumGap = 64, qsizetype maximumGap = qsizetype(1) << 17);

    qsizetype partitions() const { return m_body.length() - 1; }
    // partition in [0, partitions()] (asserted).
    qsizetype positionFromPartition(qsizetype partition) const;
    // The last partition whose start is <= position; 0 for negative positions, the last
    // partition for positions at or past the end.
    qsizetype partitionFromPosition(qsizetype position) const;

    // Inserts starts (ascending, strictly between the neighbours' positions) before `partition`,
    // which must be in [1, partitions()].
    void insertPartitions(qsizetype partition, std::span<const qsizetype> positions);
    // Removes partitions [partition, partition + count); partition >= 1, and the sentinel stays.
    void removePartitions(qsizetype partition, qsizetype count);
    // Moves every start after `partition` (the sentinel included) by delta.
    void insertText(qsizetype partition, qsizetype delta);
    // Back to a single partition over a text of the given length.
    void reset(qsizetype textLength);

    // Describes the first broken invariant, or returns an empty string.
    QString check() const;

private:
    void applyStep(qsizetype partitionUpTo);
    void backStep(qsizetype partitionDownTo);

    SplitVector<qsizetype> m_body;
    qsizetype m_stepPartition = 0;
    qsizetype m_stepLength = 0;
};
