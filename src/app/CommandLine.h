// The command line: help and version, files or URLs to open, and the request for a new note.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct CommandLine {
    enum class Action {
        Run,         // open what the arguments name
        ShowHelp,    // print output and exit successfully
        ShowVersion, // print output and exit successfully
        Fail,        // print output as an error and exit
    };

    Action action = Action::Run;
    // The text to print for everything but Run.
    QString output;
    // The file and URL arguments in their own bytes: a name that is not valid UTF-8 still names its file.
    QList<QByteArray> files;
    bool newDocument = false;

    // arguments: without the program name. Needs no QCoreApplication, so help and version answer
    // before anything touches the display or the running copy.
    static CommandLine parse(const QList<QByteArray> &arguments);
};
