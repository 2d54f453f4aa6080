// The command line: what each kind of line asks for, and file names kept in their own bytes.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

// Feeds argument lists to CommandLine::parse and compares the action, the new-document flag, the
// files and the output text that come back. Arguments are built as raw byte arrays, so nothing is
// decoded between a test and the parser. A table covers which action a line asks for, a second
// test looks into the output texts, and the last one uses names that are not valid UTF-8.
QList<QByteArray> line(std::initializer_list<const char *> arguments) {
    QList<QByteArray> result;
    for (const char *argument : arguments) result.append(QByteArray(argument));
    return result;
}

} // namespace

TEST(CommandLine, EachLineAsksForItsAction) {
    struct Case {
        QList<QByteArray> arguments;
        Action action;
        bool newDocument;
        QList<QByteArray> files;
    };
    const Case cases[] = {
        {{}, Action::Run, false, {}},
        {line({"a.txt", "file:///tmp/b.txt"}), Action::Run, false, line({"a.txt", "file:///tmp/b.txt"})},
        {line({"--new-document"}), Action::Run, true, {}},
        {line({"a.txt", "--new-document", "b.txt"}), Action::Run, true, line({"a.txt", "b.txt"})},
        // After "--" an argument that looks like an option is a file.
        {line({"--", "--help", "-v"}), Action::Run, false, line({"--help", "-v"})},
        {line({"--help"}), Action::ShowHelp, false, {}},
        {line({"-h"}), Action::ShowHelp, false, {}},
        {line({"--version"}), Action::ShowVersion, false, {}},
        {line({"-v", "a.txt"}), Action::ShowVersion, false, {}},
        // Help wins over a mistake on the same line.
        {line({"--no-such-option", "--help"}), Action::ShowHelp, false, {}},
        {line({"--no-such-option"}), Action::Fail, false, {}},
        {line({"--new-document=yes"}), Action::Fail, false, {}},
    };
    for (const Case &c : cases) {
        // A failure inside the loop names its case by the joined arguments, since the checks below
        // are the same lines for each case.
        SCOPED_TRACE(QByteArray(c.arguments.join(' ')).constData());
        const CommandLine commandLine = CommandLine::parse(c.arguments);
        EXPECT_EQ(commandLine.action, c.action);
        EXPECT_EQ(commandLine.newDocument, c.newDocument);
        EXPECT_EQ(commandLine.files, c.files);
        // Text to print goes with help, version and failure alike, while a line that runs the
        // application leaves the output empty.
        EXPECT_EQ(commandLine.output.isEmpty(), c.action == Action::Run);
    }
}

TEST(CommandLine, HelpNamesTheOptionsAndVersionTheRelease) {
    const QString help = CommandLine::parse(line({"--help"})).output;
    EXPECT_TRUE(help.startsWith(QLatin1String("Usage: quillet "))) << help.toStdString();
    for (const char *option : {"--help", "--version", "--new-document", "files"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    // QUILLET_VERSION is a string literal, joined to its neighbours at compile time, so this
    // compares the whole output including its one line break.
    EXPECT_EQ(CommandLine::parse(line({"--version"})).output, QStringLiteral("Quillet " QUILLET_VERSION "\n"));
    EXPECT_TRUE(CommandLine::parse(line({"--bogus"})).output.contains(QLatin1String("bogus")));
}

TEST(CommandLine, FileNamesThatAreNotUtf8KeepTheirBytes) {
    // In UTF-8 the byte e9 opens a three-byte sequence that the dot cannot continue. The dot also
    // ends the hex escape: a letter from a to f there would be read as part of it.
    const QByteArray latin1Name("caf\xe9.txt");
    // Decodes to the same text as latin1Name: each argument must still keep its own bytes.
    const QByteArray otherLatin1Name("caf\xe8.txt");
    const QByteArray twoBadBytes("\xff\xfe.txt");
    const CommandLine commandLine =
        CommandLine::parse({latin1Name, QByteArray("--new-document"), twoBadBytes, otherLatin1Name});
    EXPECT_EQ(commandLine.action, Action::Run);
    EXPECT_TRUE(commandLine.newDocument);
    // The files keep their order once the option between them is taken out.
    EXPECT_EQ(commandLine.files, (QList<QByteArray>{latin1Name, twoBadBytes, otherLatin1Name}));
}
