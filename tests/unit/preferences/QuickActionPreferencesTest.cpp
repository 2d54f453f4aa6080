// QuickActionPreferences: load-and-repair, save, and the operations that change the store.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/QuickActionPreferences.h"
#include "unit/preferences/NotificationSpy.h"

#include <gtest/gtest.h>

namespace {

using A = QuickActionIdentifier;
using M = QuickActionModifier;

// Checks the quick action store from two sides: what its methods report and what ends up under
// these three keys. The repair tests fill a UserDefaults first and construct the store afterwards,
// because loading, repair and writing back all happen in the constructor. The tests of changes
// start from empty defaults and attach a NotificationSpy once the store exists, expecting one
// notification per real change and none for a refusal or a change without effect.
const QString orderKey = QStringLiteral("quickActionOrder");
const QString disabledKey = QStringLiteral("disabledQuickActions");
const QString shortcutsKey = QStringLiteral("quickActionShortcuts");

// Wraps each name as a QString inside a QVariant, the shape in which the store's lists are read
// back for comparison.
QVariantList strings(std::initializer_list<const char *> items) {
    QVariantList list;
    for (const char *item : items) list.append(QString::fromLatin1(item));
    return list;
}

// The key and modifiers must form a valid shortcut, since the result of make is dereferenced
// without a test.
QuickActionShortcut shortcut(const char *key, QuickActionModifiers modifiers) {
    return *QuickActionShortcut::make(QString::fromLatin1(key), modifiers);
}

TEST(QuickActionPreferencesTest, firstLaunchWritesTheDefaultsAndPostsNothing) {
    UserDefaults defaults;
    // The spy comes first so that it would catch a notification sent during construction. The
    // store does not exist yet, so there is no sender to name.
    NotificationSpy spy(QuickActionPreferences::didChangeNotification(), nullptr);
    QuickActionPreferences preferences(defaults);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(defaults.object(orderKey), strings({"copy", "autoPaste", "pin", "removeEmptyLines",
                                                  "removeDuplicateLines", "newTab", "newDocument", "options"}));
    // The disabled names are saved alphabetically and not in display order, which keeps the stored
    // list the same for the same set.
    EXPECT_EQ(defaults.object(disabledKey),
              strings({"newDocument", "newTab", "options", "removeDuplicateLines", "removeEmptyLines"}));
    // An empty dictionary is written, so the key is present after the first launch.
    EXPECT_EQ(defaults.object(shortcutsKey), QVariant(QVariantMap()));
    // Five of the eight actions start disabled, which leaves the first three of the order.
    EXPECT_EQ(preferences.enabledActions(), (QList<A>{A::copy, A::autoPaste, A::pin}));
    // Nothing is stored for these actions, so the built-in defaults answer.
    EXPECT_EQ(preferences.shortcut(A::copy), shortcut("c", M::option | M::command));
    EXPECT_EQ(preferences.shortcut(A::options), shortcut(",", M::command));
    EXPECT_EQ(preferences.shortcut(A::removeEmptyLines), std::nullopt);
}

TEST(QuickActionPreferencesTest, orderRepair) {
    // The three older default lists are replaced as a whole by the current default. Other lists
    // keep the user's order: in the fourth row the second pin and "shout" go, newTab and
    // newDocument are inserted before options, and removeDuplicateLines follows removeEmptyLines.
    const struct {
        const char *name;
        QVariant order;
        QList<A> expected;
    } cases[] = {
        {"older default", strings({"copy", "pin", "options"}), defaultQuickActionOrder()},
        {"older default with auto paste last", strings({"copy", "pin", "options", "autoPaste"}),
         defaultQuickActionOrder()},
        {"older default with auto paste", strings({"copy", "autoPaste", "pin", "options"}), defaultQuickActionOrder()},
        {"repeats, unknown names, new actions",
         strings({"pin", "copy", "pin", "shout", "options", "autoPaste", "removeEmptyLines"}),
         {A::pin, A::copy, A::newTab, A::newDocument, A::options, A::autoPaste, A::removeEmptyLines,
          A::removeDuplicateLines}},
        {"complete order kept as is",
         strings({"options", "newDocument", "newTab", "removeDuplicateLines", "removeEmptyLines", "pin", "autoPaste",
                  "copy"}),
         {A::options, A::newDocument, A::newTab, A::removeDuplicateLines, A::removeEmptyLines, A::pin, A::autoPaste,
          A::copy}},
        {"not a list of strings", strings({"pin"}) + QVariantList{qlonglong(3)}, defaultQuickActionOrder()},
        {"a string", QStringLiteral("copy"), defaultQuickActionOrder()},
    };
    // A value of the wrong shape is discarded entirely: one number in the list is enough to lose
    // the valid "pin" beside it and bring back the default order.
    for (const auto &c : cases) {
        UserDefaults defaults;
        defaults.setObject(orderKey, c.order);
        QuickActionPreferences preferences(defaults);
        EXPECT_EQ(preferences.orderedActions(), c.expected) << c.name;
    }
}

TEST(QuickActionPreferencesTest, olderDefaultOrderWithoutDisabledKeyEnablesTheFirstThree) {
    UserDefaults defaults;
    defaults.setObject(orderKey, strings({"copy", "pin", "options"}));
    QuickActionPreferences preferences(defaults);
    EXPECT_EQ(preferences.orderedActions(), defaultQuickActionOrder());
    // Auto paste is enabled although the stored list lacks it. An older default counts as an
    // untouched configuration here, unlike a custom order, where missing actions start disabled.
    EXPECT_EQ(preferences.enabledActions(), (QList<A>{A::copy, A::autoPaste, A::pin}));
}

TEST(QuickActionPreferencesTest, disabledRepair) {
    const struct {
        const char *name;
        // Absent and empty differ: with a complete order, an empty list disables nothing, while a
        // missing key disables options and removeEmptyLines.
        QVariant order, disabled; // invalid = absent
        std::set<A> expected;
    } cases[] = {
        {"actions missing from the stored order start disabled",
         strings({"pin", "copy", "pin", "shout", "options", "autoPaste", "removeEmptyLines"}),
         QVariantList(),
         {A::newTab, A::newDocument, A::removeDuplicateLines}},
        {"complete order, explicit empty set",
         strings({"copy", "autoPaste", "pin", "removeEmptyLines", "removeDuplicateLines", "newTab", "newDocument",
                  "options"}),
         QVariantList(),
         {}},
        {"complete order, no key",
         strings({"copy", "autoPaste", "pin", "removeEmptyLines", "removeDuplicateLines", "newTab", "newDocument",
                  "options"}),
         QVariant(),
         {A::options, A::removeEmptyLines}},
        {"unknown names dropped",
         strings({"copy", "autoPaste", "pin", "removeEmptyLines", "removeDuplicateLines", "newTab", "newDocument",
                  "options"}),
         strings({"pin", "Pin", "shout"}),
         {A::pin}},
        {"wrong type counts as empty, not absent",
         strings({"copy", "autoPaste", "pin", "removeEmptyLines", "removeDuplicateLines", "newTab", "newDocument",
                  "options"}),
         QStringLiteral("pin"),
         {}},
    };
    // In the first row newTab, newDocument and removeDuplicateLines are disabled despite the empty
    // stored list, because the stored order lacks them. In the fourth, "Pin" is dropped as
    // unknown, so names are matched with their case.
    for (const auto &c : cases) {
        UserDefaults defaults;
        if (c.order.isValid()) defaults.setObject(orderKey, c.order);
        if (c.disabled.isValid()) defaults.setObject(disabledKey, c.disabled);
        QuickActionPreferences preferences(defaults);
        EXPECT_EQ(preferences.disabledActions(), c.expected) << c.name;
    }
}

TEST(QuickActionPreferencesTest, shortcutRepair) {
    UserDefaults defaults;
    // The entries cover one repair each: pin is normalised, copy is dropped for lacking command,
    // newDocument because its shortcut is fixed, removeEmptyLines for having no key, and "shout"
    // as an unknown name. Auto paste and newTab both claim command+t, and newTab, whose default it
    // is, keeps it. The empty text for options is valid and stays.
    defaults.setObject(shortcutsKey, QVariantMap{
                                         {QStringLiteral("pin"), QStringLiteral("Command+Shift+S")},
                                         {QStringLiteral("copy"), QStringLiteral("option+c")},
                                         {QStringLiteral("autoPaste"), QStringLiteral("command+t")},
                                         {QStringLiteral("newTab"), QStringLiteral("command+t")},
                                         {QStringLiteral("newDocument"), QStringLiteral("command+d")},
                                         {QStringLiteral("options"), QString()},
                                         {QStringLiteral("removeEmptyLines"), QStringLiteral("command+")},
                                         {QStringLiteral("shout"), QStringLiteral("command+y")},
                                     });
    QuickActionPreferences preferences(defaults);
    const std::map<A, QString> expected{
        {A::pin, QStringLiteral("shift+command+s")},
        {A::newTab, QStringLiteral("command+t")},
        {A::options, QString()},
    };
    EXPECT_EQ(preferences.storedShortcuts(), expected);
    // No setter has been called, so this shows that the constructor saves the repaired dictionary.
    EXPECT_EQ(defaults.object(shortcutsKey), QVariant(QVariantMap{
                                                 {QStringLiteral("pin"), QStringLiteral("shift+command+s")},
                                                 {QStringLiteral("newTab"), QStringLiteral("command+t")},
                                                 {QStringLiteral("options"), QString()},
                                             }));
    EXPECT_EQ(preferences.shortcut(A::copy), shortcut("c", M::option | M::command)); // dropped: default again
    // Having lost command+t to newTab, auto paste returns to its own default.
    EXPECT_EQ(preferences.shortcut(A::autoPaste), shortcut("a", M::option | M::command));
    EXPECT_EQ(preferences.shortcut(A::options), std::nullopt); // removed by the user
    EXPECT_EQ(preferences.shortcut(A::newDocument), shortcut("n", M::command));
}

TEST(QuickActionPreferencesTest, shortcutDictionaryWithANonStringValueCountsAsEmpty) {
    UserDefaults defaults;
    // The boolean under copy invalidates the whole dictionary, so the well-formed command+j for
    // pin is lost as well.
    defaults.setObject(shortcutsKey, QVariantMap{{QStringLiteral("pin"), QStringLiteral("command+j")},
                                                 {QStringLiteral("copy"), QVariant(true)}});
    QuickActionPreferences preferences(defaults);
    EXPECT_TRUE(preferences.storedShortcuts().empty());
}

TEST(QuickActionPreferencesTest, enablingWritesOnlyRealChanges) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults);
    NotificationSpy spy(QuickActionPreferences::didChangeNotification(), &preferences);
    // Copy is already enabled and options already disabled on a first launch, so neither call
    // changes anything.
    preferences.setEnabled(true, A::copy);
    preferences.setEnabled(false, A::options);
    // Taking the count also resets it, so the next check sees only its own change.
    EXPECT_EQ(spy.take(), 0);
    preferences.setEnabled(true, A::options);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_TRUE(preferences.isEnabled(A::options));
    // Only options leaves the saved list; the remaining names stay in alphabetical order.
    EXPECT_EQ(defaults.object(disabledKey),
              strings({"newDocument", "newTab", "removeDuplicateLines", "removeEmptyLines"}));
    EXPECT_EQ(preferences.enabledActions(), (QList<A>{A::copy, A::autoPaste, A::pin, A::options}));
}

