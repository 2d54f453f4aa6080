// The View menu over DocumentStatisticsPreferences: items, toggling, validation and refresh.
#include "unit/preferences/NotificationSpy.h"
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "editor/StatisticsViewMenu.h"
#include "preferences/DocumentStatisticsPreferences.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString metricsKey = QStringLiteral("documentStatisticsMetrics");

class StatisticsViewMenuTest : public testing::Test {
protected:
    // Looks an item up by tag, not by position, so the separator does not shift the numbering.
    // Returns null if no item has the tag.
    QAction *item(int tag) const {
        for (QAction *action : m_menu->actions())
            if (!action->isSeparator() && DocumentStatisticsPreferences::tag(action) == tag) return action;
        return nullptr;
    }

    // The preferences use the defaults and the menu uses the preferences, so they must be declared
    // in this order; destruction then runs the other way round.
    UserDefaults m_defaults;
    DocumentStatisticsPreferences m_preferences{m_defaults};
    std::unique_ptr<QMenu> m_menu{StatisticsViewMenu::make(m_preferences)};
};

TEST_F(StatisticsViewMenuTest, itemsInOrderWithTagsAndNoShortcuts) {
    EXPECT_EQ(m_menu->title(), QStringLiteral("View"));
    const QList<QAction *> actions = m_menu->actions();
    ASSERT_EQ(actions.size(), 5);
    // The null title marks the separator; the loop leaves it early, so its -1 is not compared with
    // anything.
    const char *titles[] = {"Show Word Count", "Show Character Count", "Show Line Count", nullptr, "Show Line Numbers"};
    const int tags[] = {0, 1, 2, -1, 3};
    for (int i = 0; i < 5; ++i) {
        if (!titles[i]) {
            EXPECT_TRUE(actions.at(i)->isSeparator());
            continue;
        }
        EXPECT_EQ(actions.at(i)->text(), QString::fromLatin1(titles[i]));
        EXPECT_EQ(DocumentStatisticsPreferences::tag(actions.at(i)), tags[i]);
        EXPECT_TRUE(actions.at(i)->isCheckable());
        EXPECT_FALSE(actions.at(i)->isChecked());
        EXPECT_TRUE(actions.at(i)->shortcut().isEmpty());
    }
}

TEST_F(StatisticsViewMenuTest, togglingWritesTheBitsAndRefreshesTheItem) {
    NotificationSpy spy(DocumentStatisticsPreferences::didChangeNotification(), &m_preferences);
    // The bits are 1 for words, 2 for characters and 4 for lines. The stored value goes from 0 to
    // 1, then 1 | 4 = 5, then back to 4 when words are switched off.
    item(0)->trigger();
    EXPECT_EQ(m_defaults.integerValue(metricsKey), 1);
    EXPECT_TRUE(item(0)->isChecked());
    item(2)->trigger();
    EXPECT_EQ(m_defaults.integerValue(metricsKey), 5);
    item(0)->trigger();
    EXPECT_EQ(m_defaults.integerValue(metricsKey), 4);
    EXPECT_FALSE(item(0)->isChecked());
    EXPECT_EQ(spy.take(), 3);

    // Line numbers are kept as a boolean under a key of their own, apart from the metric bits. The
    // spy counts 1 and not 4 because take() starts its count afresh.
    item(3)->trigger();
    EXPECT_EQ(m_defaults.boolValue(QStringLiteral("editorShowsLineNumbers")), true);
    EXPECT_TRUE(item(3)->isChecked());
    EXPECT_EQ(spy.take(), 1);
}

TEST_F(StatisticsViewMenuTest, togglingDropsUnknownBits) {
    // 8 belongs to no metric. Switching characters off clears the 2, and the unknown 8 goes with
    // it, so 0 is written and not 8.
    m_defaults.setInteger(metricsKey, 8 | 2);
    item(1)->trigger();
    EXPECT_EQ(m_defaults.integerValue(metricsKey), 0);
    item(1)->trigger();
    EXPECT_EQ(m_defaults.integerValue(metricsKey), 2);
}

TEST_F(StatisticsViewMenuTest, validationAndForeignTags) {
    m_defaults.setInteger(metricsKey, 2);
    QAction foreign(QStringLiteral("Other"));
    foreign.setData(7);
    // This action has no data. An invalid QVariant converts to 0, which is the tag of the word
    // count item, so "no tag" has to be told apart from tag 0.
    QAction untagged(QStringLiteral("Untagged"));
    EXPECT_FALSE(m_preferences.validateMenuItem(&foreign));
    EXPECT_FALSE(m_preferences.validateMenuItem(&untagged));
    m_preferences.toggleOption(&foreign);
    EXPECT_EQ(m_defaults.integerValue(metricsKey), 2);

    // Writing straight to the defaults does not refresh the item. validateMenuItem() does so as
    // well as answering whether the item is valid.
    EXPECT_FALSE(item(1)->isChecked());
    EXPECT_TRUE(m_preferences.validateMenuItem(item(1)));
    EXPECT_TRUE(item(1)->isChecked());
}

TEST_F(StatisticsViewMenuTest, showingTheMenuPicksUpChangesMadeElsewhere) {
    m_preferences.setMetrics(StatisticsMetric::words | StatisticsMetric::lines);
    m_preferences.setShowsLineNumbers(true);
    EXPECT_FALSE(item(0)->isChecked());
    // The signal is emitted by hand so that the refresh runs without opening a popup. Until then
    // the check marks keep their old state, even after the setters have run.
    Q_EMIT m_menu->aboutToShow();
    EXPECT_TRUE(item(0)->isChecked());
    EXPECT_FALSE(item(1)->isChecked());
    EXPECT_TRUE(item(2)->isChecked());
    EXPECT_TRUE(item(3)->isChecked());
}

} // namespace
