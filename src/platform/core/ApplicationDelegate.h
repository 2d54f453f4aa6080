// What the application asks its delegate at launch, re-open, opening files and termination.
#pragma once

#include <QStringList>

enum class TerminateReply { Now, Cancel, Later };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillFinishLaunching() {}
    virtual void applicationDidFinishLaunching() {}
    virtual void openUrls(const QStringList &urls) { Q_UNUSED(urls); }
    virtual bool applicationShouldOpenUntitledFile() { return false; }
    virtual bool applicationOpenUntitledFile() { return false; }
    // Launched again (or the launcher clicked) while running.
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) {
        Q_UNUSED(hasVisibleWindows);
        return true;
    }
    virtual TerminateReply applicationShouldTerminate() { return TerminateReply::Now; }
    virtual bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    virtual void applicationWillTerminate() {}
};
