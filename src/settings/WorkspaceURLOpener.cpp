// WorkspaceURLOpener over QDesktopServices.
#include "settings/WorkspaceURLOpener.h"

#include <QDesktopServices>

// Returns Qt's result unchanged, so callers can react to false.
bool WorkspaceURLOpener::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }
