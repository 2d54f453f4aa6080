// The tooltip of a title-bar button: the action's name and, when it has one, its shortcut in a
// rounded badge, in a small floating window that never takes focus or clicks.
#pragma once

#include <QWidget>

class TitlebarTooltipPanel final : public QWidget {
    Q_OBJECT
public:
    TitlebarTooltipPanel();

    // Lays the content out and sizes the panel to it.
    void setContent(const QString &title, const QString &badge);
    const QString &title() const { return m_title; }
    const QString &badge() const { return m_badge; }
    QRect titleRect() const { return m_titleRect; }
    QRect badgeRect() const { return m_badgeRect; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_badge;
    QRect m_titleRect;
    QRect m_badgeRect;
};
