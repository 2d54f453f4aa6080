// The attribute runs of a text storage: a short list, since a note has few distinct attributes.
#pragma once

#include "platform/text/core/AttributedString.h"

#include <vector>

// Runs cover [0, length()) with no empty run and no two neighbours alike. Operations take
// ranges inside the text (asserted); the storage checks ranges before calling.
class AttributeRuns {
public:
    qsizetype length() const { return m_length; }
    qsizetype runCount() const { return qsizetype(m_runs.size()); }

    // Characters [from, from + removed) became `inserted` characters. New characters take the
    // attributes of the first replaced character, else of the one before, else of the one after.
    void replace(qsizetype from, qsizetype removed, qsizetype inserted);
    void set(TextRange range, const TextAttributes &attributes);
    void add(TextRange range, const TextAttributes &attributes);

    // Attributes at offset (in [0, length())) and the full run holding them.
    TextAttributes at(qsizetype offset, TextRange *effectiveRange = nullptr) const;
    // The runs clipped to the range, with locations relative to the range's start.
    QList<AttributeRun> runs(TextRange range) const;

    QString check() const;

private:
    struct Run {
        qsizetype length;
        TextAttributes attributes;
    };
    // Index of the run holding offset, and that run's start.
    std::pair<qsizetype, qsizetype> find(qsizetype offset) const;
    // Makes a run boundary at offset (0 < offset < length) and returns the index of the run starting there.
    qsizetype splitAt(qsizetype offset);
    void mergeAround(qsizetype firstIndex, qsizetype lastIndex);

    std::vector<Run> m_runs;
    qsizetype m_length = 0;
};
