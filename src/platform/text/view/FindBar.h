// The find bar over a text view: a search field, Previous, Next and Done.
#pragma once

#include "platform/text/core/TextRange.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class TextView;

// Typing in the field searches as you type from where the search began; Return finds the next
// match, Shift+Return the previous one, Escape closes the bar. The field and the process-wide
// find string follow each other.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(TextView *client, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_field; }
    bool isNotFound() const { return m_notFound; }
    void setNotFound(bool notFound);
    // Shows the bar with the find string selected in the field, which takes the focus.
    void activate();
    // The find string was set elsewhere (Use Selection for Find).
    void findStringChanged();

Q_SIGNALS:
    void doneRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void searchAsTyped(const QString &text);

    QPointer<TextView> m_client;
    QLineEdit *m_field = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_status = nullptr;
    qsizetype m_origin = 0;
    bool m_notFound = false;
};
