// ErrorPresenter on QMessageBox.
#include "platform/documents/ErrorPresenter.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace ErrorPresenter {

void present(const Error &error, QWidget *parent) {
    if (error.domain == FileErrors::domain && error.code == FileErrors::userCancelled) return;
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), error.localizedDescription,
                    QMessageBox::Ok, parent);
    box.setInformativeText(error.recoverySuggestion);
    box.exec();
}

} // namespace ErrorPresenter
