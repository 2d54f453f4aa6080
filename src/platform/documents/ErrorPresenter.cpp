// ErrorPresenter on QMessageBox.
#include "platform/documents/ErrorPresenter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

namespace {

// Shows Errors in modal warning boxes and drops user cancellations before anything appears.
// presentAll filters its batch first, hands a lone remaining error to present, and otherwise
// gathers the rest into one box with a count, a short list and the full list as details. Both
// block in exec() until the box is dismissed.
bool isCancellation(const Error &error) {
    return error.domain == FileErrors::domain && error.code == FileErrors::userCancelled;
}

// Shown in the alert itself; the rest is behind "Show Details…".
constexpr int listedInText = 10;

} // namespace

namespace ErrorPresenter {

void present(const Error &error, QWidget *parent) {
    if (isCancellation(error)) return;
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), error.localizedDescription,
                    QMessageBox::Ok, parent);
    box.setInformativeText(error.recoverySuggestion);
    box.exec();
}

QString summary(int count) {
    // count picks the plural form in a loaded translation; without one, the source text appears
    // with its "(s)".
    return QCoreApplication::translate("ErrorPresenter", "%n file(s) could not be opened", nullptr, count);
}

void presentAll(const QList<Error> &errors, QWidget *parent) {
    QList<Error> shown;
    for (const Error &error : errors)
        if (!isCancellation(error)) shown.append(error);
    // Counted after filtering: two errors of which one is a cancellation give the plain box, and
    // an all-cancelled batch shows nothing.
    if (shown.size() <= 1) {
        if (!shown.isEmpty()) present(shown.first(), parent);
        return;
    }
    QStringList lines;
    for (const Error &error : std::as_const(shown))
        lines.append(error.recoverySuggestion.isEmpty()
                         ? error.localizedDescription
                         : error.localizedDescription + QLatin1Char(' ') + error.recoverySuggestion);
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                    summary(static_cast<int>(shown.size())), QMessageBox::Ok, parent);
    QStringList first = lines.mid(0, listedInText);
    // Twelve errors list ten lines and add "and 2 more"; exactly ten add nothing.
    if (lines.size() > listedInText)
        first.append(QCoreApplication::translate("ErrorPresenter", "and %n more", nullptr,
                                                 static_cast<int>(lines.size() - listedInText)));
    box.setInformativeText(first.join(QLatin1Char('\n')));
    box.setDetailedText(lines.join(QLatin1Char('\n')));
    box.exec();
}

} // namespace ErrorPresenter
