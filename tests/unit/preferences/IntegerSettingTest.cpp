// integerSetting: only whole numbers at or above the minimum count.
#include "unit/preferences/PrintQt.h"
#include "platform/core/UserDefaults.h"
#include "preferences/IntegerSetting.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Runs a table of stored values through integerSetting with a minimum of 160 and a fallback of
// 660, building a new UserDefaults for each row. A value that is not a whole number from 160 up to
// the qlonglong maximum must read as 660. The fallback differs from the accepted results 160, 700
// and the maximum, so a rejected value cannot be mistaken for an accepted one.
struct Case {
    const char *name;
    QVariant stored; // invalid = absent
    qlonglong expected;
};

TEST(IntegerSettingTest, readsOnlyWholeNumbersAtOrAboveTheMinimum) {
    const Case cases[] = {
        {"absent", QVariant(), 660},
        {"integer", QVariant(qlonglong(700)), 700},
        {"minimum itself", QVariant(qlonglong(160)), 160},
        {"below minimum", QVariant(qlonglong(159)), 660},
        {"negative", QVariant(qlonglong(-700)), 660},
        {"whole double", QVariant(700.0), 700},
        {"fraction", QVariant(700.5), 660},
        {"boolean true is no number", QVariant(true), 660},
        {"boolean false", QVariant(false), 660},
        {"numeric string", QVariant(QStringLiteral("700")), 660},
        {"list", QVariant(QVariantList{qlonglong(700)}), 660},
        {"huge double keeps its exponent", QVariant(1e20), 660},
        {"nan", QVariant(std::numeric_limits<double>::quiet_NaN()), 660},
        {"infinity", QVariant(std::numeric_limits<double>::infinity()), 660},
        {"largest integer", QVariant(std::numeric_limits<qlonglong>::max()), std::numeric_limits<qlonglong>::max()},
    };
    for (const Case &c : cases) {
        UserDefaults defaults;
        // An invalid QVariant leaves the key unset, so the first row tests a missing key and not a
        // stored null.
        if (c.stored.isValid()) defaults.setObject(QStringLiteral("width"), c.stored);
        EXPECT_EQ(integerSetting(defaults, QStringLiteral("width"), 160, 660), c.expected) << c.name;
    }
}

} // namespace
