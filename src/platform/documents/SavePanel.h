// The save panel of notes: its file types, the suggested name with its extension, the folder it
// remembers.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class Document;
class QFileDialog;
class QWidget;
class UserDefaults;

namespace SavePanel {
// Defaults key under which the panel remembers its state (the last folder).
QString identifier();
// Plain text, HTML, Markdown, comma-separated text, then any file.
QStringList nameFilters();
// The filter matching an extension ("md" → Markdown), plain text when none does.
QString nameFilterForExtension(const QString &extension);
// A non-empty name without extension gets "." + preferredExtension; others are kept as typed.
QString nameWithExtension(const QString &name, const QString &preferredExtension);

// Configures a panel for the document: filters, suggested name, folder.
void prepare(QFileDialog &panel, const QString &suggestedName, const QString &preferredExtension,
             const QString &folder);
// The folder a document's panel opens in: its file's folder, else the last one used (remembered
// in defaults), else Documents.
QString initialFolder(const Document &document, const UserDefaults &defaults);
// Configures a panel for the document: its name, its extension, its folder.
void prepare(QFileDialog &panel, const Document &document, const UserDefaults &defaults);

// Runs the panel modally for the document; the chosen location, or nullopt when cancelled. The
// chosen folder is remembered in defaults.
std::optional<QUrl> run(Document &document, QWidget *window, UserDefaults &defaults);
} // namespace SavePanel
