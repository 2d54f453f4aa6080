// Typed key-value settings persisted as one JSON object; the program's user-defaults store.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QTimer;

// Values are QVariants of exactly these kinds: bool, qlonglong, double, QString, QVariantList,
// QVariantMap (lists and maps holding the same kinds). Bool is never read as a number.
class UserDefaults final : public QObject {
    Q_OBJECT
public:
    // Persisted at filePath; an empty path keeps the values in memory only.
    explicit UserDefaults(QString filePath = {});
    ~UserDefaults() override;
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // The process-wide store at $XDG_CONFIG_HOME/Quillet/defaults.json.
    static UserDefaults &standard();
    static QString standardFilePath();

    // Invalid QVariant when absent.
    QVariant object(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;

    // Typed reads: nullopt when absent or of another kind.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<qlonglong> integerValue(const QString &key) const; // whole doubles too
    std::optional<double> doubleValue(const QString &key) const;     // any number, not bool
    std::optional<QString> stringValue(const QString &key) const;
    std::optional<QVariantList> arrayValue(const QString &key) const;
    std::optional<QVariantMap> dictionaryValue(const QString &key) const;
    // Absent or not a bool reads false.
    bool boolForKey(const QString &key) const { return boolValue(key).value_or(false); }

    // Values of other kinds are normalised (ints → qlonglong, QStringList → list); a value that
    // cannot be stored is ignored and returns false.
    bool setObject(const QString &key, const QVariant &value);
    void setBool(const QString &key, bool value) { setObject(key, QVariant(value)); }
    void setInteger(const QString &key, qlonglong value) { setObject(key, QVariant(value)); }
    void setDouble(const QString &key, double value) { setObject(key, QVariant(value)); }
    void setString(const QString &key, const QString &value) { setObject(key, QVariant(value)); }
    void removeObject(const QString &key);

    // Writes pending changes now; normally a write is coalesced to one per event-loop turn. False
    // when the file could not be written (a full disk, ...): the values stay in memory, the old
    // file stays as it was, and the write is tried again a little later.
    bool synchronize();
    QString filePath() const { return m_filePath; }
    // Where a corrupt file, or anything but a regular file of sensible size, was moved at load;
    // empty when none was.
    QString corruptFileBackup() const { return m_corruptBackup; }

    static std::optional<QVariant> normalized(const QVariant &value);

    // Larger files are not preferences; reading one could exhaust memory.
    static constexpr qint64 maxFileSize = 8 * 1024 * 1024;

private:
    void load();
    std::optional<QByteArray> readFile() const;
    void moveAside();
    void scheduleWrite();
    void scheduleRetry();

    QString m_filePath;
    QString m_corruptBackup;
    QVariantMap m_values;
    bool m_dirty = false;
    bool m_writeScheduled = false;
    QTimer *m_retryTimer = nullptr;
    int m_retryDelayMs = firstRetryDelayMs;
    static constexpr int firstRetryDelayMs = 1000;
    static constexpr int lastRetryDelayMs = 60 * 1000;
};
