// Builds the View menu from the editor view options and keeps its check marks current.
#include "editor/StatisticsViewMenu.h"

#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorViewOption.h"

#include <QAction>
#include <QMenu>

// Fills a checkable menu from the option list, storing each option's raw value in its action so
// that a later refresh can map the action back to its option. Clicks go to the preference store,
// and update rereads that store whenever the menu is about to open. The store is the context
// object of both connections, so they end with it.
QMenu *StatisticsViewMenu::make(DocumentStatisticsPreferences &preferences, QWidget *parent) {
    auto *menu = new QMenu(tr("View"), parent);
    for (EditorViewOption option : allEditorViewOptions) {
        if (option == EditorViewOption::lineNumbers) menu->addSeparator();
        QAction *item = menu->addAction(editorViewOptionTitle(option));
        item->setCheckable(true);
        item->setData(static_cast<int>(option));
        item->setChecked(preferences.isShown(option));
        QObject::connect(item, &QAction::triggered, &preferences,
                         [&preferences, item] { preferences.toggleOption(item); });
    }
    QObject::connect(menu, &QMenu::aboutToShow, &preferences, [&preferences, menu] { update(preferences, menu); });
    return menu;
}

void StatisticsViewMenu::update(const DocumentStatisticsPreferences &preferences, QMenu *menu) {
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        if (item->isSeparator()) continue;
        // The tag is checked before use: an action whose data names no option keeps the check mark
        // it has.
        if (const std::optional<EditorViewOption> option =
                editorViewOptionFromRawValue(DocumentStatisticsPreferences::tag(item)))
            item->setChecked(preferences.isShown(*option));
    }
}
