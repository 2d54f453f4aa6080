// CommandLine over QCommandLineParser, mapping its positional arguments back to their bytes.
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace {

QString translate(const char *text) { return QCoreApplication::translate("CommandLine", text); }

} // namespace

CommandLine CommandLine::parse(const QList<QByteArray> &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(translate("Plain-text notes that collect what you copy."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, translate("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     translate("Show the version and exit."));
    const QCommandLineOption newDocument(QStringLiteral("new-document"), translate("Open a new untitled note."));
    parser.addOptions({help, version, newDocument});
    parser.addPositionalArgument(QStringLiteral("files"), translate("Files or file:// URLs to open."),
                                 QStringLiteral("[files...]"));

    QStringList strings{QStringLiteral("quillet")};
    for (const QByteArray &argument : arguments) strings.append(QFile::decodeName(argument));
    const bool parsed = parser.parse(strings);

    CommandLine result;
    // Help and version win over mistakes elsewhere on the line, as people expect.
    if (parser.isSet(help)) {
        result.action = Action::ShowHelp;
        // The parser names the program after the application object, which does not exist yet
        // (or, in tests, is another program): the usage line names the command people type.
        const QString text = parser.helpText();
        result.output = translate("Usage: quillet [options] [files...]") + text.mid(text.indexOf(QLatin1Char('\n')));
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::ShowVersion;
        result.output = QStringLiteral("Quillet %1\n").arg(QStringLiteral(QUILLET_VERSION));
        return result;
    }
    if (!parsed) {
        result.action = Action::Fail;
        result.output = parser.errorText() + QLatin1Char('\n') +
                        translate("Try \u201cquillet --help\u201d for the options.") + QLatin1Char('\n');
        return result;
    }
    result.newDocument = parser.isSet(newDocument);
    // The positional arguments come in the order of the line, so each is the next argument that
    // decodes to it; taking that argument keeps bytes the decoding would have replaced.
    qsizetype next = 0;
    for (const QString &positional : parser.positionalArguments()) {
        while (next < arguments.size() && QFile::decodeName(arguments.at(next)) != positional) ++next;
        if (next == arguments.size()) break;
        result.files.append(arguments.at(next++));
    }
    return result;
}
