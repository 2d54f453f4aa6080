// ICU break iterators for counting, one of each kind per thread, reused across counts.
#pragma once

#include <QtGlobal>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace icubreak {

// Root-locale extended grapheme cluster iterator of the calling thread.
icu::BreakIterator &characterIterator();
// Root-locale word iterator of the calling thread.
icu::BreakIterator &wordIterator();
// Points `iterator` at [text, text + length) without copying; the text must outlive its use.
void setText(icu::BreakIterator &iterator, const char16_t *text, qsizetype length);

} // namespace icubreak
