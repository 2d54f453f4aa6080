// Version texts such as "1.2.10": parsing and the "is newer" rule the update check uses.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace AppVersion {

// The running program's version, compiled in from the project.
QString current();
// The numbers between the dots, or none when a piece is empty or not a decimal number.
std::optional<QList<qulonglong>> versionComponents(const QString &text);
// True only when both parse and current is lower; missing places count as 0 (1.2 == 1.2.0).
bool isNewerVersion(const QString &latest, const QString &current);

} // namespace AppVersion
