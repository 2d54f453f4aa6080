// The number's decimal text is parsed as an integer, so fractions and overflow fall back.
#include "preferences/IntegerSetting.h"

#include "platform/core/UserDefaults.h"

#include <QVariant>

qlonglong integerSetting(const UserDefaults &defaults, const QString &key, qlonglong minimum, qlonglong defaultValue) {
    const QVariant value = defaults.object(key);
    QString text;
    switch (value.typeId()) {
    case QMetaType::LongLong: text = QString::number(value.toLongLong()); break;
    // Sixteen significant digits, like the platform's own number description: 700.0 reads "700",
    // 700.5 keeps its point and 1e20 its exponent, and both then fail to parse.
    case QMetaType::Double: text = QString::number(value.toDouble(), 'g', 16); break;
    default: return defaultValue; // absent, boolean, string, list, map
    }
    bool ok = false;
    const qlonglong parsed = text.toLongLong(&ok, 10);
    if (!ok || parsed < minimum) return defaultValue;
    return parsed;
}
