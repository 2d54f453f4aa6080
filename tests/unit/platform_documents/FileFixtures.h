// File helpers for document tests: writing and reading fixtures, obeying permissions as root, and
// a small file system to fill up.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <initializer_list>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fixtures {

inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return file.readAll();
}

// Root ignores file permissions; while this lives the calling thread obeys them like any user
// (the override capabilities leave its effective set, and come back afterwards).
class ObeyPermissions {
public:
    // By default the permission overrides; tests may name others (CAP_CHOWN, CAP_FSETID, ...).
    explicit ObeyPermissions(std::initializer_list<int> dropped = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        if (geteuid() != 0) return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (int cap : dropped) lowered[cap / 32].effective &= ~(1u << (cap % 32));
        m_active = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~ObeyPermissions() {
        if (m_active) syscall(SYS_capset, &m_header, m_saved);
    }
    ObeyPermissions(const ObeyPermissions &) = delete;
    ObeyPermissions &operator=(const ObeyPermissions &) = delete;
    // False only when running as root and the capabilities could not be lowered.
    bool effective() const { return geteuid() != 0 || m_active; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

// A tmpfs of the given size mounted on a fresh folder while this lives (needs root). fill()
// leaves only the given number of bytes free, with one filler file.
class SmallDisk {
public:
    SmallDisk(const QString &mountPoint, const QByteArray &size) : m_path(mountPoint) {
        QDir().mkpath(m_path);
        const QByteArray options = "size=" + size;
        m_mounted = geteuid() == 0 &&
                    ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_path; }
    QString filler() const { return m_path + QStringLiteral("/filler"); }

    // Writes the filler until the disk is full, then gives back `left` bytes.
    bool fill(qint64 left) {
        const int fd = ::open(QFile::encodeName(filler()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const QByteArray block(4096, 'f');
        qint64 size = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), block.size());
            if (n <= 0) break;
            size += n;
        }
        const bool ok = size >= left && ::ftruncate(fd, size - left) == 0;
        ::close(fd);
        return ok;
    }
    void empty() { QFile::remove(filler()); }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace fixtures
