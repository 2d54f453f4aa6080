// The recent documents list, most recent first, kept in the user defaults.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class UserDefaults;

class RecentDocuments {
public:
    static constexpr int defaultMaximum = 10;
    static QString defaultsKey() { return QStringLiteral("Quillet.RecentDocuments"); }

    explicit RecentDocuments(UserDefaults &defaults, int maximum = defaultMaximum);

    // File URLs, most recent first, at most maximum(); entries that are not file URLs are skipped.
    QList<QUrl> urls() const;
    // Moves (or adds) url to the front; the oldest entries beyond the maximum fall off.
    void note(const QUrl &url);
    // Drops url from the list; nothing when it is not there.
    void remove(const QUrl &url);
    void clear();
    int maximum() const { return m_maximum; }

private:
    void store(const QList<QUrl> &urls);

    UserDefaults &m_defaults;
    int m_maximum;
};
