// A provisional document showing only the note's name, until note documents exist. It keeps the
// file's bytes unchanged, so saving it never alters a file.
#pragma once

#include "platform/documents/Document.h"

#include <QPointer>

class PlaceholderWindow;

class PlaceholderDocument final : public Document {
    Q_OBJECT
public:
    PlaceholderDocument() = default;
    ~PlaceholderDocument() override;

    bool readFromData(const QByteArray &data, const QString &, Error *) override;
    std::optional<QByteArray> dataOfType(const QString &, Error *) const override { return m_data; }
    void makeWindowControllers() override;
    void showWindows() override;
    QList<QWidget *> windows() const override;
    // Nothing typed: an empty untitled placeholder closes without a question.
    void prepareToClose() override;

private:
    QByteArray m_data;
    QPointer<PlaceholderWindow> m_window;
};
