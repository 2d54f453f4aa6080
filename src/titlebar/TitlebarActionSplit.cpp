// TitlebarActionSplit: as many buttons as fit beside the ellipsis; all of them when all fit.
#include "titlebar/TitlebarActionSplit.h"

// Splits the actions, in order, into a leading run shown as buttons and a rest for the menu.
TitlebarActionSplit TitlebarActionSplit::forWidth(const QList<QuickActionIdentifier> &actions, int windowWidth,
                                                  int zoomButtonRightEdge) {
    if (actions.isEmpty()) return {};
    const int reserved = zoomButtonRightEdge >= 0 ? zoomButtonRightEdge : noZoomButtonEdge;
    const int available = std::max(0, windowWidth - reserved - titleGap - titleReserve);
    const int n = static_cast<int>(actions.size());
    if (available >= accessoryWidth(n)) return {actions, {}};
    int k = 0;
    // Tries i buttons plus the ellipsis. With five actions, width 300 and no zoom button, 112 is
    // available: four cells need 122, three need 94, so k is 2.
    for (int i = n - 1; i >= 0; --i)
        if (accessoryWidth(i + 1) <= available) {
            k = i;
            break;
        }
    return {actions.mid(0, k), actions.mid(k)};
}
