// EditorStatistics: selection targets, missing metrics, result merging and line tracking.
#include "editor/EditorStatistics.h"

#include "document/NoteTextStorage.h"
#include "statistics/StatisticsCancellationToken.h"
#include "statistics/StatisticsCounter.h"
#include "editor/StatisticsScheduler.h"
#include "platform/text/core/LineBreaks.h"
#include "platform/text/core/TextRanges.h"
#include "preferences/DocumentStatisticsPreferences.h"

#include <algorithm>

namespace {

// Copies only the counts that are present. A present count of 0 still overwrites, and an absent
// one leaves the older value in place.
void merge(DocumentStatistics &into, const DocumentStatistics &from) {
    if (from.characters) into.characters = from.characters;
    if (from.words) into.words = from.words;
    if (from.lines) into.lines = from.lines;
}

DocumentStatistics restrictedTo(DocumentStatistics value, StatisticsMetrics metrics) {
    if (!(metrics & StatisticsMetric::characters)) value.characters.reset();
    if (!(metrics & StatisticsMetric::words)) value.words.reset();
    if (!(metrics & StatisticsMetric::lines)) value.lines.reset();
    return value;
}

} // namespace

// Storage, preferences and scheduler are held by reference and must outlive this object, since the
// destructor still uses the storage and the scheduler.
EditorStatistics::EditorStatistics(NoteTextStorage &storage, DocumentStatisticsPreferences &preferences,
                                   StatisticsScheduler &scheduler, QObject *parent)
    : QObject(parent), m_storage(storage), m_preferences(preferences), m_scheduler(scheduler),
      m_calculator([](QStringView text, StatisticsMetrics metrics, const StatisticsCancellationToken *token) {
          return countStatistics(text, metrics, token);
      }) {}

// Cancels a running count and leaves the scheduler before the client goes away. The storage is
// detached only if it still points here, so another editor attached since then keeps its place.
EditorStatistics::~EditorStatistics() {
    if (m_activeToken) m_activeToken->cancel();
    m_scheduler.cancel(*this);
    if (m_storage.lineStatisticsEditor() == this) m_storage.setLineStatisticsEditor(nullptr);
}

StatisticsMetrics EditorStatistics::shownMetrics() const { return m_preferences.metrics(); }

void EditorStatistics::setActive(bool active) {
    // Even without a switch the tracking is checked again, because the shown metrics may have
    // changed since the last call.
    if (active == m_active) {
        attachLineTracking();
        return;
    }
    m_active = active;
    if (active) {
        m_editObserver = connect(&m_storage, &TextStorage::didProcessEditing, this,
                                 [this](const TextEdit &edit) { statisticsTextDidChange(edit); });
    } else {
        disconnect(m_editObserver);
        // Raises the revision, so a result that arrives after switching off no longer matches.
        reset();
        m_scheduler.cancel(*this);
    }
    attachLineTracking();
}

// The storage reports replacements only while lines are counted and the window is open.
void EditorStatistics::attachLineTracking() {
    const bool track = m_active && !m_windowClosed && (shownMetrics() & StatisticsMetric::lines);
    if (track)
        m_storage.setLineStatisticsEditor(this);
    else if (m_storage.lineStatisticsEditor() == this)
        m_storage.setLineStatisticsEditor(nullptr);
    // A count carried through edits is worthless once some replacements go unreported.
    if (!track) m_lineState = LineEditState::None;
}

void EditorStatistics::reset() {
    // The revision only grows and is not set back with the rest; otherwise an old result could
    // match a reused number.
    ++m_revision;
    m_result = {};
    m_lastDisplayed = {};
    m_selection.clear();
    m_selectionLength = 0;
    m_selectionStatistics = {};
    m_lineState = LineEditState::None;
}

void EditorStatistics::setWindowClosed(bool closed) {
    m_windowClosed = closed;
    attachLineTracking();
}

// The override replaces only the window check: a closed window, no shown metrics or an unloaded
// view still mean not visible. With neither an override nor windowIsShowing the answer is false.
bool EditorStatistics::statisticsAreVisible() const {
    if (m_windowClosed) return false;
    if (!shownMetrics()) return false;
    if (viewIsLoaded && !viewIsLoaded()) return false;
    if (m_visibilityOverride) return m_visibilityOverride();
    return windowIsShowing ? windowIsShowing() : false;
}

