// A piece of text with its attribute runs, as taken from or given to a text storage.
#pragma once

#include "platform/text/core/TextAttributes.h"
#include "platform/text/core/TextRange.h"

#include <QList>
#include <QString>

struct AttributeRun {
    TextRange range;
    TextAttributes attributes;
    friend bool operator==(const AttributeRun &, const AttributeRun &) = default;
};

// runs cover the text from 0 to its length in order, without gaps; none when the text is empty.
struct AttributedString {
    QString text;
    QList<AttributeRun> runs;

    AttributedString() = default;
    // One run with the given attributes over the whole text (empty attributes for plain text).
    explicit AttributedString(const QString &plainText, const TextAttributes &attributes = {});

    qsizetype length() const { return text.size(); }
    friend bool operator==(const AttributedString &, const AttributedString &) = default;
};
