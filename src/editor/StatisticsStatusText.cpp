// English plurals come from the translation's %n forms ("1 line", "2 lines").
#include "editor/StatisticsStatusText.h"

#include <QCoreApplication>
#include <QStringList>

namespace StatisticsStatusText {

namespace {
QString counted(const char *text, qint64 count) {
    // %n takes an int; beyond that the plural form no longer matters, the digits do.
    const int n = count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
    QString result = QCoreApplication::translate("StatisticsStatusText", text, nullptr, n);
    if (n != count) result.replace(QString::number(n), QString::number(count));
    return result;
}
} // namespace

QString format(const DocumentStatistics &counts, bool selection) {
    QStringList parts;
    if (counts.characters)
        parts.append(counted(QT_TRANSLATE_NOOP("StatisticsStatusText", "%n character(s)"), *counts.characters));
    if (counts.words) parts.append(counted(QT_TRANSLATE_NOOP("StatisticsStatusText", "%n word(s)"), *counts.words));
    if (counts.lines) parts.append(counted(QT_TRANSLATE_NOOP("StatisticsStatusText", "%n line(s)"), *counts.lines));
    const QString joined = parts.join(QStringLiteral(" \u00B7 "));
    if (!selection) return joined;
    const QString label = QCoreApplication::translate("StatisticsStatusText", "Selection");
    return parts.isEmpty() ? label : label + QStringLiteral(" \u00B7 ") + joined;
}

} // namespace StatisticsStatusText
