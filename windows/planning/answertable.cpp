#include "windows/planning/answertable.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

// Long enough for most grids, short enough that typing never waits for a large one.
constexpr qint64 inlineMilliseconds = 10;

// Cell i of the grid, row after row; a pure function of its arguments, safe on any thread.
mp::Answer cellAt(const mp::QuestionSpec &question, const mp::Inputs &at,
                  const AnswerTable::Axis &rows, const AnswerTable::Axis &columns, bool toRecruit,
                  std::size_t i)
{
    const std::size_t width = columns.values.size();
    return mp::tableCell(question, at, rows.input, rows.values[i / width], columns.input,
                         columns.values[i % width], toRecruit);
}

} // namespace

AnswerTable::AnswerTable(QObject *parent)
    : QAbstractTableModel(parent)
    , m_rest(u"table"_s, [this](std::optional<Answers> rest) { takeTheRest(std::move(rest)); })
{ }

void AnswerTable::compute(const mp::QuestionSpec &question, const mp::Inputs &inputs, Axis rows,
                          Axis columns, bool toRecruit)
{
    m_rest.cancel();
    const std::size_t count = rows.values.size() * columns.values.size();
    Answers cells;
    cells.reserve(count);
    QElapsedTimer clock;
    clock.start();
    while (cells.size() < count && clock.elapsed() < inlineMilliseconds)
        cells.push_back(cellAt(question, inputs, rows, columns, toRecruit, cells.size()));
    const std::size_t done = cells.size();
    // Pending cells keep the values they had, so that a grid of the same shape changes only
    // where a cell is done and differs.
    for (std::size_t i = done; i < count; ++i)
        cells.push_back(i < m_cells.size() ? m_cells[i] : mp::Answer{});
    if (done < count) {
        // Once the window has shown this change: on one core the worker would slow it down.
        m_rest.start(
            [&question, inputs, rows, columns, toRecruit, done,
             count](QPromise<Answers> &promise) -> std::optional<Answers> {
                Answers rest;
                rest.reserve(count - done);
                for (std::size_t i = done; i < count; ++i) {
                    if (promise.isCanceled())
                        return std::nullopt;
                    rest.push_back(cellAt(question, inputs, rows, columns, toRecruit, i));
                }
                return rest;
            },
            BackgroundJob<Answers>::Start::AfterPostedEvents);
    }
    const std::size_t wasDone = std::exchange(m_done, done);
    m_question = &question;
    m_inputs = inputs;
    m_toRecruit = toRecruit;

    const bool sameShape = !m_cells.empty() && rows.values.size() == m_rows.values.size()
        && columns.values.size() == m_columns.values.size() && cells.size() == m_cells.size();
    if (!sameShape) {
        beginResetModel();
        m_cells = std::move(cells);
        m_rows = std::move(rows);
        m_columns = std::move(columns);
        endResetModel();
        if (isComplete())
            emit completed();
        return;
    }

    const bool rowsChanged = rows != m_rows;
    const bool columnsChanged = columns != m_columns;
    // The smallest block that holds every changed cell.
    const std::size_t width = m_columns.values.size();
    int top = rowCount();
    int bottom = -1;
    int left = columnCount();
    int right = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == m_cells[i] && i < done && i < wasDone)
            continue;
        const int row = int(i / width);
        const int column = int(i % width);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, column);
        right = std::max(right, column);
    }
    m_cells = std::move(cells);
    m_rows = std::move(rows);
    m_columns = std::move(columns);
    if (rowsChanged)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    if (columnsChanged)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (bottom >= 0)
        emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole});
    if (isComplete())
        emit completed();
}

void AnswerTable::takeTheRest(std::optional<Answers> rest)
{
    if (!rest || m_done + rest->size() != m_cells.size())
        return;
    const std::size_t first = m_done;
    std::copy(rest->begin(), rest->end(), m_cells.begin() + std::ptrdiff_t(first));
    m_done = m_cells.size();
    const int width = columnCount();
    emit dataChanged(index(int(first) / width, 0), index(rowCount() - 1, width - 1),
                     {Qt::DisplayRole});
    emit completed();
}

void AnswerTable::complete()
{
    if (!isComplete())
        takeTheRest(m_rest.wait());
}

void AnswerTable::clear()
{
    m_rest.cancel();
    m_done = 0;
    beginResetModel();
    m_question = nullptr;
    m_cells.clear();
    m_rows.values.clear();
    m_columns.values.clear();
    endResetModel();
}

QString AnswerTable::text(Format format)
{
    complete();
    const bool csv = format == Format::Csv;
    if (!m_question) {
        // Nothing computed: the corner alone. No caption has a comma or a quote to escape.
        return qtText(mp::tableCorner(m_rows.input, m_columns.input)) + (csv ? u"\r\n"_s : u"\n"_s);
    }
    return qtText(mp::tableText(*m_question, m_inputs, m_rows.input, m_rows.values, m_columns.input,
                                m_columns.values, m_cells, m_toRecruit,
                                csv ? mp::TableFormat::Csv : mp::TableFormat::TabSeparated));
}

const mp::Answer &AnswerTable::cell(std::size_t row, std::size_t column) const
{
    return m_cells[row * m_columns.values.size() + column];
}

int AnswerTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_cells.empty() ? 0 : int(m_rows.values.size());
}

int AnswerTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_cells.empty() ? 0 : int(m_columns.values.size());
}

QVariant AnswerTable::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const std::size_t i
            = std::size_t(index.row()) * m_columns.values.size() + std::size_t(index.column());
        if (i >= m_done)
            return u"…"_s;
        return qtText(mp::cellText(m_cells[i]));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant AnswerTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    const Axis &axis = orientation == Qt::Vertical ? m_rows : m_columns;
    if (section < 0 || std::size_t(section) >= axis.values.size())
        return {};
    const QString value = qtText(mp::valueText(axis.input, axis.values[std::size_t(section)]));
    switch (role) {
    case Qt::DisplayRole:
        return value;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return QString(qtText(mp::specOf(axis.input).caption) + u' ' + value);
    // Numbers line up by their last digit, as in the cells.
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}
