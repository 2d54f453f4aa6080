// Path data and document text of the drawn quick-action icons.
#include "preferences/QuickActionIconDocument.h"

#include <QStringList>

namespace {

// Builds small SVG documents as text: document() asks body() for the elements of an action and
// wraps them in a 24 by 24 root and a group with a white, round-ended stroke of width 2. Elements
// inherit that stroke and the root's fill of "none", so a path is a bare outline unless
// pathElement() is given a fill. Only pin and autoPaste look different when active. hasDrawnIcon()
// and body() each list the actions without a drawing, and the two lists must agree.
const QString white = QStringLiteral("#FFFFFF");

// Rounded rectangle in front, an open L (the sheet behind) along its top right.
const QString copyPath = QStringLiteral(
    "M6.2 6.5H14.3C16.07 6.5 17.5 7.93 17.5 9.7V17.8C17.5 19.57 16.07 21 14.3 21H6.2C4.43 21 3 19.57 3 17.8V9.7"
    "C3 7.93 4.43 6.5 6.2 6.5ZM7.5 3H17C19.2 3 21 4.8 21 7V16.5");

const QString pinNeedlePath = QStringLiteral("M12 15V22");
// Cap from 6.5 to 17.5, neck from 8 to 16 down to 9.4, flaring to a base from 5.1 to 18.9 at 15.
const QString pinHeadPath = QStringLiteral(
    "M7.5 2H16.5C17.05 2 17.5 2.45 17.5 3C17.5 3.55 17.05 4 16.5 4H16V9.4C17.8 10.3 18.9 12.1 18.9 14V15H5.1V14"
    "C5.1 12.1 6.2 10.3 8 9.4V4H7.5C6.95 4 6.5 3.55 6.5 3C6.5 2.45 6.95 2 7.5 2Z");

// An axle of radius 3 inside a gear of six lobes reaching radius 10, valleys at 7.5.
const QString optionsPath = QStringLiteral(
    "M15 12A3 3 0 1 1 9 12A3 3 0 1 1 15 12Z"
    "M9.31 5L10.09 2.18A10 10 0 0 1 13.91 2.18L14.69 5A7.5 7.5 0 0 1 16.72 6.17L19.55 5.44A10 10 0 0 1 21.46 8.74"
    "L19.41 10.83A7.5 7.5 0 0 1 19.41 13.17L21.46 15.26A10 10 0 0 1 19.55 18.56L16.72 17.83A7.5 7.5 0 0 1 14.69 19"
    "L13.91 21.82A10 10 0 0 1 10.09 21.82L9.31 19A7.5 7.5 0 0 1 7.28 17.83L4.45 18.56A10 10 0 0 1 2.54 15.26"
    "L4.59 13.17A7.5 7.5 0 0 1 4.59 10.83L2.54 8.74A10 10 0 0 1 4.45 5.44L7.28 6.17A7.5 7.5 0 0 1 9.31 5Z");

const QString removeEmptyLinesPath = QStringLiteral("M6 6L18 18M18 6L6 18");

const QString boardPath =
    QStringLiteral("M6 3H4C2.9 3 2 3.9 2 5V18C2 19.1 2.9 20 4 20H14C15.1 20 16 19.1 16 18V5C16 3.9 15.1 3 14 3H12");
const QString clipPath =
    QStringLiteral("M7 1H11C11.55 1 12 1.45 12 2V4C12 4.55 11.55 5 11 5H7C6.45 5 6 4.55 6 4V2C6 1.45 6.45 1 7 1Z");
// The arc of radius 5.2 runs the long way round a centre near 16.4, 16.6, which is also the centre
// of the mask circle in autoPasteBody(). Its stroke reaches about 6.2 outwards, so the circle of
// 7.2 leaves a gap of about 1 between arrow and board; move or resize both together.
const QString arrowPath = QStringLiteral("M20.5 13.3A5.2 5.2 0 1 0 21.4 18M20.5 9.9V13.3H17.1");

QString pathElement(const QString &d, const QString &fill = {}) {
    // The path data goes in unescaped, so it must not contain quotes or markup characters.
    QString element = QStringLiteral("<path d=\"") + d + QLatin1Char('"');
    if (!fill.isEmpty()) element += QStringLiteral(" fill=\"") + fill + QLatin1Char('"');
    return element + QStringLiteral("/>");
}

// The inactive board is open at the top between x 6 and 12, where the clip sits. The active one
// adds Z to join those ends, so the stroke runs all the way round the white fill.
QString autoPasteBody(bool active) {
    // In the mask, white keeps and black removes, so the circle cuts a hole into board and clip;
    // the arrow is drawn after the masked group and stays whole. The mask sits inside the stroked
    // group of document(), so without stroke="none" its shapes would inherit a white stroke, and
    // the circle's would narrow the hole to radius 6.2.
    const QStringList lines{
        QStringLiteral("  <defs><mask id=\"captureArrow\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"24\" "
                       "height=\"24\">"),
        QStringLiteral("    <rect width=\"24\" height=\"24\" fill=\"#FFFFFF\" stroke=\"none\"/>"),
        QStringLiteral("    <circle cx=\"16.4\" cy=\"16.6\" r=\"7.2\" fill=\"#000000\" stroke=\"none\"/>"),
        QStringLiteral("  </mask></defs>"),
        QStringLiteral("  <g mask=\"url(#captureArrow)\">"),
        QStringLiteral("    ") +
            pathElement(active ? boardPath + QLatin1Char('Z') : boardPath, active ? white : QStringLiteral("none")),
        QStringLiteral("    ") + pathElement(clipPath),
        QStringLiteral("  </g>"),
        QStringLiteral("  ") + pathElement(arrowPath),
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace

bool QuickActionIconDocument::hasDrawnIcon(QuickActionIdentifier action) {
    switch (action) {
    case QuickActionIdentifier::copy:
    case QuickActionIdentifier::autoPaste:
    case QuickActionIdentifier::pin:
    case QuickActionIdentifier::removeEmptyLines:
    case QuickActionIdentifier::options: return true;
    case QuickActionIdentifier::removeDuplicateLines:
    case QuickActionIdentifier::newTab:
    case QuickActionIdentifier::newDocument: return false;
    }
    return false;
}

std::optional<QString> QuickActionIconDocument::body(QuickActionIdentifier action, bool active) {
    switch (action) {
    case QuickActionIdentifier::copy: return pathElement(copyPath);
    case QuickActionIdentifier::autoPaste: return autoPasteBody(active);
    case QuickActionIdentifier::pin:
        // Both strings begin with an absolute M, so joined they form one path with two separate
        // parts. The active form needs two elements to give the fill to the head alone.
        if (!active) return pathElement(pinNeedlePath + pinHeadPath);
        return QStringLiteral("  ") + pathElement(pinNeedlePath) + QStringLiteral("\n  ") +
               pathElement(pinHeadPath, white);
    case QuickActionIdentifier::removeEmptyLines: return pathElement(removeEmptyLinesPath);
    case QuickActionIdentifier::options: return pathElement(optionsPath);
    case QuickActionIdentifier::removeDuplicateLines:
    case QuickActionIdentifier::newTab:
    case QuickActionIdentifier::newDocument: break;
    }
    return std::nullopt;
}

std::optional<QByteArray> QuickActionIconDocument::document(QuickActionIdentifier action, bool active) {
    const std::optional<QString> content = body(action, active);
    // An action without a drawing yields nullopt instead of an empty picture, so the caller can
    // tell the two apart.
    if (!content) return std::nullopt;
    const QString text =
        QStringLiteral(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
            "fill=\"none\">\n"
            "<g stroke=\"#FFFFFF\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n") +
        *content + QStringLiteral("\n</g>\n</svg>");
    return text.toUtf8();
}
