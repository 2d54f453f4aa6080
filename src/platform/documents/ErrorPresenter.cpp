// ErrorPresenter on QMessageBox.
#include "platform/documents/ErrorPresenter.h"

#include <QMessageBox>

namespace ErrorPresenter {

void present(const Error &error, QWidget *parent) {
    if (error.domain == FileErrors::domain && error.code == FileErrors::userCancelled) return;
    QMessageBox box(QMessageBox::Warning, QString(), error.localizedDescription, QMessageBox::Ok, parent);
    box.setInformativeText(error.recoverySuggestion);
    box.exec();
}

} // namespace ErrorPresenter
