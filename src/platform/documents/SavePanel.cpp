// SavePanel on Qt's own file dialog, so its size and behaviour are the same on every desktop.
#include "platform/documents/SavePanel.h"

#include "platform/core/UserDefaults.h"
#include "platform/documents/Document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Translated under the context named here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(SavePanel)
};
// Key inside the dictionary that is stored under identifier().
const QString folderKey = QStringLiteral("directory");
} // namespace

namespace SavePanel {

QString identifier() { return QStringLiteral("Quillet.SavePanel.v2"); }

// nameFilterForExtension() reads the patterns from the last parentheses of these texts, so
// translations must keep them there, separated by spaces.
QStringList nameFilters() {
    return {Texts::tr("Plain Text (*.txt *.text)"), Texts::tr("HTML (*.html *.htm)"),
            Texts::tr("Markdown (*.md *.markdown)"), Texts::tr("Comma-Separated Values (*.csv)"),
            Texts::tr("All Files (*)")};
}

QString nameFilterForExtension(const QString &extension) {
    const QStringList filters = nameFilters();
    const QString pattern = QStringLiteral("*.") + extension.toLower();
    for (const QString &filter : filters) {
        // Takes what follows the last opening parenthesis and drops the closing one: the Markdown
        // filter yields "*.md *.markdown". Splitting at spaces then compares whole patterns, so
        // "htm" cannot match merely as the start of "*.html".
        const QString patterns = filter.section(QLatin1Char('('), -1).chopped(1);
        if (patterns.split(QLatin1Char(' ')).contains(pattern)) return filter;
    }
    return filters.first();
}

QString nameWithExtension(const QString &name, const QString &preferredExtension) {
    // Any suffix counts as an extension, whether or not it is a known file type: with "txt",
    // "Report" becomes "Report.txt" but "notes.v2" stays as it is.
    if (name.isEmpty() || preferredExtension.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
    return name + QLatin1Char('.') + preferredExtension;
}

// Sets up the dialog without showing it. The filters must be installed before one of them can be
// selected.
void prepare(QFileDialog &panel, const QString &suggestedName, const QString &preferredExtension,
             const QString &folder) {
    panel.setObjectName(identifier());
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setNameFilters(nameFilters());
    panel.selectNameFilter(nameFilterForExtension(preferredExtension));
    // Names typed without an extension get the note's own.
    panel.setDefaultSuffix(preferredExtension);
    // An empty folder leaves the dialog in its own starting directory.
    if (!folder.isEmpty()) panel.setDirectory(folder);
    panel.selectFile(nameWithExtension(suggestedName, preferredExtension));
}

// Tries the places in turn. A remembered folder is used only while it still exists as a directory,
// and the home directory is the last resort when there is no Documents folder.
QString initialFolder(const Document &document, const UserDefaults &defaults) {
    if (document.fileUrl().isLocalFile()) return QFileInfo(document.fileUrl().toLocalFile()).absolutePath();
    const QVariantMap state = defaults.dictionaryValue(identifier()).value_or(QVariantMap());
    const QString remembered = state.value(folderKey).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void prepare(QFileDialog &panel, const Document &document, const UserDefaults &defaults) {
    prepare(panel, document.displayName(), document.preferredFileExtension(), initialFolder(document, defaults));
}

std::optional<QUrl> run(Document &document, QWidget *window, UserDefaults &defaults) {
    QFileDialog panel(window, Texts::tr("Save"));
    // Window modality needs a window to block; without one the whole application is blocked
    // instead.
    panel.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    prepare(panel, document, defaults);
    // Leaves before the defaults are touched, so cancelling keeps the folder remembered earlier.
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = panel.selectedFiles().first();
    const QFileInfo info(chosen);
    QVariantMap state;
    // Remembered for documents that have no file yet; initialFolder() prefers the folder of an
    // existing file.
    state.insert(folderKey, info.absolutePath());
    defaults.setObject(identifier(), state);
    // Applies the extension rule to the file name alone, so a dot in a folder name is not taken
    // for a suffix: /home/v1.2/Notes with "txt" becomes /home/v1.2/Notes.txt.
    const QString named = info.dir().filePath(nameWithExtension(info.fileName(), document.preferredFileExtension()));
    return QUrl::fromLocalFile(named);
}

} // namespace SavePanel
