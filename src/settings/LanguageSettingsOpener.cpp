// Opens the desktop's region and language settings, where the program's language is chosen.
#include "settings/LanguageSettingsOpener.h"

#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

// Finds an installed settings program, starts it on its language page, and can show a warning with
// manual steps. open gets its program and arguments from command, which prefers GNOME's settings
// when both desktops' programs are installed. Both take optional functions that stand in for the
// search and the launch. open only returns false on failure; showing presentFailure is left to its
// caller.
std::optional<LanguageSettingsOpener::Command> LanguageSettingsOpener::command(const ExecutableFinder &find) {
    const ExecutableFinder finder =
        find ? find : [](const QString &name) { return QStandardPaths::findExecutable(name); };
    // Fixed programs and arguments only: nothing of the user's reaches a command line.
    if (const QString gnome = finder(QStringLiteral("gnome-control-center")); !gnome.isEmpty())
        return Command{gnome, {QStringLiteral("region")}};
    if (const QString kde = finder(QStringLiteral("systemsettings")); !kde.isEmpty())
        return Command{kde, {QStringLiteral("kcm_regionandlang")}};
    return std::nullopt;
}

bool LanguageSettingsOpener::open(const ExecutableFinder &find, const Launcher &launch) {
    const std::optional<Command> found = command(find);
    if (!found) return false;
    if (launch) return launch(*found);
    // Detached, so the settings window outlives this program. True means that the process started,
    // not that the page was shown.
    return QProcess::startDetached(found->program, found->arguments);
}

QString LanguageSettingsOpener::failureMessage() { return tr("Couldn’t open the language settings."); }

QString LanguageSettingsOpener::failureInformativeText() {
    return tr("Open your desktop's Region & Language settings, choose a language, then quit and reopen Quillet.");
}

void LanguageSettingsOpener::presentFailure(QWidget *window) {
    auto *alert = new QMessageBox(QMessageBox::Warning, failureMessage(), failureMessage(), QMessageBox::Ok, window);
    alert->setInformativeText(failureInformativeText());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // With a window, open() returns at once and the sheet stays up.
    if (window) {
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
    } else {
        // exec() returns only after the box is closed, and the box deletes itself then, so alert
        // must not be used afterwards.
        alert->exec();
    }
}
