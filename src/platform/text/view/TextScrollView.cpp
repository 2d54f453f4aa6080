// Stacks the find bar over the text view and hands the ruler to the view's margin.
#include "platform/text/view/TextScrollView.h"

#include "platform/text/view/FindBar.h"
#include "platform/text/view/RulerView.h"
#include "platform/text/view/TextView.h"

#include <QVBoxLayout>

// Puts a find bar, hidden at first, above a text view in one column, with the spare height going
// to the text. Ruler calls pass straight to the view, which places and shows the ruler; the bar is
// shown and hidden from here.
TextScrollView::TextScrollView(TextView *textView, QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_textView(textView ? textView : new TextView) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_findBar = new FindBar(m_textView, this);
    // An explicitly hidden widget takes no room in the layout and stays hidden when its parent is
    // shown.
    m_findBar->hide();
    m_layout->addWidget(m_findBar);
    m_layout->addWidget(m_textView, 1);
    m_textView->m_scrollView = this;
    connect(m_findBar, &FindBar::doneRequested, this, [this] { m_textView->performFindPanelAction(TextView::FindAction::HideFindInterface); });
}

TextScrollView::~TextScrollView() = default;

void TextScrollView::setVerticalRulerView(RulerView *ruler) {
    RulerView *old = m_textView->verticalRuler();
    // Setting the same ruler again must stop here, or the delete below would destroy the one in
    // use.
    if (old == ruler) return;
    m_textView->setVerticalRuler(ruler);
    // Deleted only after the swap, because the view still hides the old ruler during it.
    delete old;
}

RulerView *TextScrollView::verticalRulerView() const {
    return m_textView->verticalRuler();
}

void TextScrollView::setRulersVisible(bool visible) {
    m_textView->setRulerVisible(visible);
}

bool TextScrollView::rulersVisible() const {
    return m_textView->isRulerVisible();
}

void TextScrollView::showFindBar() {
    m_findBar->activate();
}

void TextScrollView::hideFindBar() {
    m_findBar->hide();
}

bool TextScrollView::isFindBarVisible() const {
    return m_findBar->isVisible();
}
