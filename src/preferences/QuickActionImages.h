// The pictures of the quick actions: template images at any size, and small tinted menu images.
#pragma once

#include "preferences/QuickActionIdentifier.h"
#include "platform/graphics/SymbolImage.h"

#include <QColor>
#include <QIcon>
#include <QImage>

class QAction;
class QObject;
class QPalette;

// Until the editor's palettes exist, menus are drawn for one of two appearances.
enum class MenuAppearance { light, dark };

class QuickActionImages {
public:
    // A template image of pointSize × pointSize points: the drawn icon when the action has one and
    // it renders, else the action's symbol for the state, else a null image. Regular weight at 12
    // and 14 points comes from the cache.
    static QImage image(QuickActionIdentifier action, bool active, qreal pointSize,
                        SymbolWeight weight = SymbolWeight::regular);

    // The normal icon at 15 × 15 points, filled with the label colour and, when active, with a
    // check badge of the accent colour in the lower right corner. Not a template.
    static QImage menuImage(QuickActionIdentifier action, bool active, MenuAppearance appearance);
    static QImage menuImage(QuickActionIdentifier action, bool active, const QColor &label, const QColor &accent);

    static QColor labelColor(MenuAppearance appearance);
    static QColor accentColor(MenuAppearance appearance);

    // The menu title: the menu image as the icon and the short title as the text ("Auto Paste"),
    // set on an existing item or on a new one. Qt lays icon and text out apart, so no spaces lead.
    static void applyMenuTitle(QAction *item, QuickActionIdentifier action, bool active, MenuAppearance appearance);
    static QAction *menuTitle(QuickActionIdentifier action, bool active, MenuAppearance appearance, QObject *parent);
    // The menu image as an icon.
    static QIcon menuIcon(QuickActionIdentifier action, bool active, MenuAppearance appearance);
};
