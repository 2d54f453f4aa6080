// Which statistics the editors show and whether the line-number ruler is on.
#pragma once

#include "preferences/EditorViewOption.h"
#include "statistics/StatisticsMetrics.h"

#include <QObject>

class QAction;
class UserDefaults;

// Keys "documentStatisticsMetrics" (bits) and "editorShowsLineNumbers". Values are read afresh on
// every access; every real change is written and announced with didChangeNotification().
class DocumentStatisticsPreferences final : public QObject {
    Q_OBJECT
public:
    explicit DocumentStatisticsPreferences(UserDefaults &defaults, QObject *parent = nullptr);
    DocumentStatisticsPreferences(const DocumentStatisticsPreferences &) = delete;
    DocumentStatisticsPreferences &operator=(const DocumentStatisticsPreferences &) = delete;

    static QString didChangeNotification();

    UserDefaults &defaults() const { return m_defaults; }

    // The stored bits, reduced to words, characters and lines.
    StatisticsMetrics metrics() const;
    // Stores the low three bits when they differ from the stored ones.
    void setMetrics(StatisticsMetrics metrics);

    bool showsLineNumbers() const;
    void setShowsLineNumbers(bool shows);

    bool isShown(EditorViewOption option) const;

    // The tag of a View menu item, or -1 when it has none.
    static int tag(const QAction *item);

public Q_SLOTS:
    // Flips the option named by the item's tag, then refreshes the item's check mark.
    void toggleOption(QAction *item);
    // Sets the item's check mark; true (enabled) for the four option tags, false otherwise.
    bool validateMenuItem(QAction *item) const;

private:
    void migrate();
    int storedMetrics() const;
    void post();

    UserDefaults &m_defaults;
};
