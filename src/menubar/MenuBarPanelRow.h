// The rows of the tray's document panel and the values they are built from.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <variant>

class Document;

enum class MenuBarPanelMode { open = 0, recent = 1 };
// The numbers match the columns of MenuBarPanelRowView::columnButton: 0 is the title, 1 the Auto
// Paste switch and 2 the pin. Keep the two in step.
enum class MenuBarPanelAction { open = 0, autoPaste = 1, pin = 2 };

// An open note (by identity) or a recent file (by URL).
struct MenuBarPanelRowId {
    // The alternative held tells the kind of row. Documents compare by address and are not owned,
    // so a file that is both open and recent yields two unequal ids.
    std::variant<const Document *, QUrl> value;

    static MenuBarPanelRowId document(const Document *document) { return {document}; }
    static MenuBarPanelRowId recent(const QUrl &url) { return {url}; }
    bool isDocument() const { return std::holds_alternative<const Document *>(value); }
    const Document *documentId() const { return isDocument() ? std::get<const Document *>(value) : nullptr; }
    // Checking the kind first keeps std::get from throwing; a document row gives an empty URL.
    QUrl recentUrl() const { return isDocument() ? QUrl() : std::get<QUrl>(value); }
    friend bool operator==(const MenuBarPanelRowId &, const MenuBarPanelRowId &) = default;
};

struct MenuBarPanelRow {
    MenuBarPanelRowId id;
    QString title;
    QUrl url;
    bool isCurrent = false;
    bool isPinned = false;
    bool isAutoPasteActive = false;
    // Memberwise, so a changed title or switch state makes two rows unequal even when their ids
    // match.
    friend bool operator==(const MenuBarPanelRow &, const MenuBarPanelRow &) = default;
};

struct MenuBarOpenDocumentDescriptor {
    QString title;
    QUrl url;
    bool isCurrent = false;
};

struct MenuBarDocumentDescriptor {
    enum class Section { open, recent };
    Section section = Section::open;
    QString title;
    QUrl url;
    bool isCurrent = false;
};
