// The stores over an in-memory defaults store and scripted services, for the settings window tests.
#pragma once

#include "platform/core/UserDefaults.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"
#include "preferences/QuickActionPreferences.h"
#include "settings/AppLinkFailurePresenting.h"
#include "settings/AppUpdateChecking.h"
#include "settings/ExternalURLOpening.h"
#include "settings/SettingsViewController.h"

#include <QList>
#include <QUrl>
#include <functional>

namespace settingstest {

// Keeps each request so a test decides when and how it completes.
class ScriptedUpdateChecker final : public AppUpdateChecking {
public:
    // The completion is only stored here and nothing runs, so whoever asked stays in its waiting
    // state until the test calls complete().
    void checkForUpdate(std::function<void(const AppUpdateOutcome &)> completion) override {
        pending.append(std::move(completion));
    }
    // Answers the oldest request first. The callback leaves the list before it runs, so a
    // completion that starts another check appends to a consistent list. A request must be
    // pending, because takeFirst() needs a non-empty list.
    void complete(const AppUpdateOutcome &outcome) { pending.takeFirst()(outcome); }
    QList<std::function<void(const AppUpdateOutcome &)>> pending;
};

class ScriptedOpener final : public ExternalURLOpening {
public:
    // The URL is recorded even when accepts is false, so a test can simulate a refusal and still
    // see what was asked for.
    bool openUrl(const QUrl &url) override {
        opened.append(url);
        return accepts;
    }
    bool accepts = true;
    QList<QUrl> opened;
};

class RecordingFailurePresenter final : public AppLinkFailurePresenting {
public:
    // Only the link is kept. The parent widget is ignored and no dialog appears that would hold up
    // a test.
    void presentFailure(AppLink link, QWidget *) override { failures.append(link); }
    QList<AppLink> failures;
};

// The defaults store must stay the first member: members are built in declaration order, and each
// preferences object below is constructed from it. Destruction runs in reverse, so the defaults
// also go last.
struct SettingsStores {
    UserDefaults defaults;
    AppearancePreferences appearance{defaults};
    EditorFontPreferences font{defaults};
    QuickActionPreferences quickActions{defaults};
    ApplicationPreferences application{defaults};
    AutoPastePreferences autoPaste{defaults};
    DocumentStatisticsPreferences documentStatistics{defaults};

    // The initialiser is positional, so its order has to match the fields of Stores.
    SettingsViewController::Stores stores() {
        return {appearance, font, quickActions, application, autoPaste, documentStatistics};
    }
};

struct SettingsServices {
    ScriptedUpdateChecker checker;
    ScriptedOpener opener;
    RecordingFailurePresenter failures;

    SettingsViewController::Services services(AppUpdatePolicy policy = AppUpdatePolicy::website,
                                              const QString &version = QStringLiteral("1.4.0")) {
        return {policy, checker, version, opener, failures};
    }
};

} // namespace settingstest
