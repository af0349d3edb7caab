#pragma once

#include <QGroupBox>

#include "model/itemscores.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The items of the scores read last: each one's mean, standard deviation, corrected item–total
// correlation and alpha if it were left out, to copy or save as CSV like the other tables.
class ItemPanel final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemPanel)
public:
    explicit ItemPanel(QWidget *parent);

    void setAnalysis(const model::scores::ScoresAnalysis &analysis);
    // No scores: the hint again, as at first.
    void clear();

private:
    void copy() const;

    QLabel *m_hint = nullptr;
    QStandardItemModel *m_items = nullptr;
    QTableView *m_view = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_save = nullptr;
    model::scores::ScoresAnalysis m_analysis;
};
