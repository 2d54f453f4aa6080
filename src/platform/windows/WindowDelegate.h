// What a window asks its owner before and while it closes.
#pragma once

class Window;

class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    // False keeps the window open (for example while a save question is pending).
    virtual bool windowShouldClose(Window &window) = 0;
    // The window is leaving its group and its frame; it may be shown again later.
    virtual void windowWillClose(Window &window) = 0;
    // The tab bar's "+" button of the frame in which window is selected; nothing by default.
    virtual void newWindowForTab(Window &window) { (void)window; }
};
