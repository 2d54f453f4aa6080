// EditorFontPreferences: the point-size rule, clamping, and falling back to the system font.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/EditorFontPreferences.h"
#include "preferences/EditorFontResolver.h"
#include "unit/preferences/NotificationSpy.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Checks the editor font choice from the stored size and family to the font that is finally used.
// The preferences object validates what it reads, clamps the sizes it is given and posts on real
// changes. The resolver turns a family into a font through a list of substitutes and takes an
// optional test for installed families, which these tests replace to be independent of the
// machine. The last test uses the machine's real fonts instead and looks at what Qt actually
// matched.
const QString sizeKey = QStringLiteral("editorFontSize");

// A stored size must be a whole number from 8 to 72, held as an integer or a double; anything else
// reads as 11. No rounding takes place, so 71.9999 does not become 72. Bad stored values are not
// clamped either: 73 reads as 11, whereas the setter would turn it into 72.
TEST(EditorFontPreferencesTest, storedPointSizeRule) {
    const struct {
        const char *name;
        QVariant stored;
        int expected;
    } cases[] = {
        {"absent", QVariant(), 11},
        {"integer", QVariant(qlonglong(12)), 12},
        {"whole double", QVariant(12.0), 12},
        {"half", QVariant(12.5), 11},
        {"string", QVariant(QStringLiteral("12")), 11},
        {"boolean", QVariant(true), 11},
        {"lowest", QVariant(qlonglong(8)), 8},
        {"highest", QVariant(72.0), 72},
        {"too small", QVariant(qlonglong(7)), 11},
        {"too large", QVariant(qlonglong(73)), 11},
        {"just under the top", QVariant(71.9999), 11},
        {"nan", QVariant(std::numeric_limits<double>::quiet_NaN()), 11},
        {"infinite", QVariant(std::numeric_limits<double>::infinity()), 11},
    };
    for (const auto &c : cases) {
        UserDefaults defaults;
        if (c.stored.isValid()) defaults.setObject(sizeKey, c.stored);
        EditorFontPreferences preferences(defaults);
        EXPECT_EQ(preferences.storedPointSize(), c.expected) << c.name;
    }
}

TEST(EditorFontPreferencesTest, pointSizeIsClampedAndPostedOnlyOnChange) {
    UserDefaults defaults;
    EditorFontPreferences preferences(defaults);
    NotificationSpy spy(EditorFontPreferences::didChangeNotification(), &preferences);

    // 5 is raised to 8, which differs from the default 11, so this is stored and posted.
    preferences.setPointSize(5);
    EXPECT_EQ(preferences.storedPointSize(), 8);
    EXPECT_EQ(defaults.integerValue(sizeKey), 8);
    EXPECT_EQ(spy.take(), 1);

    preferences.setPointSize(8);
    // The comparison comes after clamping: -100 also becomes 8, the current size, so it is no
    // change.
    preferences.setPointSize(-100);
    EXPECT_EQ(spy.take(), 0);

    preferences.setPointSize(100);
    EXPECT_EQ(preferences.storedPointSize(), 72);
    EXPECT_EQ(defaults.integerValue(sizeKey), 72);
    EXPECT_EQ(spy.take(), 1);
}

TEST(EditorFontPreferencesTest, familyReadsExactRawValuesAndPostsOnChange) {
    UserDefaults defaults;
    defaults.setString(QStringLiteral("editorFontFamily"), QStringLiteral("Georgia"));
    // The capital letter makes the name unknown, so it reads as the system font.
    EXPECT_EQ(EditorFontPreferences(defaults).family(), EditorFontFamily::system);
    defaults.setString(QStringLiteral("editorFontFamily"), QStringLiteral("georgia"));
    EditorFontPreferences preferences(defaults);
    EXPECT_EQ(preferences.family(), EditorFontFamily::georgia);

    NotificationSpy spy(EditorFontPreferences::didChangeNotification(), &preferences);
    // The family is already georgia from the store, so this call is silent.
    preferences.setFamily(EditorFontFamily::georgia);
    EXPECT_EQ(spy.take(), 0);
    preferences.setFamily(EditorFontFamily::comicSans);
    EXPECT_EQ(spy.take(), 1);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("editorFontFamily")), QStringLiteral("comicSans"));
}

// Fonts "installed" for a test, so that the rules do not depend on the machine's fonts.
EditorFontResolver::InstalledFamily installedOnly(QStringList families) {
    // The list is captured by copy, because the returned function is called after the parameter
    // has gone out of scope.
    return [families](const QString &family) { return families.contains(family, Qt::CaseInsensitive); };
}

