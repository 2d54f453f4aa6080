// Stacks the find bar over the text view and hands the ruler to the view's margin.
#include "platform/text/view/TextViewContainer.h"

#include "platform/text/view/FindBar.h"
#include "platform/text/view/RulerView.h"
#include "platform/text/view/TextView.h"

#include <QVBoxLayout>

TextViewContainer::TextViewContainer(TextView *textView, QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_textView(textView ? textView : new TextView) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_textView, 1);
    m_textView->setHost(this);
}

TextViewContainer::~TextViewContainer() {
    // The view may outlive this container if it was taken out of it.
    if (m_textView && m_textView->host() == this) m_textView->setHost(nullptr);
}

void TextViewContainer::setVerticalRulerView(RulerView *ruler) {
    RulerView *old = m_textView->verticalRuler();
    if (old == ruler) return;
    m_textView->setVerticalRuler(ruler);
    delete old;
}

RulerView *TextViewContainer::verticalRulerView() const { return m_textView->verticalRuler(); }

void TextViewContainer::setRulersVisible(bool visible) { m_textView->setRulerVisible(visible); }

bool TextViewContainer::rulersVisible() const { return m_textView->isRulerVisible(); }

// Made on first use: its search field looks up the icon theme for the clear button, which is a
// good part of a new window's start, and most windows never show it.
FindBar *TextViewContainer::ensureFindBar() {
    if (m_findBar) return m_findBar;
    m_findBar = new FindBar(m_textView, this);
    m_findBar->hide();
    m_layout->insertWidget(0, m_findBar);
    connect(m_findBar, &FindBar::doneRequested, this, [this] {
        if (m_textView) m_textView->performFindPanelAction(TextView::FindAction::HideFindInterface);
    });
    return m_findBar;
}

void TextViewContainer::showFindBar() { ensureFindBar()->activate(); }

void TextViewContainer::hideFindBar() {
    if (m_findBar) m_findBar->hide();
}

bool TextViewContainer::isFindBarVisible() const { return m_findBar && m_findBar->isVisible(); }

// An unmade bar reads the find string when it is first shown.
void TextViewContainer::findStringChanged() {
    if (m_findBar) m_findBar->findStringChanged();
}

void TextViewContainer::setFindResult(bool found) {
    if (m_findBar) m_findBar->setNotFound(!found);
}
