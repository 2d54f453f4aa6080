// Finding the lines a clean-up removes: a pure function of the text and the selection.
#pragma once

#include "document/LineCleanupKind.h"
#include "platform/text/core/TextRange.h"

#include <QList>
#include <QString>
#include <QStringView>

// A line is its content plus its break (CR LF, CR or LF); the last line may have none. Offsets
// are UTF-16 code units of the text.
namespace LineRemoval {

// The selected ranges clamped to a text of textLength, empty ones dropped, sorted, and those that
// overlap or touch merged. Empty means the whole text.
QList<TextRange> scope(const QList<TextRange> &selectedRanges, qsizetype textLength);

// Content empty, or only white space and line separators (Unicode White_Space).
bool isBlank(QStringView content);

// The ranges to remove, ascending, adjacent ones merged, in the text's coordinates; empty when
// nothing matches. A removed line goes with its break; the last line without a break loses only
// its content. Of equal lines the first one from the top is kept; blank lines are never
// duplicates.
QList<TextRange> rangesToRemove(QStringView text, LineCleanupKind kind, const QList<TextRange> &selectedRanges);

// The undo action name: "Remove Empty Lines" or "Remove Duplicate Lines".
QString actionName(LineCleanupKind kind);

} // namespace LineRemoval
