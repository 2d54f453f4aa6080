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
QString tr(const char *text) { return QCoreApplication::translate("SavePanel", text); }
const QString folderKey = QStringLiteral("directory");
} // namespace

namespace SavePanel {

QString identifier() { return QStringLiteral("Quillet.SavePanel.v2"); }

QStringList nameFilters() {
    return {tr("Plain Text (*.txt *.text)"), tr("HTML (*.html *.htm)"), tr("Markdown (*.md *.markdown)"),
            tr("Comma-Separated Values (*.csv)"), tr("All Files (*)")};
}

QString nameFilterForExtension(const QString &extension) {
    const QStringList filters = nameFilters();
    const QString pattern = QStringLiteral("*.") + extension.toLower();
    for (const QString &filter : filters) {
        const QString patterns = filter.section(QLatin1Char('('), -1).chopped(1);
        if (patterns.split(QLatin1Char(' ')).contains(pattern)) return filter;
    }
    return filters.first();
}

QString nameWithExtension(const QString &name, const QString &preferredExtension) {
    if (name.isEmpty() || preferredExtension.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
    return name + QLatin1Char('.') + preferredExtension;
}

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
    if (!folder.isEmpty()) panel.setDirectory(folder);
    panel.selectFile(nameWithExtension(suggestedName, preferredExtension));
}

QString initialFolder(const Document &document) {
    if (document.fileUrl().isLocalFile()) return QFileInfo(document.fileUrl().toLocalFile()).absolutePath();
    const QVariantMap state = UserDefaults::standard().dictionaryValue(identifier()).value_or(QVariantMap());
    const QString remembered = state.value(folderKey).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

std::optional<QUrl> run(Document &document, QWidget *window) {
    QFileDialog panel(window, tr("Save"));
    panel.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    document.prepareSavePanel(panel);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = panel.selectedFiles().first();
    const QFileInfo info(chosen);
    QVariantMap state;
    state.insert(folderKey, info.absolutePath());
    UserDefaults::standard().setObject(identifier(), state);
    const QString named = info.dir().filePath(nameWithExtension(info.fileName(), document.preferredFileExtension()));
    return QUrl::fromLocalFile(named);
}

} // namespace SavePanel
