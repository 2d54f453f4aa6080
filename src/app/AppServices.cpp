// AppServices::standard: the process-wide stores, created on first use.
#include "app/AppServices.h"

#include "platform/core/UserDefaults.h"
#include "preferences/AppearancePreferences.h"
#include "preferences/ApplicationPreferences.h"
#include "preferences/AutoPastePreferences.h"
#include "preferences/DocumentStatisticsPreferences.h"
#include "preferences/EditorFontPreferences.h"
#include "preferences/QuickActionPreferences.h"

// Lists the standard defaults and the shared preference stores as the initialisers of one
// AppServices value. They are matched by position, not by name, so their order matters as much as
// their presence.
AppServices AppServices::standard() {
    return AppServices{UserDefaults::standard(),          AppearancePreferences::shared(),
                       EditorFontPreferences::shared(),   QuickActionPreferences::shared(),
                       ApplicationPreferences::shared(),  AutoPastePreferences::shared(),
                       DocumentStatisticsPreferences::shared()};
}
