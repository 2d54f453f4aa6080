// The bar under the editor that shows the note's (or the selection's) characters, words and lines.
#pragma once

#include "statistics/DocumentStatistics.h"

#include <QWidget>

class QLabel;

class DocumentStatisticsStatusView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 24;
    static constexpr int labelInset = 12;
    static constexpr int labelSize = 11; // pixels

    explicit DocumentStatisticsStatusView(QWidget *parent = nullptr);

    // Formats the counts; the label changes only when the text does.
    void setStatistics(const DocumentStatistics &counts, bool selection);
    void setText(const QString &text);
    QString text() const;
    QLabel *label() const { return m_label; }
    // How many times the label's text was really changed (tests watch for needless updates).
    int labelUpdateCount() const { return m_labelUpdates; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    QLabel *m_label = nullptr;
    int m_labelUpdates = 0;
};