TEST(QuickActionPreferencesTest, moveAction) {
    const struct {
        // The target is the index after the action has been taken out: moving 1 to 3 puts
        // autoPaste behind pin and removeEmptyLines. Targets are clamped to 0 through 7, so 99
        // means last and -5 means first, but a source outside that range is refused.
        int from, to;
        bool moves;
        QList<A> expected;
    } cases[] = {
        {7,
         0,
         true,
         {A::options, A::copy, A::autoPaste, A::pin, A::removeEmptyLines, A::removeDuplicateLines, A::newTab,
          A::newDocument}},
        {0,
         99,
         true,
         {A::autoPaste, A::pin, A::removeEmptyLines, A::removeDuplicateLines, A::newTab, A::newDocument, A::options,
          A::copy}},
        {2,
         -5,
         true,
         {A::pin, A::copy, A::autoPaste, A::removeEmptyLines, A::removeDuplicateLines, A::newTab, A::newDocument,
          A::options}},
        {1,
         3,
         true,
         {A::copy, A::pin, A::removeEmptyLines, A::autoPaste, A::removeDuplicateLines, A::newTab, A::newDocument,
          A::options}},
        {8, 0, false, defaultQuickActionOrder()},
        {-1, 0, false, defaultQuickActionOrder()},
        {3, 3, false, defaultQuickActionOrder()},
        {7, 50, false, defaultQuickActionOrder()},
    };
    for (const auto &c : cases) {
        UserDefaults defaults;
        QuickActionPreferences preferences(defaults);
        NotificationSpy spy(QuickActionPreferences::didChangeNotification(), &preferences);
        preferences.moveAction(c.from, c.to);
        EXPECT_EQ(preferences.orderedActions(), c.expected) << c.from << "→" << c.to;
        // Moving 7 to 50 clamps to 7, where the action already is, so it must not notify.
        EXPECT_EQ(spy.count(), c.moves ? 1 : 0) << c.from << "→" << c.to;
        QVariantList stored;
        for (A action : c.expected) stored.append(rawValue(action));
        // This holds for the refused moves too, because the constructor has already written the
        // default order.
        EXPECT_EQ(defaults.object(orderKey), QVariant(stored));
    }
}

