#include "windows/planning/answertable.h"

#include <QStringList>

#include <algorithm>
#include <array>

#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"'))
        return text;
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

} // namespace

AnswerTable::AnswerTable(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void AnswerTable::compute(const mp::QuestionSpec &question, const mp::Inputs &inputs, Axis rows,
                          Axis columns, bool toRecruit)
{
    std::vector<mp::Answer> cells;
    cells.reserve(rows.values.size() * columns.values.size());
    mp::Inputs at = inputs;
    for (const double row : rows.values) {
        at[rows.input] = row;
        for (const double column : columns.values) {
            at[columns.input] = column;
            const mp::Answer answer = question.answer(at);
            cells.push_back(toRecruit ? mp::Answer(mp::recruitOf(answer, at)) : answer);
        }
    }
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
        if (cells[i] == m_cells[i])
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
}

void AnswerTable::clear()
{
    beginResetModel();
    m_question = nullptr;
    m_cells.clear();
    m_rows.values.clear();
    m_columns.values.clear();
    endResetModel();
}

QString AnswerTable::text(Format format) const
{
    const bool csv = format == Format::Csv;
    const QString separator = csv ? u","_s : u"\t"_s;
    const QString lineEnd = csv ? u"\r\n"_s : u"\n"_s;
    const auto field = [csv](const QString &text) {
        return csv ? csvField(text) : text;
    };

    QString text;
    if (m_question) {
        const std::array varied{m_rows.input, m_columns.input};
        QString context = contextLine(*m_question, m_inputs, varied);
        if (m_toRecruit)
            context += u"; to recruit, allowing for %1 %2 dropout"_s.arg(
                qtText(mp::valueText(mp::Input::Dropout, m_inputs[mp::Input::Dropout])),
                qtText(mp::specOf(mp::Input::Dropout).unit));
        text = field(context) + lineEnd;
    }

    QStringList line{field(qtText(mp::specOf(m_rows.input).caption) + u" \\ "_s
                           + qtText(mp::specOf(m_columns.input).caption))};
    for (const double column : m_columns.values)
        line.append(field(qtText(mp::valueText(m_columns.input, column))));
    text += line.join(separator) + lineEnd;

    for (std::size_t row = 0; row < m_rows.values.size(); ++row) {
        line = {field(qtText(mp::valueText(m_rows.input, m_rows.values[row])))};
        for (std::size_t column = 0; column < m_columns.values.size(); ++column)
            line.append(field(qtText(mp::cellText(cell(row, column)))));
        text += line.join(separator) + lineEnd;
    }
    return text;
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
    case Qt::DisplayRole:
        return qtText(mp::cellText(cell(std::size_t(index.row()), std::size_t(index.column()))));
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
