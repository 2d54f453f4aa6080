// The rules that turn open notes and recent files into the panel's titles and rows.
#pragma once

#include "menubar/MenuBarPanelRow.h"

#include <QList>

class MenuBarRows {
public:
    // Titles that tell every entry apart: numbered untitled notes, the parent folder after a title
    // shared by several files, and a number when even that is not enough. Same order as given.
    static QStringList uniqueTitles(const QList<MenuBarOpenDocumentDescriptor> &descriptors);

    // The recent entries, at most `limit` in all with the open ones first: recent files that are
    // open already or listed twice are skipped; names shared by several files get their folder.
    // Only the recent section is returned.
    static QList<MenuBarDocumentDescriptor> recentEntries(const QList<MenuBarOpenDocumentDescriptor> &open,
                                                          const QList<QUrl> &recentUrls);

    // The order of the open rows while the panel stays open: known documents keep their place,
    // closed ones leave, new ones go at the end in the given order.
    static QList<const Document *> stableOrder(const QList<const Document *> &previous,
                                               const QList<const Document *> &current);

    static constexpr int recentLimit = 8;

    static QString untitledTitle();
    static QString untitledTitle(qlonglong number);
};
