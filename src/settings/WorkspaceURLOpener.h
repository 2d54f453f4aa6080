// ExternalURLOpening through the desktop's URL handlers (xdg-open and the portal, via Qt).
#pragma once

#include "settings/ExternalURLOpening.h"

class WorkspaceURLOpener final : public ExternalURLOpening {
public:
    bool openUrl(const QUrl &url) override;
};
