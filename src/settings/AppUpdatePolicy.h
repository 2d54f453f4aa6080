// Whether this copy may ask the product website for a newer version.
#pragma once

enum class AppUpdatePolicy {
    website,     // distributed from the website: checks are allowed
    unavailable, // packaged elsewhere: never contacts the website
};

// Decided by the build (there is no signature to examine here), the same for the whole process.
AppUpdatePolicy processUpdatePolicy();
