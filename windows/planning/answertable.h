#pragma once

#include <QAbstractTableModel>

#include <optional>
#include <vector>

#include "model/questions.h"
#include "windows/planning/backgroundjob.h"

// A question's answers over a grid of two of its inputs, one down the rows and one across
// the columns. A grid of the same shape is updated in place, so that views keep their
// selection and scroll, and a screen reader its place. The cells are computed on the GUI
// thread for a hundredth of a second, which most grids need at most; the rest follow
// from a worker thread of the tables' own pool, showing as pending until then, so typing never
// waits for a large grid nor for a simulation. Copying and saving wait for every cell. The
// table's worker goes with it, within a cell's time.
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
    // Every cell is computed.
    bool isComplete() const { return m_done == m_cells.size(); }
    // Computes the cells still pending here and now.
    void complete();

    // A first line of one field that names the question and every other input it reads, then
    // a header row of the columns' values and a header column of the rows' values; the corner
    // names both inputs as "rows \ columns". CSV follows RFC 4180: fields with a comma or a
    // quote are quoted, lines end in CR LF.
    QString text(Format format);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // Every cell is in: at once, or when the last pending one has come.
    void completed();

private:
    using Answers = std::vector<model::planning::Answer>;
    void takeTheRest(std::optional<Answers> rest);

    const model::planning::QuestionSpec *m_question = nullptr;
    model::planning::Inputs m_inputs;
    bool m_toRecruit = false;
    Axis m_rows{};
    Axis m_columns{};
    Answers m_cells; // row after row
    std::size_t m_done = 0; // cells computed; those after them are pending
    BackgroundJob<Answers> m_rest; // the pending cells

    const model::planning::Answer &cell(std::size_t row, std::size_t column) const;
};
