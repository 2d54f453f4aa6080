// Telling the person that a link could not be opened.
#pragma once

#include "settings/AppLink.h"

class QWidget;

class AppLinkFailurePresenting {
public:
    virtual ~AppLinkFailurePresenting() = default;
    virtual void presentFailure(AppLink link, QWidget *window) = 0;
};
