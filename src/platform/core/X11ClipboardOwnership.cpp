// Reads selection notices as Qt handles them and asks the server for the current owner.
#include "platform/core/X11ClipboardOwnership.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

std::unique_ptr<X11ClipboardOwnership> X11ClipboardOwnership::create() {
    // Null without an application object or on another platform such as Wayland; create() then
    // returns none.
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    // Qt has set up XFixes on this connection to hear about clipboard changes; its events come
    // through the native event filters like any other.
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    // This reply belongs to xcb's cache and must not be freed, unlike the atom reply below.
    if (!xfixes || !xfixes->present) return nullptr;
    const char name[] = "CLIPBOARD";
    // The length excludes the terminating zero, giving 9. The 0 argument creates the atom if the
    // server does not have it yet.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom) return nullptr;
    const quint32 clipboardAtom = atom->atom;
    std::free(atom);
    std::unique_ptr<X11ClipboardOwnership> ownership(
        new X11ClipboardOwnership(connection, clipboardAtom, xfixes->first_event));
    // The application does not take ownership of the filter, so the destructor has to remove it.
    QCoreApplication::instance()->installNativeEventFilter(ownership.get());
    return ownership;
}

X11ClipboardOwnership::X11ClipboardOwnership(xcb_connection_t *connection, quint32 clipboardAtom,
                                             quint8 firstXFixesEvent)
    : m_connection(connection), m_clipboardAtom(clipboardAtom), m_firstXFixesEvent(firstXFixesEvent) {}

X11ClipboardOwnership::~X11ClipboardOwnership() {
    // The application object may already be gone when this is destroyed.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11ClipboardOwnership::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The mask drops the bit that marks events sent by another client. Extension event codes are
    // assigned by the server, hence the offset from the first XFixes code.
    if ((event->response_type & 0x7f) != m_firstXFixesEvent + XCB_XFIXES_SELECTION_NOTIFY) return false;
    const auto *notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    // Notices for other selections, such as PRIMARY, are ignored. An owner of 0 is recorded as
    // well and means that nobody owns the clipboard.
    if (notice->selection == m_clipboardAtom) m_notifiedOwner = notice->owner;
    return false; // Qt still handles it
}

// Waits for a round trip to the server. Nullopt means the query failed, whereas 0 is a valid
// answer: no owner.
std::optional<quint32> X11ClipboardOwnership::currentOwner() const {
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboardAtom), nullptr);
    if (!reply) return std::nullopt;
    const quint32 owner = reply->owner;
    std::free(reply);
    return owner;
}
