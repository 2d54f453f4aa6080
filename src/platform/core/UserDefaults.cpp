// JSON persistence and typed access for UserDefaults.
#include "platform/core/UserDefaults.h"

#include "platform/core/DurableFile.h"
#include "platform/core/UserFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// JSON numbers arrive as qlonglong when integral in the text, else double.
QVariant fromJson(const QJsonValue &value) {
    // Lists and objects are converted by recursion, so nested values follow the same rules as
    // top-level ones.
    switch (value.type()) {
    case QJsonValue::Bool: return QVariant(value.toBool());
    case QJsonValue::Double: {
        const QVariant v = value.toVariant();
        // The kind depends on how the number is written: 3 becomes a qlonglong, 2.5 a double.
        if (v.typeId() == QMetaType::LongLong) return v;
        return QVariant(value.toDouble());
    }
    case QJsonValue::String: return QVariant(value.toString());
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &item : value.toArray()) list.append(fromJson(item));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    // JSON null gives an invalid QVariant, which load() skips at the top level but which stays as
    // an item inside a list or map.
    default: return {};
    }
}

// Inverse of fromJson(). It matches exact type ids, so it relies on normalized() having reduced
// stored values to the six kinds; a plain int would fall through to null.
QJsonValue toJson(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return QJsonValue(value.toBool());
    case QMetaType::LongLong: return QJsonValue(value.toLongLong());
    case QMetaType::Double: return QJsonValue(value.toDouble());
    case QMetaType::QString: return QJsonValue(value.toString());
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &item : value.toList()) array.append(toJson(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) object.insert(it.key(), toJson(it.value()));
        return object;
    }
    // Reached by nulls that were nested in a loaded list or map, which are thus written back as
    // null.
    default: return QJsonValue(QJsonValue::Null);
    }
}

} // namespace

// An empty path skips loading, and synchronize() then has nothing to write. The aboutToQuit
// connection is made only if an application object already exists at this point.
UserDefaults::UserDefaults(QString filePath) : m_filePath(std::move(filePath)) {
    if (!m_filePath.isEmpty()) load();
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { synchronize(); });
}

UserDefaults::~UserDefaults() { synchronize(); }

QString UserDefaults::standardFilePath() { return UserFolders::configuration() + QStringLiteral("/defaults.json"); }

UserDefaults &UserDefaults::standard() {
    // Since the instance is never deleted, its destructor does not run; changes still pending at
    // exit are written by the aboutToQuit connection.
    static UserDefaults *instance = new UserDefaults(standardFilePath()); // lives until exit
    return *instance;
}

std::optional<QByteArray> UserDefaults::readFile() const {
    // Opened without blocking and checked on the open file: a pipe would hang the launch, a
    // device such as /dev/zero never ends.
    QFile file;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(m_filePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // A regular file of exactly maxFileSize still passes. Until open() succeeds the descriptor
    // belongs to this function, so the failure branch closes it; afterwards AutoCloseHandle leaves
    // that to the QFile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxFileSize ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
#else
    file.setFileName(m_filePath);
    if (!QFileInfo(m_filePath).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
#endif
    // Asking for one byte beyond the limit tells a file that is exactly full from one that is too
    // large, even if it grew after the size check. In the branch without fstat() this is the only
    // size limit.
    QByteArray bytes = file.read(maxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxFileSize) return std::nullopt;
    return bytes;
}

void UserDefaults::load() {
    const QFileInfo info(m_filePath);
    // A missing file is the normal first start: the store stays empty and no backup is made.
    // exists() follows links, so a dangling link counts as missing too.
    if (!info.exists()) return;
    const std::optional<QByteArray> bytes = readFile();
    QJsonParseError error{};
    const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes, &error) : QJsonDocument();
    // Valid JSON is not enough: a top-level array such as [1] also goes to moveAside(), as does an
    // empty file, which fails to parse.
    if (bytes && error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QVariant value = fromJson(it.value());
            // Inserted directly, not through setObject(), so loading neither marks the store dirty
            // nor schedules a write.
            if (value.isValid()) m_values.insert(it.key(), value);
        }
        return;
    }
    moveAside();
}

void UserDefaults::moveAside() {
    // Kept for the user to inspect; the store starts empty. A link is moved, not what it names,
    // and never by copying (QFile::rename would copy a device's endless contents).
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    m_corruptBackup = m_filePath + QStringLiteral(".corrupt-") + stamp;
    // The path is cleared when the move fails, so corruptFileBackup() names only a file that was
    // really moved.
    if (!QDir().rename(m_filePath, m_corruptBackup)) m_corruptBackup.clear();
}

QVariant UserDefaults::object(const QString &key) const { return m_values.value(key); }
bool UserDefaults::contains(const QString &key) const { return m_values.contains(key); }
QStringList UserDefaults::keys() const { return m_values.keys(); }

// An absent key yields an invalid QVariant whose type id matches no kind, so this and the other
// typed reads need no separate contains() check.
std::optional<bool> UserDefaults::boolValue(const QString &key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::Bool) return std::nullopt;
    return v.toBool();
}

