// Random JSON under every key: creating the stores never crashes and every read stays in its domain.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"
#include "preferences/QuickActionPreferences.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <random>

namespace {

using A = QuickActionIdentifier;

// Drives the preference stores with random input from fixed seeds, so a failure can be repeated
// with the same build. One test writes random JSON under these keys for 400 seeds, then
// checkStores constructs the stores on that file and checks that their values are in range. The
// other applies 3000 random operations to a single quick action store. Both rely on
// checkQuickActions for the rules of that store and stop at the first failing round.
const QStringList keys{
    QStringLiteral("appearanceMode"),
    QStringLiteral("dockIconStyle"),
    QStringLiteral("menuBarVisibility"),
    QStringLiteral("showsMenuBarIcon"),
    QStringLiteral("quitWhenLastWindowCloses"),
    QStringLiteral("defaultWindowWidth"),
    QStringLiteral("defaultWindowHeight"),
    QStringLiteral("Quillet.Settings.LastPane"),
    QStringLiteral("editorFontFamily"),
    QStringLiteral("editorFontSize"),
    QStringLiteral("documentStatisticsMetrics"),
    QStringLiteral("editorShowsLineNumbers"),
    QStringLiteral("showsDocumentStatisticsBar"),
    QStringLiteral("autoPasteSeparator"),
    QStringLiteral("autoPasteShowsCopiedTextPreview"),
    QStringLiteral("quickActionOrder"),
    QStringLiteral("disabledQuickActions"),
    QStringLiteral("quickActionShortcuts"),
};

// Strings near the valid ones, so the random values often hit the interesting branches.
const QStringList words{
    QStringLiteral("dark"),
    QStringLiteral("Dark"),
    QStringLiteral("black"),
    QStringLiteral("show"),
    QStringLiteral("hide"),
    QStringLiteral("autoPasteOnly"),
    QStringLiteral("textEditor"),
    QStringLiteral("georgia"),
    QStringLiteral("comma"),
    QStringLiteral("none"),
    QStringLiteral("copy"),
    QStringLiteral("pin"),
    QStringLiteral("options"),
    QStringLiteral("newTab"),
    QStringLiteral("newDocument"),
    QStringLiteral("removeEmptyLines"),
    QStringLiteral("removeDuplicateLines"),
    QStringLiteral("autoPaste"),
    QStringLiteral("command+t"),
    QStringLiteral("Command+Shift+S"),
    QStringLiteral("option+c"),
    QStringLiteral("command+plus"),
    QStringLiteral("command+"),
    QStringLiteral("+"),
    QStringLiteral("command+\u00E9"),
    QStringLiteral("command+\U0001F600"),
    QStringLiteral("command+ab"),
    QStringLiteral("12"),
    QString(),
    QStringLiteral(" "),
    QStringLiteral("\u2028"),
};

// Holds one random engine that each draw advances, so adding, removing or reordering draws changes
// the later values for the same seed.
class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // The distribution includes both ends, so below(7) yields 0 to 6; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // Depths 0 and 1 can draw all seven kinds, while depth 2 draws only the five scalar ones. That
    // bounds the recursion: an array may hold an object, but what that object holds is flat.
    QJsonValue value(int depth = 0) {
        switch (below(depth > 1 ? 5 : 7)) {
        case 0: return QJsonValue(below(2) == 0);
        case 1: {
            // Several picks straddle the limits tested in checkStores: 7 and 8 for the metric mask
            // and the smallest font size, 72 and 73 for the largest, 109 and 110 for the window
            // height, 159 and 160 for the width.
            const qint64 picks[] = {0,
                                    1,
                                    7,
                                    8,
                                    11,
                                    12,
                                    72,
                                    73,
                                    109,
                                    110,
                                    159,
                                    160,
                                    420,
                                    660,
                                    -1,
                                    15,
                                    std::numeric_limits<qint64>::max(),
                                    std::numeric_limits<qint64>::min()};
            return QJsonValue(picks[below(int(std::size(picks)))]);
        }
        case 2: {
            // Mixes whole doubles with fractions, a value just under 8, and magnitudes such as
            // 1e20 that do not fit a 64-bit integer.
            const double picks[] = {12.0, 12.5, 700.5, 1e20, -0.0, 72.0, 7.999, 160.0, 1e300};
            return QJsonValue(picks[below(int(std::size(picks)))]);
        }
        case 3: return QJsonValue(words.at(below(int(words.size()))));
        case 4: return QJsonValue(QJsonValue::Null);
        case 5: {
            QJsonArray array;
            // The length is drawn once, from 0 to 9, so empty arrays occur. About one element in
            // six is a nested random value and the others are words, which still lets pure string
            // lists turn up.
            for (int i = below(10); i > 0; --i) array.append(below(6) == 0 ? value(depth + 1) : QJsonValue(word()));
            return array;
        }
        default: {
            QJsonObject object;
            // Inserting a word that is already a key replaces its value, so the object can end up
            // smaller than the number drawn.
            for (int i = below(6); i > 0; --i)
                object.insert(word(), below(6) == 0 ? value(depth + 1) : QJsonValue(word()));
            return object;
        }
        }
    }

