// AppLinkFailurePresenter with QMessageBox, never blocking in a nested event loop.
#include "settings/AppLinkFailurePresenter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

namespace {
// Builds a warning box for a link and shows it without waiting for an answer. presentFailure takes
// its texts from message and informativeText, then uses hasSheet to choose the form: a window free
// of sheets gets one, otherwise the box has no parent and is modal for the whole application. The
// box deletes itself when closed, which turns the guarded pointer kept for lastAlert null.
QString tr(const char *text) { return QCoreApplication::translate("AppLinkFailurePresenter", text); }
} // namespace

QString AppLinkFailurePresenter::message(AppLink link) {
    switch (link) {
    case AppLink::website: return tr("Couldn’t open the website.");
    case AppLink::privacyPolicy: return tr("Couldn’t open the privacy policy.");
    case AppLink::feedback: return tr("Couldn’t open the feedback link.");
    }
    // A value without a case above gives an empty text.
    return {};
}

QString AppLinkFailurePresenter::informativeText(AppLink link) {
    if (link == AppLink::feedback) return tr("Open your email app and write to %1.").arg(AppLinks::supportEmail());
    return tr("You can visit %1 in your browser.").arg(AppLinks::url(link).toString());
}

bool AppLinkFailurePresenter::hasSheet(const QWidget *window) {
    if (!window) return false;
    const QList<QDialog *> dialogs = window->findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
    return std::any_of(dialogs.begin(), dialogs.end(), [](const QDialog *dialog) {
        // Both tests count: a hidden dialog can remain a child of the window, and a modeless one
        // doesn't occupy it.
        return dialog->isVisible() && dialog->windowModality() == Qt::WindowModal;
    });
}

void AppLinkFailurePresenter::presentFailure(AppLink link, QWidget *window) {
    // A second failure while the first sheet is still open finds that sheet here and gets a box of
    // its own.
    const bool asSheet = window && !hasSheet(window);
    auto *alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), message(link),
                                  QMessageBox::Ok, asSheet ? window : nullptr);
    alert->setInformativeText(informativeText(link));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Modal without a nested event loop: the caller (a menu or a button) returns at once.
    if (asSheet) {
        alert->open();
    } else {
        alert->setWindowModality(Qt::ApplicationModal);
        alert->show();
    }
    m_lastAlert = alert;
}