TEST(EditorFontPreferencesTest, missingFamilyGivesTheSystemFontAtTheChosenSize) {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Neither the family nor a substitute is in this list, so the system font is used, but at 17
    // points and not at its own size.
    const QFont font =
        EditorFontResolver::font(EditorFontFamily::comicSans, 17, installedOnly({QStringLiteral("DejaVu Sans")}));
    EXPECT_EQ(font.family(), system.family());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 17.0);

    // The store asks the resolver with the machine's own fonts.
    UserDefaults defaults;
    EditorFontPreferences preferences(defaults);
    preferences.setFamily(EditorFontFamily::comicSans);
    preferences.setPointSize(20);
    // The result depends on the fonts present, so it is compared with the resolver's own answer
    // instead of a fixed name.
    EXPECT_EQ(preferences.font(), EditorFontResolver::font(EditorFontFamily::comicSans, 20));
    EXPECT_DOUBLE_EQ(preferences.font().pointSizeF(), 20.0);
}

// The real family comes first when installed: Arial beats Liberation Sans when both are there.
// Next come the substitutes in order, so menlo takes DejaVu Sans Mono before Liberation Mono. With
// nothing installed, menlo, helveticaNeue and timesNewRoman end in the generic names monospace,
// sans-serif and serif, while comicSans, with no match in the list, falls back to the system font.
TEST(EditorFontPreferencesTest, eachFamilyResolvesToItsClosestInstalledMatch) {
    using F = EditorFontFamily;
    const QStringList debian{
        QStringLiteral("DejaVu Sans"),     QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Serif"),
        QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Mono"),
        QStringLiteral("Nimbus Sans"),     QStringLiteral("Noto Sans"),        QStringLiteral("Noto Serif")};
    const struct {
        F family;
        QStringList installed;
        const char *expected; // nullptr: the system font
    } cases[] = {
        {F::menlo, debian, "DejaVu Sans Mono"},
        {F::menlo, {QStringLiteral("Liberation Mono")}, "Liberation Mono"},
        {F::menlo, {}, "monospace"},
        {F::helveticaNeue, debian, "Nimbus Sans"},
        {F::helveticaNeue, {}, "sans-serif"},
        {F::avenirNext, debian, "Noto Sans"},
        {F::arial, debian, "Liberation Sans"},
        {F::arial, {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, "Arial"},
        {F::timesNewRoman, debian, "Liberation Serif"},
        {F::timesNewRoman, {}, "serif"},
        {F::georgia, debian, "Noto Serif"},
        {F::georgia, {QStringLiteral("Georgia")}, "Georgia"},
        {F::comicSans, debian, nullptr},
        {F::comicSans, {QStringLiteral("Comic Neue")}, "Comic Neue"},
        {F::system, debian, nullptr},
    };
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const auto &c : cases) {
        const QFont font = EditorFontResolver::font(c.family, 13, installedOnly(c.installed));
        const QString name = rawValue(c.family);
        EXPECT_EQ(font.family(), c.expected ? QString::fromLatin1(c.expected) : system) << name.toStdString();
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 13.0) << name.toStdString();
        // Of the families listed here, menlo alone asks for fixed pitch, and it must do so
        // whichever substitute is chosen.
        EXPECT_EQ(font.fixedPitch(), c.family == F::menlo) << name.toStdString();
    }
    // The stored values and the names they stand for stay as they were.
    EXPECT_EQ(EditorFontResolver::familyName(F::system), std::nullopt);
    EXPECT_EQ(EditorFontResolver::familyName(F::menlo), QStringLiteral("Menlo"));
    EXPECT_EQ(EditorFontResolver::familyName(F::comicSans), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(EditorFontResolver::familyName(F::timesNewRoman), QStringLiteral("Times New Roman"));
    EXPECT_EQ(EditorFontResolver::familyName(F::helveticaNeue), QStringLiteral("Helvetica Neue"));
}

TEST(EditorFontPreferencesTest, installedFontsKeepTheKindOfEachFamily) {
    // On this machine's own fonts: the monospaced choice stays monospaced, and a serif choice
    // does not draw like the sans-serif system font.
    using F = EditorFontFamily;
    // QFontInfo describes the font Qt really matched, while QFont only repeats what was requested,
    // so a poor substitute shows up here.
    const QFontInfo menlo(EditorFontResolver::font(F::menlo, 13));
    EXPECT_TRUE(menlo.fixedPitch()) << menlo.family().toStdString();
    const QFontInfo system(EditorFontResolver::font(F::system, 13));
    EXPECT_FALSE(system.fixedPitch());
    EXPECT_NE(menlo.family(), system.family());
    // If the serif choices were matched to the system family, they would look no different from
    // the default in the editor.
    EXPECT_NE(QFontInfo(EditorFontResolver::font(F::timesNewRoman, 13)).family(), system.family());
    EXPECT_NE(QFontInfo(EditorFontResolver::font(F::georgia, 13)).family(), system.family());
    for (F family : allCases<F>()) {
        const std::optional<QString> name = EditorFontResolver::familyName(family);
        // Families without a name, or not installed on this machine, are skipped, so the number of
        // families checked varies from machine to machine.
        if (!name || !QFontDatabase::hasFamily(*name)) continue;
        EXPECT_EQ(EditorFontResolver::font(family, 13).family(), *name) << "an installed family is used by name";
    }
}

} // namespace
