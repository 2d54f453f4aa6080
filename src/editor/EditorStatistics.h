// One editor's statistics: what is counted, what is missing, and the line count carried through edits.
#pragma once

#include "document/LineStatisticsEditor.h"
#include "editor/StatisticsClient.h"
#include "platform/text/core/TextEdit.h"
#include "platform/text/core/TextRange.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <optional>

class DocumentStatisticsPreferences;
class NoteTextStorage;
class StatisticsScheduler;

// Main thread only. The editor view feeds it selections and visibility and shows what it hands
// to the display function.
class EditorStatistics final : public QObject, public StatisticsClient, public LineStatisticsEditor {
    Q_OBJECT
public:
    static constexpr qsizetype largeTextLimit = 32768;
    static constexpr qsizetype lineTrackingMinimum = 32769;
    static constexpr qsizetype lineTrackingBudget = 8192;
    static constexpr double largeCountSpacing = 0.15;

    struct LineStatisticsEdit {
        qint64 lineCount = 0;
        qint64 work = 0;
    };
    enum class LineEditState { None, Updating, NeedsRecount };

    EditorStatistics(NoteTextStorage &storage, DocumentStatisticsPreferences &preferences,
                     StatisticsScheduler &scheduler, QObject *parent = nullptr);
    ~EditorStatistics() override;

    // What the view provides. selectedRanges is empty for a caret; viewIsLoaded false detaches.
    std::function<QList<TextRange>()> selectedRanges;
    std::function<bool()> viewIsLoaded;
    // Visible, not minimised, application not hidden, the selected tab of its group.
    std::function<bool()> windowIsShowing;
    // The status view: the counts to show and whether they are the selection's.
    std::function<void(const DocumentStatistics &counts, bool selection)> display;

    // Switches counting on (status view and text observer exist) or off (everything reset).
    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setWindowClosed(bool closed);
    void setVisibilityOverride(std::function<bool()> visible) { m_visibilityOverride = std::move(visible); }
    void setSnapshotObserver(std::function<void()> observer) { m_snapshotObserver = std::move(observer); }
    void setCalculator(StatisticsCalculator calculator) { m_calculator = std::move(calculator); }

    void requestStatistics();
    void refreshStatisticsDisplay();
    bool statisticsAreVisible() const override;
    void statisticsTextDidChange(const TextEdit &edit);

    // StatisticsClient
    qint64 statisticsRevision() const override { return m_revision; }
    StatisticsMetrics missingStatisticsMetrics() const override;
    QList<TextSnapshot> takeStatisticsSnapshot(StatisticsMetrics metrics) override;
    StatisticsCalculator statisticsCalculator() const override { return m_calculator; }
    void setStatisticsActiveToken(std::shared_ptr<StatisticsCancellationToken> token) override;
    void applyStatisticsResult(const DocumentStatistics &result, qint64 revision, StatisticsMetrics metrics) override;

    // LineStatisticsEditor
    void lineStatisticsWillReplace(const TextStorage &currentText, TextRange range, QStringView replacement) override;

    // State, for the view and for tests.
    const DocumentStatistics &statisticsResult() const { return m_result; }
    const DocumentStatistics &lastDisplayedCounts() const { return m_lastDisplayed; }
    const DocumentStatistics &selectionStatistics() const { return m_selectionStatistics; }
    const QList<TextRange> &statisticsSelection() const { return m_selection; }
    LineEditState lineEditState() const { return m_lineState; }
    const LineStatisticsEdit &lineStatisticsEdit() const { return m_lineEdit; }

    // Line breaks as the counter sees them: CR, LF, and CR LF once.
    static qint64 lineBreaks(QStringView text);

private:
    StatisticsMetrics shownMetrics() const;
    bool updateStatisticsSelection();
    bool selectionIsTarget() const;
    const DocumentStatistics &targetValue() const;
    void reset();
    void attachLineTracking();

    NoteTextStorage &m_storage;
    DocumentStatisticsPreferences &m_preferences;
    StatisticsScheduler &m_scheduler;

    qint64 m_revision = 0;
    DocumentStatistics m_result;
    DocumentStatistics m_lastDisplayed;
    QList<TextRange> m_selection;
    qsizetype m_selectionLength = 0;
    DocumentStatistics m_selectionStatistics;
    LineEditState m_lineState = LineEditState::None;
    LineStatisticsEdit m_lineEdit;
    std::optional<double> m_lastLargeCountStart;
    std::shared_ptr<StatisticsCancellationToken> m_activeToken;
    bool m_windowClosed = false;
    bool m_active = false;
    std::function<bool()> m_visibilityOverride;
    std::function<void()> m_snapshotObserver;
    StatisticsCalculator m_calculator;
    QMetaObject::Connection m_editObserver;
};
