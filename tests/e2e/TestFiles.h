// Whole-file reads and writes for the end-to-end tests' fixtures.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Empty when the file cannot be read.
inline QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file that cannot be written is a failure of the test as well.
inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (!written) ADD_FAILURE() << "cannot write " << path.toStdString();
    return written;
}
