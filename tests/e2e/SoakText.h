// The texts of the kill soak: one several-megabyte note per version, each recognisable whole.
#pragma once

#include <QByteArray>
#include <optional>

namespace soak {

// Version v's text: a header naming v, a body whose size and letter depend on v, a trailer.
inline QByteArray text(qint64 version) {
    const QByteArray number = QByteArray::number(version);
    const qsizetype body = 3 * 1024 * 1024 + (version % 7) * 100003;
    return "version " + number + '\n' + QByteArray(body, char('a' + version % 26)) + "\nend " + number + '\n';
}

// The version whose text these bytes are exactly, if any.
inline std::optional<qint64> versionOf(const QByteArray &bytes) {
    if (!bytes.startsWith("version ")) return std::nullopt;
    bool ok = false;
    const qint64 version = bytes.mid(8, bytes.indexOf('\n') - 8).toLongLong(&ok);
    if (!ok || bytes != text(version)) return std::nullopt;
    return version;
}

} // namespace soak