TEST(QuickActionPreferencesTest, setShortcutStoresRemovesOrRefuses) {
    UserDefaults defaults;
    // The style is passed explicitly because the expected messages spell the shortcut as ⌘N.
    QuickActionPreferences preferences(defaults, ShortcutDisplayStyle::symbolic);
    NotificationSpy spy(QuickActionPreferences::didChangeNotification(), &preferences);

    // A returned message means refusal and an empty optional means success. New Document refuses a
    // removal as well as a replacement.
    EXPECT_EQ(preferences.setShortcut(std::nullopt, A::newDocument), QStringLiteral("New Document uses ⌘N."));
    EXPECT_EQ(preferences.setShortcut(shortcut("d", M::command), A::newDocument),
              QStringLiteral("New Document uses ⌘N."));
    // Command+c is reserved for copying selected text, although the copy action itself uses
    // option+command+c.
    EXPECT_EQ(preferences.setShortcut(shortcut("c", M::command), A::pin),
              QStringLiteral("This shortcut is reserved for Copy selected text."));
    EXPECT_EQ(spy.take(), 0);
    // Refused changes leave no trace in the dictionary.
    EXPECT_TRUE(preferences.storedShortcuts().empty());

    EXPECT_EQ(preferences.setShortcut(shortcut("j", M::command | M::shift), A::pin), std::nullopt);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(preferences.shortcut(A::pin), shortcut("j", M::command | M::shift));
    // Saved text puts shift before command, whatever order the modifiers were combined in.
    EXPECT_EQ(defaults.object(shortcutsKey),
              QVariant(QVariantMap{{QStringLiteral("pin"), QStringLiteral("shift+command+j")}}));

    EXPECT_EQ(preferences.setShortcut(std::nullopt, A::pin), std::nullopt);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(preferences.shortcut(A::pin), std::nullopt);
    // A removal is saved as an empty text and not by deleting the entry, since a missing entry
    // would bring back the default option+command+p.
    EXPECT_EQ(defaults.object(shortcutsKey), QVariant(QVariantMap{{QStringLiteral("pin"), QString()}}));

    // A removal survives the next launch.
    QuickActionPreferences reloaded(defaults);
    EXPECT_EQ(reloaded.shortcut(A::pin), std::nullopt);
}

