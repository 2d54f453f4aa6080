// Message boxes (window-modal over the document's window, like a sheet) and the save panel.
#include "platform/documents/MessageBoxDocumentInteraction.h"

#include "platform/documents/Document.h"
#include "platform/documents/ErrorPresenter.h"
#include "platform/documents/SavePanel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Translated under the context named here.
struct Texts {
    // Gives Texts a static tr() whose context is the string DocumentInteraction. Translation
    // catalogues look texts up by that context, so changing it detaches the existing translations.
    Q_DECLARE_TR_FUNCTIONS(DocumentInteraction)
};

// Runs a box with the buttons given as (text, role) pairs; returns the index of the one clicked,
// or the escape button's index when the box is closed.
int ask(QWidget *window, const QString &text, const QString &informative,
        const QList<std::pair<QString, QMessageBox::ButtonRole>> &buttons, int escapeIndex) {
    // Titled with the application's name, so window lists and switchers can name it.
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    window);
    // Window modality blocks only the document's window. Without a window the modality is left
    // unset, and exec() then makes the box application-modal.
    if (window) box.setWindowModality(Qt::WindowModal);
    box.setInformativeText(informative);
    QList<QAbstractButton *> made;
    // Buttons are collected in the order given, so an index into made equals an index into
    // buttons, wherever the platform's layout places each role on screen.
    for (const auto &[title, role] : buttons) made.append(box.addButton(title, role));
    // The first button answers the Return key. The list must not be empty, and escapeIndex must be
    // a valid index into it.
    box.setDefaultButton(qobject_cast<QPushButton *>(made.first()));
    box.setEscapeButton(made.at(escapeIndex));
    box.exec();
    const int index = static_cast<int>(made.indexOf(box.clickedButton()));
    // When no button is recorded as clicked, indexOf gives -1, which is turned into the escape
    // answer so that callers see valid indices only.
    return index < 0 ? escapeIndex : index;
}

} // namespace

// Puts the three choices to ask() and translates the index it returns. Escape index 2 is Cancel,
// so closing the box neither saves nor discards anything.
DocumentInteraction::ReviewAnswer MessageBoxDocumentInteraction::reviewChanges(Document &document, QWidget *window) {
    const int answer = ask(
        window,
        Texts::tr("Do you want to save the changes made to the document \u201c%1\u201d?").arg(document.displayName()),
        Texts::tr("Your changes will be lost if you don\u2019t save them."),
        {{Texts::tr("Save\u2026"), QMessageBox::AcceptRole},
         {Texts::tr("Don\u2019t Save"), QMessageBox::DestructiveRole},
         {Texts::tr("Cancel"), QMessageBox::RejectRole}},
        2);
    // The tests follow the button order above: 0 is Save, 1 is Don't Save, and the rest is Cancel.
    // Reordering the buttons means changing this line and the escape index together.
    return answer == 0 ? ReviewAnswer::Save : answer == 1 ? ReviewAnswer::DontSave : ReviewAnswer::Cancel;
}

// Works like reviewChanges(), with the escape index on Cancel, so dismissing the box chooses
// neither the version in memory nor the one on disk.
DocumentInteraction::DiskChangeAnswer MessageBoxDocumentInteraction::fileChangedOnDisk(Document &document,
                                                                                       QWidget *window) {
    const int answer =
        ask(window,
            Texts::tr("The file \u201c%1\u201d has been changed by another application since it was opened or saved.")
                .arg(document.displayName()),
            Texts::tr("Do you want to keep your version and overwrite the file, or revert to the version on disk?"),
            {{Texts::tr("Overwrite"), QMessageBox::AcceptRole},
             {Texts::tr("Revert"), QMessageBox::DestructiveRole},
             {Texts::tr("Cancel"), QMessageBox::RejectRole}},
            2);
    // Matches the button order above: Overwrite is 0, Revert is 1, and Cancel takes what remains.
    return answer == 0   ? DiskChangeAnswer::Overwrite
           : answer == 1 ? DiskChangeAnswer::Revert
                         : DiskChangeAnswer::Cancel;
}

// True only for index 0, the Revert button. Cancel and closing the box both give index 1 and so
// false.
bool MessageBoxDocumentInteraction::confirmRevert(Document &document, QWidget *window) {
    return ask(window,
               Texts::tr("Do you want to revert to the most recently saved version of the document \u201c%1\u201d?")
                   .arg(document.displayName()),
               Texts::tr("Your current changes will be lost."),
               {{Texts::tr("Revert"), QMessageBox::AcceptRole}, {Texts::tr("Cancel"), QMessageBox::RejectRole}},
               1) == 0;
}

// Hands over the defaults because the panel reads its last folder from them and writes the new one
// back. An empty result means the panel was cancelled.
std::optional<QUrl> MessageBoxDocumentInteraction::chooseSaveLocation(Document &document, QWidget *window) {
    return SavePanel::run(document, window, m_defaults);
}

void MessageBoxDocumentInteraction::presentError(const Error &error, QWidget *window) {
    ErrorPresenter::present(error, window);
}
