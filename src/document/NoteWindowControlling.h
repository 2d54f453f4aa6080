// What a note document needs of the controller that shows it in a window.
#pragma once

class QWidget;

class NoteWindowControlling {
public:
    virtual ~NoteWindowControlling() = default;
    // The top-level widget showing the note; null once it is gone.
    virtual QWidget *window() const = 0;
    // Shows, raises and activates the window.
    virtual void showWindow() = 0;
};
