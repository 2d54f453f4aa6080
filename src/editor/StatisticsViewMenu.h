// The View menu: which statistics the editors show and whether the line-number ruler is on.
#pragma once

#include <QCoreApplication>

class DocumentStatisticsPreferences;
class QMenu;
class QWidget;

// The items are the preference store's view options; the store toggles and validates them.
class StatisticsViewMenu {
    Q_DECLARE_TR_FUNCTIONS(StatisticsViewMenu)
public:
    // "View": the three counts, a separator, then line numbers; checkable items tagged with the
    // option's raw value (QAction::data()), kept up to date each time the menu is about to show.
    static QMenu *make(DocumentStatisticsPreferences &preferences, QWidget *parent = nullptr);
    // Sets every tagged item's check mark from the stored options.
    static void update(const DocumentStatisticsPreferences &preferences, QMenu *menu);
};
