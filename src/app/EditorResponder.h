// The note's text view as a link of the responder chain: undo, the clipboard, select all and find.
#pragma once

#include "platform/windows/Responder.h"

#include <QObject>
#include <QPointer>

class TextView;

class EditorResponder final : public QObject, public Responder {
    Q_OBJECT
public:
    // Lives as the text view's child and registers itself for it.
    explicit EditorResponder(TextView *textView);

    bool respondsToCommand(const QString &command) const override;
    bool validateCommand(const QString &command, QAction *item) override;
    void performCommand(const QString &command, QAction *sender) override;

private:
    QPointer<TextView> m_textView;
};
