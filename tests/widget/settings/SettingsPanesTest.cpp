// The Application and Text Editor panes: each control writes its store and follows changes
// made elsewhere; the window-size fields and the font size accept only what the stores allow.
#include "SettingsFixture.h"
#include "settings/LanguageSettingsOpener.h"
#include "settings/SettingsApplicationPane.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsTextEditorPane.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace settingstest;

namespace {

class ApplicationPaneTest : public ::testing::Test {
protected:
    // The stores are declared before the pane because the pane's initialiser uses them, and they
    // are destroyed after it.
    SettingsStores stores;
    SettingsApplicationPane pane{stores.appearance, stores.application, stores.autoPaste};
};

TEST_F(ApplicationPaneTest, WidthFieldTakesOnlyAWholeNumberTheStoreAccepts) {
    pane.show();
    QLineEdit *field = pane.windowWidthField();
    // Nothing has been written yet, so 660 is the store's own default width.
    EXPECT_EQ(field->text(), QStringLiteral("660"));
    const struct {
        const char *typed;
        // The rows share one store, so their order matters. The six rejected inputs come first and
        // must leave 660 in place; then " 700 " is stored as 700 and "+720" as 720. The
        // twenty-digit number does not fit in a qlonglong, while "100" is a valid number that the
        // store still refuses.
        qlonglong stored;
    } cases[] = {{"abc", 660},   {"", 660},    {"-5", 660}, {"100", 660}, {"12.5", 660}, {"99999999999999999999", 660},
                 {" 700 ", 700}, {"+720", 720}};
    for (const auto &c : cases) {
        field->setFocus();
        // Selecting everything makes the typed keys replace the previous text instead of being
        // added to it.
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        // An empty string produces no key presses, so the field is cleared by hand. Otherwise
        // Return would submit the old number and the empty case would not be tested.
        if (QString::fromUtf8(c.typed).isEmpty()) field->clear();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(stores.application.defaultWindowWidth(), c.stored) << c.typed;
        // The field is rewritten with the stored number in both outcomes: a refused entry goes
        // back to the old value, and an accepted one loses its spaces or plus sign.
        EXPECT_EQ(field->text(), QString::number(c.stored)) << c.typed;
    }
    // setText() does not count as finished editing, so the handler is called directly with the
    // field that changed. A height of 50 is refused and the text returns to 420, the height in
    // force; 500 is then accepted.
    pane.windowHeightField()->setText(QStringLiteral("50"));
    pane.windowDimensionChanged(pane.windowHeightField());
    EXPECT_EQ(pane.windowHeightField()->text(), QStringLiteral("420"));
    pane.windowHeightField()->setText(QStringLiteral("500"));
    pane.windowDimensionChanged(pane.windowHeightField());
    EXPECT_EQ(stores.application.defaultWindowHeight(), 500);
}

TEST_F(ApplicationPaneTest, ControlsWriteTheirStores) {
    // Rows are looked up by their data string, not by label or position, so this test does not
    // depend on wording or row order. An unknown string gives index -1, which selects nothing and
    // would fail the check that follows.
    pane.appearanceControl()->setCurrentIndex(pane.appearanceControl()->findData(QStringLiteral("dark")));
    EXPECT_EQ(stores.appearance.mode(), AppearanceMode::dark);
    pane.dockIconControl()->setCurrentIndex(pane.dockIconControl()->findData(QStringLiteral("black")));
    EXPECT_EQ(stores.application.dockIconStyle(), DockIconStyle::black);
    pane.menuBarVisibilityPopup()->setCurrentIndex(pane.menuBarVisibilityPopup()->findData(QStringLiteral("hide")));
    EXPECT_EQ(stores.application.menuBarVisibility(), MenuBarVisibility::hide);
    pane.autoPasteSeparatorPopup()->setCurrentIndex(
        pane.autoPasteSeparatorPopup()->findData(QStringLiteral("commaSpace")));
    EXPECT_EQ(stores.autoPaste.separator(), AutoPasteSeparator::commaSpace);
    // A click toggles the switch, so these two checks also fix the starting states: the preview is
    // on by default and quitting with the last window is off.
    pane.copiedTextPreviewSwitch()->click();
    EXPECT_FALSE(stores.autoPaste.showsCopiedTextPreview());
    pane.quitWhenLastWindowClosesSwitch()->click();
    EXPECT_TRUE(stores.application.quitWhenLastWindowCloses());
}

TEST_F(ApplicationPaneTest, ChangesMadeElsewhereShowAtOnce) {
    stores.appearance.setMode(AppearanceMode::light);
    stores.application.setDockIconStyle(DockIconStyle::black);
    stores.application.setMenuBarVisibility(MenuBarVisibility::show);
    stores.application.setQuitWhenLastWindowCloses(true);
    stores.application.setDefaultWindowWidth(900);
    stores.autoPaste.setSeparator(AutoPasteSeparator::space);
    stores.autoPaste.setShowsCopiedTextPreview(false);
    // The pane was built before these writes, so its controls still have to catch up. Running the
    // event loop lets queued updates arrive before the controls are read, and refreshControls() is
    // deliberately not called.
    testsupport::spinEventLoop();
    EXPECT_EQ(pane.appearanceControl()->currentText(), QStringLiteral("Light"));
    EXPECT_EQ(pane.dockIconControl()->currentText(), QStringLiteral("Black"));
    EXPECT_EQ(pane.menuBarVisibilityPopup()->currentText(), QStringLiteral("Show"));
    EXPECT_TRUE(pane.quitWhenLastWindowClosesSwitch()->isChecked());
    EXPECT_EQ(pane.windowWidthField()->text(), QStringLiteral("900"));
    EXPECT_EQ(pane.autoPasteSeparatorPopup()->currentText(), QStringLiteral("Space"));
    EXPECT_FALSE(pane.copiedTextPreviewSwitch()->isChecked());
}

TEST_F(ApplicationPaneTest, MenuBarIconShowsTheDefaultWhenTheKeyIsAbsent) {
    // Moving the popup to another choice first makes the final check meaningful, since a popup
    // that simply kept its old row would still say "Hide".
    stores.application.setMenuBarVisibility(MenuBarVisibility::hide);
    testsupport::spinEventLoop();
    // The key is removed from the defaults directly, without going through a setter of the
    // application store, so the pane is told to reread its values explicitly.
    stores.defaults.removeObject(QStringLiteral("menuBarVisibility"));
    pane.refreshControls();
    EXPECT_EQ(pane.menuBarVisibilityPopup()->currentText(), QStringLiteral("Show Only When Auto Paste Is Active"));
}

TEST_F(ApplicationPaneTest, ControlsCarryTheirNamesForScreenReaders) {
    EXPECT_EQ(pane.windowWidthField()->accessibleName(), QStringLiteral("Default window width"));
    EXPECT_EQ(pane.windowHeightField()->accessibleName(), QStringLiteral("Default window height"));
    EXPECT_EQ(pane.windowWidthField()->toolTip(),
              QStringLiteral("Content area in logical pixels, excluding the title bar. Applies to new note windows."));
    EXPECT_EQ(pane.quitWhenLastWindowClosesSwitch()->accessibleName(),
              QStringLiteral("Quit when the last window closes"));
    EXPECT_EQ(pane.appearanceControl()->accessibleName(), QStringLiteral("Appearance"));
    EXPECT_EQ(pane.menuBarVisibilityPopup()->accessibleName(), QStringLiteral("Menu Bar Icon"));
    EXPECT_EQ(pane.autoPasteSeparatorPopup()->accessibleName(), QStringLiteral("Separator"));
}

TEST(LanguageSettingsOpener, OpensGnomeThenKdeElseReportsThatNoneIsInstalled) {
    // Builds a replacement for the executable search: a name in the list yields a path under
    // /usr/bin, any other name an empty string. The inner lambda copies the list because it is
    // used after finder's own parameter has gone.
    const auto finder = [](QStringList installed) {
        return
            [installed](const QString &name) { return installed.contains(name) ? u"/usr/bin/"_qs + name : QString(); };
    };
    // Both programs are available here, so this settles the preference: the GNOME one wins, and
    // systemsettings is used only when it is alone, as in the next case.
    auto gnome = LanguageSettingsOpener::command(
        finder({QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings")}));
    ASSERT_TRUE(gnome);
    EXPECT_EQ(gnome->program, QStringLiteral("/usr/bin/gnome-control-center"));
    EXPECT_EQ(gnome->arguments, QStringList{QStringLiteral("region")});
    auto kde = LanguageSettingsOpener::command(finder({QStringLiteral("systemsettings")}));
    ASSERT_TRUE(kde);
    EXPECT_EQ(kde->arguments, QStringList{QStringLiteral("kcm_regionandlang")});

    QList<LanguageSettingsOpener::Command> started;
    // Records the command and reports success instead of starting a process. It captures by
    // reference, so the list above must outlive it.
    const auto launcher = [&](const LanguageSettingsOpener::Command &command) {
        started.append(command);
        return true;
    };
    // With no program found, open() returns false without calling the launcher, which is why the
    // list stays empty.
    EXPECT_FALSE(LanguageSettingsOpener::open(finder({}), launcher));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(LanguageSettingsOpener::open(finder({QStringLiteral("systemsettings")}), launcher));
    ASSERT_EQ(started.size(), 1);
    // Finding a program is not enough: when the launcher reports failure, open() passes that on as
    // false.
    EXPECT_FALSE(LanguageSettingsOpener::open(finder({QStringLiteral("systemsettings")}),
                                              [](const LanguageSettingsOpener::Command &) { return false; }));
}

class TextEditorPaneTest : public ::testing::Test {
protected:
    SettingsStores stores;
    SettingsTextEditorPane pane{stores.font, stores.documentStatistics};
};

TEST_F(TextEditorPaneTest, MetricSwitchesChangeOneCountAndKeepTheOthers) {
    // Starts from all three counts, so that switching one off shows whether the other two survive.
    // The event loop then runs so the switch is already on before it is clicked.
    stores.documentStatistics.setMetrics(allStatisticsMetrics);
    testsupport::spinEventLoop();
    SettingsSwitch *words = pane.viewOptionSwitch(EditorViewOption::words);
    ASSERT_TRUE(words->isChecked());
    words->click();
    // Only the words flag is removed from the set. Writing the single clicked metric instead of
    // the combined set would lose characters and lines here.
    EXPECT_EQ(stores.documentStatistics.metrics(), StatisticsMetric::characters | StatisticsMetric::lines);
    words->click();
    EXPECT_EQ(stores.documentStatistics.metrics(), allStatisticsMetrics);

    // The opposite start: with lines alone set from outside, switching characters on must add to
    // that newer value and not to the set the pane saw earlier.
    stores.documentStatistics.setMetrics(StatisticsMetric::lines);
    testsupport::spinEventLoop();
    pane.viewOptionSwitch(EditorViewOption::characters)->click();
    EXPECT_EQ(stores.documentStatistics.metrics(), StatisticsMetric::lines | StatisticsMetric::characters);

    pane.viewOptionSwitch(EditorViewOption::lineNumbers)->click();
    // The store is compared with the switch, not with a fixed value, so the check holds whatever
    // the default for line numbers is.
    EXPECT_EQ(stores.documentStatistics.showsLineNumbers(),
              pane.viewOptionSwitch(EditorViewOption::lineNumbers)->isChecked());
    // Line numbers share the switch accessor with the counts but are stored separately, so
    // toggling them must leave the metrics as they were.
    EXPECT_EQ(stores.documentStatistics.metrics(), StatisticsMetric::lines | StatisticsMetric::characters);
}

TEST_F(TextEditorPaneTest, FontSizeStaysWithinEightToSeventyTwo) {
    QSpinBox *size = pane.fontSizeField();
    EXPECT_EQ(size->minimum(), 8);
    EXPECT_EQ(size->maximum(), 72);
    // No size has been set, so 11 is the default.
    EXPECT_EQ(size->value(), 11);
    EXPECT_EQ(size->accessibleName(), QStringLiteral("Size"));
    // The spin box clamps to its range before the store is written: 100 becomes 72, a step of -100
    // from there would be -28 and becomes 8, and one step up then gives 9.
    size->setValue(100);
    EXPECT_EQ(stores.font.storedPointSize(), 72);
    size->stepBy(-100);
    EXPECT_EQ(stores.font.storedPointSize(), 8);
    size->stepBy(1);
    EXPECT_EQ(stores.font.storedPointSize(), 9);
}

TEST_F(TextEditorPaneTest, ControlsFollowTheStoresAndTheFontPopupWritesTheFamily) {
    // Values are set through the stores only, so everything read after the event loop has run must
    // have come from the pane following them.
    stores.font.setPointSize(30);
    stores.font.setFamily(EditorFontFamily::georgia);
    stores.documentStatistics.setShowsLineNumbers(true);
    stores.documentStatistics.setMetrics(StatisticsMetric::words);
    testsupport::spinEventLoop();
    EXPECT_EQ(pane.fontSizeField()->value(), 30);
    EXPECT_EQ(pane.fontPopup()->currentText(), QStringLiteral("Georgia"));
    EXPECT_TRUE(pane.viewOptionSwitch(EditorViewOption::lineNumbers)->isChecked());
    EXPECT_TRUE(pane.viewOptionSwitch(EditorViewOption::words)->isChecked());
    // The metrics were replaced by words alone, so the lines switch has to be off.
    EXPECT_FALSE(pane.viewOptionSwitch(EditorViewOption::lines)->isChecked());
    EXPECT_EQ(pane.viewOptionSwitch(EditorViewOption::words)->accessibleName(), QStringLiteral("Show Word Count"));

    // The other direction: "menlo" is the row's data string, and choosing that row must change the
    // family in the store.
    pane.fontPopup()->setCurrentIndex(pane.fontPopup()->findData(QStringLiteral("menlo")));
    EXPECT_EQ(stores.font.family(), EditorFontFamily::menlo);
    EXPECT_EQ(pane.fontPopup()->count(), 8);
    EXPECT_EQ(pane.fontPopup()->itemText(0), QStringLiteral("San Francisco"));
}

} // namespace
