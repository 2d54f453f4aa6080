// Our own symbol set (resources/symbols) as template images, and the tinting of template images.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Weights scale the stroke width of a symbol, as a font weight thickens its strokes.
enum class SymbolWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

class SymbolImage {
public:
    // ":/symbols/<name>.svg"
    static QString resourcePath(const QString &name);
    static bool exists(const QString &name);

    // The symbol drawn at pointSize × pointSize and the application's device pixel ratio, marked
    // as a template; accessibilityDescription is kept as the image's "Description" text. A null
    // image when the symbol is missing.
    static QImage image(const QString &name, qreal pointSize, SymbolWeight weight = SymbolWeight::regular,
                        const QString &accessibilityDescription = {});

    // The ratio the images are drawn at: the largest of the screens.
    static qreal devicePixelRatio();

    // Template images keep only their shape (alpha); the colour comes from whoever paints them.
    static void setTemplate(QImage &image, bool isTemplate);
    static bool isTemplate(const QImage &image);
    // The image's shape filled with `color` (same size and ratio); the result is no template.
    static QImage tinted(const QImage &image, const QColor &color);
};