std::optional<qlonglong> UserDefaults::integerValue(const QString &key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // 5.0 reads as 5, while 5.5 and 1e19 give nullopt. The bound lies just under the qlonglong
        // limit of about 9.223e18, beyond which the cast would be undefined.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) return static_cast<qlonglong>(d);
    }
    return std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString &key) const {
    const QVariant v = object(key);
    // Whole numbers must be accepted: 3.0 is written to the file as 3 and comes back as a
    // qlonglong after the next load.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) return v.toDouble();
    return std::nullopt;
}

std::optional<QString> UserDefaults::stringValue(const QString &key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

std::optional<QVariantList> UserDefaults::arrayValue(const QString &key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantList) return std::nullopt;
    return v.toList();
}

std::optional<QVariantMap> UserDefaults::dictionaryValue(const QString &key) const {
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return v.toMap();
}

// Reduces a value to the stored kinds, which the typed reads and toJson() recognise by exact type
// id. Containers are rebuilt item by item, and nullopt means the value cannot be stored.
std::optional<QVariant> UserDefaults::normalized(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong: return QVariant(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        // Values up to 9223372036854775807 stay exact integers; larger ones become the nearest
        // double, since qlonglong cannot hold them.
        if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max()))
            return QVariant(value.toDouble());
        return QVariant(value.toLongLong());
    }
    case QMetaType::Float:
    case QMetaType::Double: return QVariant(value.toDouble());
    case QMetaType::QString: return QVariant(value.toString());
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &s : value.toStringList()) list.append(s);
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &item : value.toList()) {
            auto n = normalized(item);
            // One unsupported item rejects the whole list rather than being dropped, which would
            // shift the items after it. An invalid item counts as unsupported.
            if (!n) return std::nullopt;
            list.append(*n);
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            auto n = normalized(it.value());
            if (!n) return std::nullopt;
            map.insert(it.key(), *n);
        }
        return map;
    }
    default: return std::nullopt;
    }
}

bool UserDefaults::setObject(const QString &key, const QVariant &value) {
    // An invalid value means removal and counts as success, even when the key was absent.
    if (!value.isValid()) {
        removeObject(key);
        return true;
    }
    auto n = normalized(value);
    if (!n) return false;
    auto it = m_values.find(key);
    // Setting an equal value causes no write. The types are compared as well because QVariant
    // finds qlonglong 1 equal to double 1.0, and that change of kind must be stored.
    if (it != m_values.end() && it->typeId() == n->typeId() && *it == *n) return true;
    m_values.insert(key, *n);
    scheduleWrite();
    return true;
}

void UserDefaults::removeObject(const QString &key) {
    if (m_values.remove(key) > 0) scheduleWrite();
}

void UserDefaults::scheduleWrite() {
    // Set before the early returns, so a change made without an application object is still known
    // to synchronize() later.
    m_dirty = true;
    if (m_filePath.isEmpty() || m_writeScheduled) return;
    if (!QCoreApplication::instance()) return; // written at synchronize() or destruction
    m_writeScheduled = true;
    // The zero timer fires once control returns to the event loop, so ten setObject() calls in a
    // row cause one write. With this as context, it is dropped if the store is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_writeScheduled = false;
        synchronize();
    });
}

bool UserDefaults::synchronize() {
    if (!m_dirty || m_filePath.isEmpty()) return true;
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QJsonObject object;
    for (auto it = m_values.begin(); it != m_values.end(); ++it) object.insert(it.key(), toJson(it.value()));
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // Replacing the resolved target keeps a settings file that is a symbolic link as a link. On
    // failure m_dirty stays true, so the retry, a later change or quitting writes the values
    // again.
    if (!DurableFile::replace(DurableFile::resolvedTarget(m_filePath), bytes, nullptr)) {
        scheduleRetry();
        return false;
    }
    m_dirty = false;
    // Success ends the back-off: the next failure starts again at one second, and a retry still
    // waiting is cancelled.
    m_retryDelayMs = firstRetryDelayMs;
    if (m_retryTimer) m_retryTimer->stop();
    return true;
}

void UserDefaults::scheduleRetry() {
    if (!QCoreApplication::instance()) return;
    if (!m_retryTimer) {
        m_retryTimer = new QTimer(this);
        m_retryTimer->setSingleShot(true);
        connect(m_retryTimer, &QTimer::timeout, this, [this] { synchronize(); });
    }
    // A failure while a retry is pending, say from an explicit synchronize(), neither postpones
    // that retry nor lengthens the delay.
    if (m_retryTimer->isActive()) return;
    m_retryTimer->start(m_retryDelayMs);
    // Doubled after use, so repeated failures wait 1, 2, 4, 8, 16 and 32 seconds, then 60, where
    // the cap replaces 64.
    m_retryDelayMs = std::min(m_retryDelayMs * 2, lastRetryDelayMs);
}
