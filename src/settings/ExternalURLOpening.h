// Opening an address in the program the desktop chooses for it.
#pragma once

#include <QUrl>

class ExternalURLOpening {
public:
    virtual ~ExternalURLOpening() = default;
    // Whether the desktop accepted it.
    virtual bool openUrl(const QUrl &url) = 0;
};
