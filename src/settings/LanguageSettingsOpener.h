// Opens the desktop's region and language settings, where the program's language is chosen.
#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

class LanguageSettingsOpener {
    Q_DECLARE_TR_FUNCTIONS(LanguageSettingsOpener)
public:
    struct Command {
        QString program;
        QStringList arguments;
    };
    // The full path of an installed program, or empty (QStandardPaths::findExecutable).
    using ExecutableFinder = std::function<QString(const QString &name)>;
    // Starts the program detached; whether it started.
    using Launcher = std::function<bool(const Command &command)>;

    // GNOME's settings on the region panel, else KDE's region and language module.
    static std::optional<Command> command(const ExecutableFinder &find = {});
    // Starts the first installed one; false when none is installed or it would not start.
    static bool open(const ExecutableFinder &find = {}, const Launcher &launch = {});

    static QString failureMessage();
    static QString failureInformativeText();
    // The warning, as a sheet on window, or on its own when there is no window.
    static void presentFailure(QWidget *window);
};
