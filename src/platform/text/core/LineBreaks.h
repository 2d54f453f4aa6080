// Finding line starts in UTF-16 text: CR, LF and the pair CR LF (once) end a line.
#pragma once

#include <QStringView>
#include <vector>

namespace LineBreaks {

// Appends, for every line break ending inside `text`, the offset of the line after it
// (base + index just past the break). `following` is the character after the text (0 for none):
// a CR at the very end starts a line only when `following` is not LF.
void appendLineStarts(QStringView text, qsizetype base, char16_t following, std::vector<qsizetype> &starts);

} // namespace LineBreaks
