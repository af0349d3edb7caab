/*
 * Shows item statistics in a read-only table and exports them. The panel keeps its own copy of the
 * analysis it is given: setAnalysis() fills the table from it, while copying and saving make their
 * text afresh from that copy and never from the cells. The hint and the two buttons go by the same
 * state, so the buttons work only while there is an analysis to export.
 */
#include "windows/planning/itempanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "model/captions.h"
#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace captions = model::planning::captions;
namespace scores = model::scores;

ItemPanel::ItemPanel(QWidget *parent)
    : QGroupBox(qtText(captions::itemTable), parent)
{
    setObjectName(u"itemGroup"_s);
    auto *layout = new QVBoxLayout(this);
    m_hint = new QLabel(qtText(captions::noScoresYet), this);
    m_hint->setObjectName(u"itemHint"_s);
    m_hint->setWordWrap(true);
    makeReadable(m_hint);
    layout->addWidget(m_hint);

    m_items = new QStandardItemModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(u"itemTable"_s);
    m_view->setAccessibleName(qtText(captions::itemTable));
    m_view->setModel(m_items);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control instead of from cell to cell, so the keyboard is not held in
    // the table.
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Room for four rows of default height; the header takes part of it.
    m_view->setMinimumHeight(m_view->verticalHeader()->defaultSectionSize() * 4);
    layout->addWidget(m_view, 1);

    m_copy = newButton(qtText(captions::copyTable), u"copyItems"_s, this);
    m_save = newButton(qtText(captions::saveTable), u"saveItems"_s, this);
    m_copy->setEnabled(false);
    m_save->setEnabled(false);
    connect(m_copy, &QPushButton::clicked, this, &ItemPanel::copy);
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString path = askWhereToSave(
            this, u"Save table"_s,
            qtText(captions::fileName(model::planning::Question::Obtained, "items", "csv")),
            u"CSV files (*.csv)"_s, u"csv"_s);
        // Empty when the dialog was cancelled: nothing is written and nothing said.
        if (path.isEmpty())
            return;
        saveOrSay(this, u"Save table"_s, path, [this](const QString &to) {
            return writeFile(
                to,
                QByteArray::fromStdString(scores::itemTableText(m_analysis, scores::Format::Csv)));
        });
    });
    layout->addLayout(buttonRow({m_copy, m_save}));
}

void ItemPanel::setAnalysis(const scores::ScoresAnalysis &analysis)
{
    m_analysis = analysis;
    // Takes the header captions away with the rows, so they are set again below for each analysis.
    m_items->clear();
    QStringList headers;
    for (const std::string_view caption : scores::columnCaptions)
        headers.append(qtText(caption));
    m_items->setHorizontalHeaderLabels(headers);
    for (const scores::ItemStatistics &item : analysis.items) {
        QList<QStandardItem *> row;
        // The number of a column is cast to scores::Column, so columnCaptions must keep the order
        // of that enumeration, or values would stand under the wrong captions.
        for (int column = 0; column < int(scores::columnCaptions.size()); ++column) {
            auto *cell = new QStandardItem(qtText(scores::cellText(item, scores::Column(column))));
            if (column > 0)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row.append(cell);
        }
        // The model owns the cells from here on and deletes them when it is next cleared.
        m_items->appendRow(row);
    }
    m_hint->hide();
    m_copy->setEnabled(true);
    m_save->setEnabled(true);
}

void ItemPanel::clear()
{
    // Emptied with the table, so that no old figures stay behind to be exported.
    m_analysis = {};
    m_items->clear();
    m_hint->show();
    m_copy->setEnabled(false);
    m_save->setEnabled(false);
}

void ItemPanel::copy() const
{
    // Tabs between the values let a spreadsheet put each in a cell of its own.
    QGuiApplication::clipboard()->setText(
        qtText(scores::itemTableText(m_analysis, scores::Format::TabSeparated)));
}
