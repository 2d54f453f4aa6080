// The build setting behind the update policy.
#include "settings/AppUpdatePolicy.h"

AppUpdatePolicy processUpdatePolicy() {
    return QUILLET_DIRECT_DISTRIBUTION ? AppUpdatePolicy::website : AppUpdatePolicy::unavailable;
}
