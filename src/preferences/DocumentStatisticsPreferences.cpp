// Reading, writing and announcing the editor view options, and toggling them from menu items.
#include "preferences/DocumentStatisticsPreferences.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"

#include <QAction>

namespace {
// Keeps the counts an editor shows as a bit mask under one integer key and line numbers as a
// boolean under another. Menu items come in through their integer data: the tag picks an option,
// toggleOption() flips it through the public setters, and those compare, write and post. Reads
// mask the stored integer, so stray bits do not reach callers. Construction runs the migration, so
// the metrics key is filled before the first read.
const QString metricsKey = QStringLiteral("documentStatisticsMetrics");
const QString lineNumbersKey = QStringLiteral("editorShowsLineNumbers");
const QString legacyStatisticsBarKey = QStringLiteral("showsDocumentStatisticsBar");

int metricBit(EditorViewOption option) {
    switch (option) {
    case EditorViewOption::words: return int(StatisticsMetric::words);
    case EditorViewOption::characters: return int(StatisticsMetric::characters);
    case EditorViewOption::lines: return int(StatisticsMetric::lines);
    // Line numbers live under their own key and have no bit; callers must handle this option
    // before they use the result.
    case EditorViewOption::lineNumbers: break;
    }
    return 0;
}
} // namespace

DocumentStatisticsPreferences::DocumentStatisticsPreferences(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults) {
    migrate();
}

QString DocumentStatisticsPreferences::didChangeNotification() {
    return QStringLiteral("Quillet.DocumentStatisticsPreferencesDidChange");
}

void DocumentStatisticsPreferences::migrate() {
    // Whatever is stored already stays; a fresh installation shows no statistics bar.
    if (m_defaults.contains(metricsKey)) return;
    // An older flag that is on becomes all the bits of the mask; a missing one counts as off. The
    // value is written directly, without a post.
    const bool legacyBar = m_defaults.boolValue(legacyStatisticsBarKey).value_or(false);
    m_defaults.setInteger(metricsKey, legacyBar ? statisticsMetricsMask : 0);
}

int DocumentStatisticsPreferences::storedMetrics() const {
    return static_cast<int>(m_defaults.integerValue(metricsKey).value_or(0) & statisticsMetricsMask);
}

void DocumentStatisticsPreferences::post() { NotificationCenter::defaultCenter().post(didChangeNotification(), this); }

StatisticsMetrics DocumentStatisticsPreferences::metrics() const { return StatisticsMetrics::fromInt(storedMetrics()); }

void DocumentStatisticsPreferences::setMetrics(StatisticsMetrics metrics) {
    const int masked = metrics.toInt() & statisticsMetricsMask;
    // Both sides are masked, so a value that differs only in other bits neither writes nor posts.
    if (masked == storedMetrics()) return;
    m_defaults.setInteger(metricsKey, masked);
    post();
}

bool DocumentStatisticsPreferences::showsLineNumbers() const { return m_defaults.boolForKey(lineNumbersKey); }

void DocumentStatisticsPreferences::setShowsLineNumbers(bool shows) {
    if (shows == showsLineNumbers()) return;
    m_defaults.setBool(lineNumbersKey, shows);
    post();
}

bool DocumentStatisticsPreferences::isShown(EditorViewOption option) const {
    // Has to come before the mask test, which would report false at all times because metricBit()
    // gives 0 here.
    if (option == EditorViewOption::lineNumbers) return showsLineNumbers();
    return (storedMetrics() & metricBit(option)) != 0;
}

int DocumentStatisticsPreferences::tag(const QAction *item) {
    if (!item) return -1;
    bool ok = false;
    const int value = item->data().toInt(&ok);
    // -1 lies outside 0...3, so an item without numeric data matches no option.
    return ok ? value : -1;
}

void DocumentStatisticsPreferences::toggleOption(QAction *item) {
    const std::optional<EditorViewOption> option = editorViewOptionFromRawValue(tag(item));
    if (option == EditorViewOption::lineNumbers) {
        setShowsLineNumbers(!showsLineNumbers());
    } else if (option) {
        const int bit = metricBit(*option);
        const int stored = storedMetrics();
        // Only the one bit changes: with words and lines stored, toggling lines leaves words, and
        // toggling characters gives all three.
        setMetrics(StatisticsMetrics::fromInt((stored & bit) ? (stored & ~bit) : (stored | bit)));
    }
    // The check mark is taken from the stored state, not flipped. A null item has tag -1, so
    // validateMenuItem() returns before touching it.
    validateMenuItem(item);
}

bool DocumentStatisticsPreferences::validateMenuItem(QAction *item) const {
    const std::optional<EditorViewOption> option = editorViewOptionFromRawValue(tag(item));
    if (!option) return false;
    item->setChecked(isShown(*option));
    return true;
}
