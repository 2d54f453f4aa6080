// Clipboard ownership on X11: the owner named by the newest selection notice against the one the
// server reports now.
#pragma once

#include "platform/core/ClipboardOwnership.h"

#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <memory>
#include <optional>

struct xcb_connection_t;

class X11ClipboardOwnership final : public ClipboardOwnership, public QAbstractNativeEventFilter {
public:
    // None when the application does not run on X11 or the server lacks selection notices.
    static std::unique_ptr<X11ClipboardOwnership> create();
    ~X11ClipboardOwnership() override;

    std::optional<quint32> notifiedOwner() const override { return m_notifiedOwner; }
    std::optional<quint32> currentOwner() const override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    X11ClipboardOwnership(xcb_connection_t *connection, quint32 clipboardAtom, quint8 firstXFixesEvent);

    xcb_connection_t *m_connection;
    quint32 m_clipboardAtom;
    quint8 m_firstXFixesEvent;
    std::optional<quint32> m_notifiedOwner; // none until the first notice
};