// Returns whether the selection changed; only then are its counts dropped and the revision raised.
// Empty ranges and ranges outside the current text are left out, and an unloaded view counts as
// having no selection.
bool EditorStatistics::updateStatisticsSelection() {
    QList<TextRange> ranges;
    if (selectedRanges && (!viewIsLoaded || viewIsLoaded())) ranges = selectedRanges();
    const qsizetype length = m_storage.length();
    QList<TextRange> kept;
    for (const TextRange &range : std::as_const(ranges))
        if (range.length > 0 && range.isWithin(length)) kept.append(range);
    const QList<TextRange> merged = TextRanges::merged(kept);
    if (merged == m_selection) return false;
    m_selection = merged;
    m_selectionLength = 0;
    for (const TextRange &range : std::as_const(m_selection)) m_selectionLength += range.length;
    ++m_revision;
    m_selectionStatistics = {};
    return true;
}

// A selection covering the whole text is not a target of its own: it uses m_result, so the same
// text is not counted twice.
bool EditorStatistics::selectionIsTarget() const {
    return !m_selection.isEmpty() && m_selectionLength != m_storage.length();
}

const DocumentStatistics &EditorStatistics::targetValue() const {
    return selectionIsTarget() ? m_selectionStatistics : m_result;
}

StatisticsMetrics EditorStatistics::missingStatisticsMetrics() const {
    return shownMetrics() & ~targetValue().metrics();
}

// Safe to call repeatedly: it schedules only what the current target still lacks, and withdraws
// the request when nothing is missing or nobody can see the result.
void EditorStatistics::requestStatistics() {
    if (!m_active) {
        m_scheduler.cancel(*this);
        return;
    }
    if (updateStatisticsSelection()) refreshStatisticsDisplay();
    const StatisticsMetrics missing = missingStatisticsMetrics();
    if (!statisticsAreVisible() || !missing) {
        m_scheduler.cancel(*this);
        return;
    }
    const double now = StatisticsScheduler::now();
    double deadline = now;
    // A long selection is large for every metric, but the whole text is not when only lines are
    // missing.
    const bool large = selectionIsTarget() ? m_selectionLength > largeTextLimit
                                           : m_storage.length() > largeTextLimit &&
                                                 (missing & (StatisticsMetric::words | StatisticsMetric::characters));
    // Spaces the starts of large counts. If the last began at 10.00, a request at 10.05 is due at
    // 10.15, and one at 10.40 is due at once.
    if (large && m_lastLargeCountStart) deadline = std::max(now, *m_lastLargeCountStart + largeCountSpacing);
    m_scheduler.schedule(*this, m_revision, missing, deadline);
}

QList<TextSnapshot> EditorStatistics::takeStatisticsSnapshot(StatisticsMetrics metrics) {
    const bool selection = selectionIsTarget();
    const bool large = selection ? m_selectionLength > largeTextLimit
                                 : m_storage.length() > largeTextLimit &&
                                       (metrics & (StatisticsMetric::words | StatisticsMetric::characters));
    // The spacing runs from the moment the text is taken, not from the request.
    if (large) m_lastLargeCountStart = StatisticsScheduler::now();
    if (m_snapshotObserver) m_snapshotObserver();
    if (!selection) return {m_storage.snapshot()};
    QList<TextSnapshot> texts;
    for (const TextRange &range : std::as_const(m_selection)) texts.append(m_storage.snapshot(range));
    return texts;
}

void EditorStatistics::setStatisticsActiveToken(std::shared_ptr<StatisticsCancellationToken> token) {
    m_activeToken = std::move(token);
}

