// A text view with its find bar above it and a slot for a vertical ruler at its left.
#pragma once

#include "platform/text/view/TextViewHost.h"

#include <QPointer>
#include <QWidget>

class FindBar;
class QVBoxLayout;
class RulerView;
class TextView;

class TextViewContainer : public QWidget, public TextViewHost {
    Q_OBJECT

public:
    // Takes the given view (a subclass, say) or makes a plain TextView.
    explicit TextViewContainer(TextView *textView = nullptr, QWidget *parent = nullptr);
    ~TextViewContainer() override;

    TextView *textView() const { return m_textView; }

    // The ruler becomes a child of the text view; the previous one is deleted.
    void setVerticalRulerView(RulerView *ruler);
    RulerView *verticalRulerView() const;
    void setRulersVisible(bool visible);
    bool rulersVisible() const;

    // None until the find bar is first shown.
    FindBar *findBar() const { return m_findBar; }

    // TextViewHost
    void showFindBar() override;
    void hideFindBar() override;
    bool isFindBarVisible() const override;
    void findStringChanged() override;
    void setFindResult(bool found) override;

private:
    FindBar *ensureFindBar();

    QVBoxLayout *m_layout = nullptr;
    QPointer<TextView> m_textView;
    FindBar *m_findBar = nullptr;
};
