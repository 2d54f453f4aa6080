// What the window under a dragged note window shows while it can take it as a tab: the window's
// own title and, marked with a plus, the incoming note's title, lit once a release would merge.
#pragma once

#include <QColor>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

class NoteTabDropPreview final : public QWidget {
    Q_OBJECT
public:
    NoteTabDropPreview(const QString &incomingTitle, const QString &destinationTitle, QWidget *parent = nullptr);

    // How a chip is drawn in the current palette.
    struct ChipStyle {
        QColor background;
        QColor border;
        int borderWidth = 1;
    };

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    QString incomingTitle() const { return m_incomingTitle; }
    QString destinationTitle() const { return m_destinationTitle; }
    // Side by side, destination first, equal widths, each as tall as the view.
    QRect destinationChip() const;
    QRect incomingChip() const;
    // The chips' outline in a view of that size: the shape of a window that has no way to show
    // through its corners (no compositor).
    static QRegion shape(const QSize &size);
    ChipStyle destinationStyle() const;
    ChipStyle incomingStyle() const;

    static constexpr int chipSpacing = 3;
    static constexpr int chipRadius = 6;
    static constexpr int chipInset = 7;
    static constexpr int labelSpacing = 4;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QRect destinationChip(const QSize &size);
    static QRect incomingChip(const QSize &size);
    void paintChip(QPainter &painter, const QRect &chip, const ChipStyle &style);

    QString m_incomingTitle;
    QString m_destinationTitle;
    bool m_highlighted = false;
};
