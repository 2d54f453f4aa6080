// Localized titles of the editor view options.
#include "preferences/EditorViewOption.h"

#include <QCoreApplication>

// Gives each view option its title, translated at the moment of the call, so a text fetched
// earlier does not follow a later change of translator.
QString editorViewOptionTitle(EditorViewOption option) {
    switch (option) {
    case EditorViewOption::words: return QCoreApplication::translate("EditorViewOption", "Show Word Count");
    case EditorViewOption::characters: return QCoreApplication::translate("EditorViewOption", "Show Character Count");
    case EditorViewOption::lines: return QCoreApplication::translate("EditorViewOption", "Show Line Count");
    case EditorViewOption::lineNumbers: return QCoreApplication::translate("EditorViewOption", "Show Line Numbers");
    }
    // Reached only by a value that is no enumerator, such as one made by a cast.
    return QString();
}
