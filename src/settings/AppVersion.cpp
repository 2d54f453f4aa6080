// AppVersion: dotted decimal versions compared place by place.
#include "settings/AppVersion.h"

namespace AppVersion {

// Supplies the running version's text, parses dotted versions into numbers and compares two of
// them. isNewerVersion puts both texts through versionComponents, so one that doesn't parse never
// leads to an offer of an update.
QString current() { return QStringLiteral(QUILLET_VERSION); }

std::optional<QList<qulonglong>> versionComponents(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    QList<qulonglong> components;
    // Keeping empty parts makes "1..2" and "1.2." fail below instead of passing as 1.2.
    for (const QString &piece : trimmed.split(u'.', Qt::KeepEmptyParts)) {
        if (piece.isEmpty()) return std::nullopt;
        // toULongLong alone would also take a sign or spaces, as in "+1".
        for (QChar c : piece)
            if (c < u'0' || c > u'9') return std::nullopt;
        bool ok = false;
        const qulonglong value = piece.toULongLong(&ok, 10);
        if (!ok) return std::nullopt; // too large for a number
        components.append(value);
    }
    return components;
}

bool isNewerVersion(const QString &latest, const QString &current) {
    const auto newer = versionComponents(latest);
    const auto running = versionComponents(current);
    if (!newer || !running) return false;
    const qsizetype length = std::max(newer->size(), running->size());
    for (qsizetype i = 0; i < length; ++i) {
        const qulonglong a = i < newer->size() ? newer->at(i) : 0;
        const qulonglong b = i < running->size() ? running->at(i) : 0;
        // The first differing place decides, as numbers: 1.10 is newer than 1.9 because 10 is
        // above 9.
        if (a != b) return b < a;
    }
    return false;
}

} // namespace AppVersion
