// SystemPasteboard over QClipboard in its Clipboard mode.
#include "platform/core/SystemPasteboard.h"

#include "platform/core/X11ClipboardOwnership.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>

SystemPasteboard::SystemPasteboard(QClipboard *clipboard, QObject *parent, std::unique_ptr<ClipboardOwnership> ownership)
    : QObject(parent), m_clipboard(clipboard), m_ownership(std::move(ownership)) {
    // dataChanged is the Clipboard mode's signal only; selecting text with the mouse does not count.
    connect(m_clipboard, &QClipboard::dataChanged, this, [this] { ++m_changeCount; });
}

SystemPasteboard::~SystemPasteboard() = default;

SystemPasteboard &SystemPasteboard::general() {
    static SystemPasteboard *pasteboard =
        new SystemPasteboard(QGuiApplication::clipboard(), qApp, X11ClipboardOwnership::create());
    return *pasteboard;
}

bool SystemPasteboard::isMarkedSecret(const QMimeData &data) {
    return data.data(secretHintType()).trimmed() == "secret";
}

std::optional<QString> SystemPasteboard::stringForType(PasteboardType type) const {
    if (type != PasteboardType::plainText) return std::nullopt;
    // Reading waits for the owner, up to Qt's time-out when it hangs; callers read only after the
    // count moved.
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!data || isMarkedSecret(*data) || !data->hasText()) return std::nullopt;
    QString text = data->text();
    const std::optional<EarlyRead> early = std::exchange(m_earlyRead, std::nullopt);
    // Our own copies are read from memory, with nothing in between.
    if (!m_ownership || m_clipboard->ownsClipboard()) return text;
    const std::optional<quint32> notified = m_ownership->notifiedOwner();
    if (early && notified == early->owner && early->text == text) return std::nullopt;
    const std::optional<quint32> current = m_ownership->currentOwner();
    if (notified && current && *current != *notified) m_earlyRead = EarlyRead{*current, text};
    return text;
}

void SystemPasteboard::clearContents() { m_clipboard->clear(QClipboard::Clipboard); }

bool SystemPasteboard::writeString(const QString &text) {
    m_clipboard->setText(text, QClipboard::Clipboard);
    // On X11 the write makes us the owner at once; a clipboard that did not take it reads back
    // something else.
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    return data && data->text() == text;
}
