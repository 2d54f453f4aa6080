// The process's resident memory, for the benchmarks.
#pragma once

#include <QFile>
#include <QList>
#include <unistd.h>

namespace benchmemory {

// Bytes of this process in memory now (the second field of /proc/self/statm, in pages); 0 where
// that file cannot be read.
inline double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace benchmemory
