// A provisional document window showing only the note's name, until note documents exist.
#pragma once

#include "platform/documents/Document.h"

#include <QPointer>

class QMainWindow;

class PlaceholderDocument final : public Document {
    Q_OBJECT
public:
    PlaceholderDocument() = default;
    ~PlaceholderDocument() override;

    bool readFromData(const QByteArray &, const QString &, Error *) override { return true; }
    std::optional<QByteArray> dataOfType(const QString &, Error *) const override { return QByteArray(); }
    void makeWindowControllers() override;
    void showWindows() override;
    QList<QWidget *> windows() const override;

private:
    QPointer<QMainWindow> m_window;
};