    QString word() { return words.at(below(int(words.size()))); }

private:
    std::mt19937 m_random;
};

// An ASSERT in here returns only from this function, so the loops that call it must look at
// HasFailure themselves.
void checkQuickActions(const QuickActionPreferences &preferences) {
    QList<A> sorted = preferences.orderedActions();
    std::sort(sorted.begin(), sorted.end());
    // Comparing a sorted copy shows that the order is a permutation: no action is missing,
    // repeated or unknown. It relies on allQuickActions being in ascending order.
    ASSERT_EQ(sorted, allQuickActions());
    EXPECT_FALSE(preferences.storedShortcuts().contains(A::newDocument));
    for (const auto &[action, text] : preferences.storedShortcuts()) {
        // An empty text marks a shortcut the user removed, so there is nothing to parse.
        if (text.isEmpty()) continue;
        const auto parsed = QuickActionShortcut::fromStorageForm(text);
        ASSERT_TRUE(parsed) << text.toStdString();
        // Stored text must already be in canonical form: "Command+Shift+S" parses, but must have
        // been stored as "shift+command+s".
        EXPECT_EQ(parsed->storageForm(), text);
        EXPECT_TRUE(parsed->hasCommand());
    }
    for (A action : allQuickActions()) {
        const auto shortcut = preferences.shortcut(action);
        if (shortcut) {
            EXPECT_TRUE(shortcut->hasCommand());
        }
    }
    // New Document keeps command+n whatever was stored or attempted, which is also what makes this
    // dereference valid.
    EXPECT_EQ(preferences.shortcut(A::newDocument)->storageForm(), QStringLiteral("command+n"));
}

