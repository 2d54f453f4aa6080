// The alert for a link the desktop could not open: a sheet on the window, or a modal alert when
// there is no window or it already shows a sheet.
#pragma once

#include "settings/AppLinkFailurePresenting.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

class AppLinkFailurePresenter final : public AppLinkFailurePresenting {
public:
    void presentFailure(AppLink link, QWidget *window) override;

    static QString message(AppLink link);
    static QString informativeText(AppLink link);
    // Whether a window-modal dialog is showing on window.
    static bool hasSheet(const QWidget *window);
    // The alert last shown (tests).
    QMessageBox *lastAlert() const { return m_lastAlert; }

private:
    QPointer<QMessageBox> m_lastAlert;
};
