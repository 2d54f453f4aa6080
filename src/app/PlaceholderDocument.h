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

    void makeWindowControllers() override;
    void showWindows() override;
    QList<QWidget *> windows() const override;

private:
    QPointer<QMainWindow> m_window;
};
