// The desktop's clipboard (never the mouse selection), with a change count raised on every
// replacement of its contents.
#pragma once

#include "platform/core/AutoPastePasteboard.h"
#include "platform/core/NotePasteboardWriting.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class ClipboardOwnership;
class QClipboard;
class QMimeData;

class SystemPasteboard final : public QObject, public AutoPastePasteboard, public NotePasteboardWriting {
    Q_OBJECT
public:
    // Without an ownership watch, copies in quick succession may be read twice (see stringForType).
    explicit SystemPasteboard(QClipboard *clipboard, QObject *parent = nullptr,
                              std::unique_ptr<ClipboardOwnership> ownership = {});
    ~SystemPasteboard() override;
    // The application's clipboard; needs a QGuiApplication.
    static SystemPasteboard &general();

    // Password managers mark their copies with this type, holding "secret".
    static QString secretHintType() { return QStringLiteral("x-kde-passwordManagerHint"); }
    static bool isMarkedSecret(const QMimeData &data);

    // AutoPastePasteboard
    qint64 changeCount() const override { return m_changeCount; }
    bool isAccessDenied() const override { return false; } // no such permission on this desktop
    // Two copies close together announce themselves one after the other, but a read always gets
    // the newest. When the clipboard changed hands before the read ended, the text is kept
    // aside: at the next notice, the same owner with the same text is that copy again and reads
    // as none. (Two such copies of equal text then count once.)
    // A secret-marked copy reads as holding no text: a note is a plain file, and a password must
    // not land in it in the clear.
    std::optional<QString> stringForType(PasteboardType type) const override;

    // NotePasteboardWriting
    void clearContents() override;
    bool writeString(const QString &text) override;

private:
    QClipboard *m_clipboard;
    std::unique_ptr<ClipboardOwnership> m_ownership;
    qint64 m_changeCount = 0;
    struct EarlyRead {
        quint32 owner;
        QString text;
    };
    mutable std::optional<EarlyRead> m_earlyRead;
};