void checkStores(UserDefaults &defaults) {
    const AppearancePreferences appearance(defaults);
    const auto mode = appearance.mode();
    EXPECT_TRUE(mode == AppearanceMode::automatic || mode == AppearanceMode::light || mode == AppearanceMode::dark);

    const ApplicationPreferences application(defaults);
    // Reads the raw key and not the store's getter, to check that the constructor left a valid
    // name in the defaults themselves.
    EXPECT_TRUE(
        enumFromRawValue<DockIconStyle>(defaults.stringValue(QStringLiteral("dockIconStyle")).value_or(QString())));
    EXPECT_TRUE(enumFromRawValue<MenuBarVisibility>(
        defaults.stringValue(QStringLiteral("menuBarVisibility")).value_or(QString())));
    // A stored 159 or 700.5 must not come through here, whatever replaces it.
    EXPECT_GE(application.defaultWindowWidth(), 160);
    EXPECT_GE(application.defaultWindowHeight(), 110);
    (void)application.quitWhenLastWindowCloses();
    (void)application.lastSettingsPane();

    const EditorFontPreferences font(defaults);
    EXPECT_GE(font.storedPointSize(), 8);
    EXPECT_LE(font.storedPointSize(), 72);

    const DocumentStatisticsPreferences statistics(defaults);
    // The mask clears the three metric bits, so 7 leaves 0 while 8 or a negative number leaves
    // something behind.
    EXPECT_EQ(statistics.metrics().toInt() & ~7, 0);
    // The key must exist even when the random object omitted it, so construction has to write it.
    EXPECT_TRUE(defaults.contains(QStringLiteral("documentStatisticsMetrics")));

    const AutoPastePreferences autoPaste(defaults);
    EXPECT_TRUE(enumFromRawValue<AutoPasteSeparator>(
        defaults.stringValue(QStringLiteral("autoPasteSeparator")).value_or(QString())));

    const QuickActionPreferences quickActions(defaults);
    checkQuickActions(quickActions);
    // What creation wrote back loads to the same state.
    const QuickActionPreferences reloaded(defaults);
    EXPECT_EQ(reloaded.orderedActions(), quickActions.orderedActions());
    EXPECT_EQ(reloaded.disabledActions(), quickActions.disabledActions());
    EXPECT_EQ(reloaded.storedShortcuts(), quickActions.storedShortcuts());
}

TEST(PreferencesFuzzTest, randomStoredValuesThroughTheJsonFile) {
    const QString path = testsupport::makeTempDir() + QStringLiteral("/defaults.json");
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Generator generator(seed);
        QJsonObject object;
        // Each key is left out with a chance of one in four, which mixes missing keys with
        // malformed ones.
        for (const QString &key : keys)
            if (generator.below(4) != 0) object.insert(key, generator.value());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(object).toJson());
        // Closing flushes the buffered JSON to disk before UserDefaults opens the same path.
        file.close();
        UserDefaults defaults(path);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        checkStores(defaults);
        if (HasFailure()) return;
    }
}

TEST(PreferencesFuzzTest, randomOperationsKeepTheQuickActionStoreSound) {
    Generator generator(99);
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults);
    for (int step = 0; step < 3000; ++step) {
        const A action = allQuickActions().at(generator.below(int(quickActionCount)));
        switch (generator.below(5)) {
        // The source runs from -2 to 9 and the target from -3 to 10, so both overshoot the eight
        // valid positions at either end.
        case 0: preferences.moveAction(generator.below(12) - 2, generator.below(14) - 3); break;
        case 1: preferences.setEnabled(generator.below(2) == 0, action); break;
        case 2: preferences.setShortcut(std::nullopt, action); break;
        case 3: {
            // The eleven keys are combined with modifier values 0 to 15, including combinations
            // without command. The result is an optional, and an empty one acts as a removal in
            // the call below.
            const auto shortcut = QuickActionShortcut::make(QString(QChar(u"abcnt,.=+1q"[generator.below(11)])),
                                                            QuickActionModifiers::fromInt(generator.below(16)));
            const auto message = preferences.setShortcut(shortcut, action);
            // No message means the change was accepted, so reading it back must give the same
            // shortcut, or none after a removal.
            if (!message) {
                EXPECT_EQ(preferences.shortcut(action), shortcut);
            }
            break;
        }
        default: preferences.restoreDefaultShortcuts(); break;
        }
        checkQuickActions(preferences);
        if (HasFailure()) return;
    }
    // No two actions end up with the same shortcut through accepted changes.
    for (A first : allQuickActions())
        for (A second : allQuickActions())
            if (first < second && preferences.shortcut(first)) {
                // The ordering test visits each pair once. Actions without a shortcut are skipped
                // as first, because two empty optionals would compare equal.
                EXPECT_NE(preferences.shortcut(first), preferences.shortcut(second));
            }
}

} // namespace