TEST(QuickActionPreferencesTest, newDocumentMessageFollowsTheDisplayStyle) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults, ShortcutDisplayStyle::native);
    // The native style changes the wording of the refusal, not the refusal itself.
    EXPECT_EQ(preferences.setShortcut(std::nullopt, A::newDocument), QStringLiteral("New Document uses Ctrl+N."));
}

TEST(QuickActionPreferencesTest, restoreDefaultShortcuts) {
    UserDefaults defaults;
    QuickActionPreferences preferences(defaults);
    // One removed default and one added shortcut give the restore both kinds of change to undo.
    // They are made before the spy exists so that their notifications are not counted.
    ASSERT_EQ(preferences.setShortcut(std::nullopt, A::copy), std::nullopt);
    ASSERT_EQ(preferences.setShortcut(shortcut("j", M::command), A::removeEmptyLines), std::nullopt);
    NotificationSpy spy(QuickActionPreferences::didChangeNotification(), &preferences);
    preferences.restoreDefaultShortcuts();
    // Restoring several shortcuts is announced once, not once per action.
    EXPECT_EQ(spy.count(), 1);
    // The defaults are written out in full instead of clearing the dictionary. New Document is
    // left out because its shortcut is never stored, and removeEmptyLines because it has no
    // default. The comma key is saved as a word.
    EXPECT_EQ(defaults.object(shortcutsKey), QVariant(QVariantMap{
                                                 {QStringLiteral("autoPaste"), QStringLiteral("option+command+a")},
                                                 {QStringLiteral("copy"), QStringLiteral("option+command+c")},
                                                 {QStringLiteral("newTab"), QStringLiteral("command+t")},
                                                 {QStringLiteral("options"), QStringLiteral("command+comma")},
                                                 {QStringLiteral("pin"), QStringLiteral("option+command+p")},
                                             }));
    // The added command+j is gone, and with no default to return to, the action has no shortcut.
    EXPECT_EQ(preferences.shortcut(A::removeEmptyLines), std::nullopt);
    EXPECT_EQ(preferences.shortcut(A::copy), shortcut("c", M::option | M::command));
}

} // namespace