void EditorStatistics::applyStatisticsResult(const DocumentStatistics &result, qint64 revision,
                                             StatisticsMetrics metrics) {
    // The metrics must equal what is missing now, not merely overlap it. A result for another
    // revision or another set is dropped whole.
    if (!statisticsAreVisible() || revision != m_revision || metrics != missingStatisticsMetrics()) return;
    if (selectionIsTarget()) {
        merge(m_selectionStatistics, result);
    } else {
        merge(m_result, result);
        // Only whole-text results go here, so selecting text does not disturb the counts shown
        // once the selection is gone.
        merge(m_lastDisplayed, result);
    }
    refreshStatisticsDisplay();
}

void EditorStatistics::refreshStatisticsDisplay() {
    if (!display || !m_active) return;
    // Without a selection the last displayed counts are used; an edit clears m_result but not
    // these, so the bar keeps its old numbers until the recount arrives. A selection shows only
    // counts made for it or, when it covers everything, for the current text.
    const DocumentStatistics &chosen = m_selection.isEmpty()                     ? m_lastDisplayed
                                       : m_selectionLength == m_storage.length() ? m_result
                                                                                 : m_selectionStatistics;
    display(restrictedTo(chosen, shownMetrics()), !m_selection.isEmpty());
}

// Attribute changes leave the counts valid and are ignored. A character change drops them all, but
// in a long text a line count carried through the edit is put back, so lines are not missing and
// need no recount.
void EditorStatistics::statisticsTextDidChange(const TextEdit &edit) {
    if (!edit.changedCharacters()) return;
    ++m_revision;
    m_result = {};
    m_selectionStatistics = {};
    if (m_storage.length() > largeTextLimit && m_lineState == LineEditState::Updating && statisticsAreVisible() &&
        (shownMetrics() & StatisticsMetric::lines)) {
        m_result.lines = m_lineEdit.lineCount;
        m_lastDisplayed.lines = m_lineEdit.lineCount;
    }
    // Ends this round of edits; the next replacement starts again from m_result.lines with a fresh
    // budget.
    m_lineState = LineEditState::None;
    requestStatistics();
    refreshStatisticsDisplay();
}

qint64 EditorStatistics::lineBreaks(QStringView text) {
    // The storage's own rule; each break starts one line.
    std::vector<qsizetype> starts;
    LineBreaks::appendLineStarts(text, 0, 0, starts);
    return static_cast<qint64>(starts.size());
}

// Runs before each replacement, while the old text can still be read. The first one in a round
// takes the known line count as its start; later ones add to it. NeedsRecount lasts for the rest
// of the round, because one skipped replacement makes the sum wrong.
void EditorStatistics::lineStatisticsWillReplace(const TextStorage &currentText, TextRange range,
                                                 QStringView replacement) {
    if (m_lineState == LineEditState::NeedsRecount) return;
    const qsizetype oldLength = currentText.length();
    if (m_lineState == LineEditState::None) {
        if (oldLength >= lineTrackingMinimum && m_result.lines && statisticsAreVisible()) {
            m_lineState = LineEditState::Updating;
            m_lineEdit = {*m_result.lines, 0};
        } else {
            m_lineState = LineEditState::NeedsRecount;
            return;
        }
    }
    // The budget covers the whole round: with 8000 already spent, replacing 100 characters by 100
    // gives 8200, over 8192, and the count is given up.
    if (!range.isWithin(oldLength) || m_lineEdit.work + range.length + replacement.size() > lineTrackingBudget) {
        m_lineState = LineEditState::NeedsRecount;
        return;
    }
    m_lineEdit.work += range.length + replacement.size();
    // The neighbours are included because an edit can split or join a CR LF pair. Inserting x
    // between CR and LF turns one break into two, which the inserted text alone would not show.
    const QString before = range.location > 0 ? QString(currentText.characterAt(range.location - 1)) : QString();
    const QString after = range.end() < oldLength ? QString(currentText.characterAt(range.end())) : QString();
    const qint64 change =
        lineBreaks(before + replacement.toString() + after) - lineBreaks(before + currentText.substring(range) + after);
    const qsizetype newLength = oldLength - range.length + replacement.size();
    // A text that is not empty has one line more than it has breaks, and an empty one has none.
    // When both lengths are above zero the two terms cancel and only the change in breaks counts.
    m_lineEdit.lineCount += change + (newLength > 0 ? 1 : 0) - (oldLength > 0 ? 1 : 0);
}
