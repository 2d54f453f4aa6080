// ICU break iterators for counting, one of each kind per thread, reused across counts.
#include "statistics/IcuBreakIterators.h"

#include <QtGlobal>
#include <limits>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace icubreak {

namespace {

using Factory = icu::BreakIterator *(*)(const icu::Locale &, UErrorCode &);

icu::BreakIterator &make(std::unique_ptr<icu::BreakIterator> &slot, Factory factory) {
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(factory(icu::Locale::getRoot(), status));
        // The rules live in ICU's own data library; without them nothing can be counted.
        if (U_FAILURE(status) || !slot) qFatal("ICU break iterator data is unavailable: %s", u_errorName(status));
    }
    return *slot;
}

} // namespace

icu::BreakIterator &characterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    return make(iterator, &icu::BreakIterator::createCharacterInstance);
}

icu::BreakIterator &wordIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    return make(iterator, &icu::BreakIterator::createWordInstance);
}

void setText(icu::BreakIterator &iterator, const char16_t *text, qsizetype length) {
    // ICU indexes with int32_t; counters hand over pieces that fit.
    Q_ASSERT(length <= std::numeric_limits<int32_t>::max());
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    utext_openUChars(&ut, text, int64_t(length), &status);
    // The iterator keeps a shallow clone of the UText, so ours can be closed at once.
    iterator.setText(&ut, status);
    utext_close(&ut);
    if (U_FAILURE(status)) qFatal("ICU could not take a text to count: %s", u_errorName(status));
}

} // namespace icubreak
