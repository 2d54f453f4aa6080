// Cuts a text after line breaks into pieces of about equal length, for counting them apart.
#pragma once

#include <QList>
#include <QStringView>

// At most `pieces` consecutive views covering `text`. Every cut lies after an LF or after a CR that
// no LF follows, where no grapheme or word rule reads across, so counts of the pieces add up to
// the count of the whole. A text without line breaks stays one piece; an empty text gives none.
QList<QStringView> splitAtLineBreaks(QStringView text, int pieces);
