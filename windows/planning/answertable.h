#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "model/questions.h"

// A question's answers over a grid of two of its inputs, one down the rows and one across
// the columns. Every cell is computed at once, so that the view, copying and saving all
// read the same answers. A grid of the same shape is updated in place, so that views keep
// their selection and scroll, and a screen reader its place.
class AnswerTable final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnswerTable)
public:
    struct Axis
    {
        model::planning::Input input;
        std::vector<double> values;
        friend bool operator==(const Axis &, const Axis &) = default;
    };
    enum class Format { TabSeparated, Csv };

    explicit AnswerTable(QObject *parent = nullptr);

    // The answers, or where toRecruit the subjects to recruit for the inputs' dropout.
    void compute(const model::planning::QuestionSpec &question,
                 const model::planning::Inputs &inputs, Axis rows, Axis columns,
                 bool toRecruit = false);
    void clear();

    // A first line of one field that names the question and every other input it reads, then
    // a header row of the columns' values and a header column of the rows' values; the corner
    // names both inputs as "rows \ columns". CSV follows RFC 4180: fields with a comma or a
    // quote are quoted, lines end in CR LF.
    QString text(Format format) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const model::planning::QuestionSpec *m_question = nullptr;
    model::planning::Inputs m_inputs;
    bool m_toRecruit = false;
    Axis m_rows{};
    Axis m_columns{};
    std::vector<model::planning::Answer> m_cells; // row after row

    const model::planning::Answer &cell(std::size_t row, std::size_t column) const;
};
