// What a text view needs from the widget holding it: the find bar it drives.
#pragma once

// The view keeps only this; a host that goes away first tells the view with setHost(nullptr).
class TextViewHost {
public:
    virtual ~TextViewHost() = default;

    virtual void showFindBar() = 0;
    virtual void hideFindBar() = 0;
    virtual bool isFindBarVisible() const = 0;
    // The process-wide find string was set from the view (Use Selection for Find).
    virtual void findStringChanged() = 0;
    // The last Find Next or Find Previous found a match, or did not.
    virtual void setFindResult(bool found) = 0;

protected:
    TextViewHost() = default;
    TextViewHost(const TextViewHost &) = default;
    TextViewHost &operator=(const TextViewHost &) = default;
};
