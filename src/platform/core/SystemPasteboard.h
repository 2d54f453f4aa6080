// The desktop's clipboard (never the mouse selection), with a change count raised on every
// replacement of its contents.
#pragma once

#include "platform/core/AutoPastePasteboard.h"
#include "platform/core/NotePasteboardWriting.h"

#include <QObject>

class QClipboard;
class QMimeData;

class SystemPasteboard final : public QObject, public AutoPastePasteboard, public NotePasteboardWriting {
    Q_OBJECT
public:
    explicit SystemPasteboard(QClipboard *clipboard, QObject *parent = nullptr);
    // The application's clipboard; needs a QGuiApplication.
    static SystemPasteboard &general();

    // Password managers mark their copies with this type, holding "secret".
    static QString secretHintType() { return QStringLiteral("x-kde-passwordManagerHint"); }
    static bool isMarkedSecret(const QMimeData &data);

    // AutoPastePasteboard
    qint64 changeCount() const override { return m_changeCount; }
    bool isAccessDenied() const override { return false; } // no such permission on this desktop
    // A secret-marked copy reads as holding no text: a note is a plain file, and a password must
    // not land in it in the clear.
    std::optional<QString> stringForType(PasteboardType type) const override;

    // NotePasteboardWriting
    void clearContents() override;
    bool writeString(const QString &text) override;

private:
    QClipboard *m_clipboard;
    qint64 m_changeCount = 0;
};
