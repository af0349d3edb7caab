#include "windows/planning/answertable.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using planning::specOf;
using planning::valueText;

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

void AnswerTable::compute(planning::Question question, const planning::Inputs &inputs, Axis rows,
                          Axis columns)
{
    beginResetModel();
    m_cells.clear();
    m_cells.reserve(rows.values.size() * columns.values.size());
    planning::Inputs cell = inputs;
    for (const double row : rows.values) {
        cell[rows.input] = row;
        for (const double column : columns.values) {
            cell[columns.input] = column;
            m_cells.push_back(planning::answerOf(question, cell));
        }
    }
    m_rows = std::move(rows);
    m_columns = std::move(columns);
    endResetModel();
}

void AnswerTable::clear()
{
    beginResetModel();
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

    QStringList line{field(QString::fromUtf8(specOf(m_rows.input).caption) + u" \\ "_s
                           + QString::fromUtf8(specOf(m_columns.input).caption))};
    for (const double column : m_columns.values)
        line.append(field(valueText(m_columns.input, column)));
    QString text = line.join(separator) + lineEnd;

    for (std::size_t row = 0; row < m_rows.values.size(); ++row) {
        line = {field(valueText(m_rows.input, m_rows.values[row]))};
        for (std::size_t column = 0; column < m_columns.values.size(); ++column)
            line.append(field(planning::cellText(cell(row, column))));
        text += line.join(separator) + lineEnd;
    }
    return text;
}

const planning::Answer &AnswerTable::cell(std::size_t row, std::size_t column) const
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
        return planning::cellText(cell(std::size_t(index.row()), std::size_t(index.column())));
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
    const QString value = valueText(axis.input, axis.values[std::size_t(section)]);
    switch (role) {
    case Qt::DisplayRole:
        return value;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return QString(QString::fromUtf8(specOf(axis.input).caption) + u' ' + value);
    // Numbers line up by their last digit, as in the cells.
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}
