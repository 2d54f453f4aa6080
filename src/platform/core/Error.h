// An error value returned by operations that can fail; no exceptions cross our APIs.
#pragma once

#include <QString>

struct Error {
    QString domain;
    int code = 0;
    QString localizedDescription;
    QString recoverySuggestion;

    bool operator==(const Error &) const = default;
};

// Domain and codes of file reading and writing errors (the values users and scripts may see).
namespace FileErrors {
inline const QString domain = QStringLiteral("Quillet.File");
constexpr int noSuchFile = 260;
constexpr int readUnknown = 256;
constexpr int readNoPermission = 257;
constexpr int readInapplicableStringEncoding = 261;
constexpr int writeUnknown = 512;
constexpr int writeNoPermission = 513;
constexpr int writeVolumeReadOnly = 642;
constexpr int writeOutOfSpace = 640;
constexpr int writeInapplicableStringEncoding = 517;
constexpr int userCancelled = 3072;
} // namespace FileErrors
