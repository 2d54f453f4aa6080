// A text view with its find bar above it and a slot for a vertical ruler at its left.
#pragma once

#include <QPointer>
#include <QWidget>

class FindBar;
class QVBoxLayout;
class RulerView;
class TextView;

class TextScrollView : public QWidget {
    Q_OBJECT

public:
    // Takes the given view (a subclass, say) or makes a plain TextView.
    explicit TextScrollView(TextView *textView = nullptr, QWidget *parent = nullptr);
    ~TextScrollView() override;

    TextView *textView() const { return m_textView; }

    // The ruler becomes a child of the text view; the previous one is deleted.
    void setVerticalRulerView(RulerView *ruler);
    RulerView *verticalRulerView() const;
    void setRulersVisible(bool visible);
    bool rulersVisible() const;

    FindBar *findBar() const { return m_findBar; }
    void showFindBar();
    void hideFindBar();
    bool isFindBarVisible() const;

private:
    QVBoxLayout *m_layout = nullptr;
    TextView *m_textView = nullptr;
    FindBar *m_findBar = nullptr;
};
