#include "windows/planning/tablepanel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

#include "model/captions.h"
#include "windows/planning/answertable.h"
#include "windows/planning/numberbox.h"
#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
namespace captions = model::planning::captions;

namespace {

struct AxisSpec
{
    const char *name;
    const char *caption;
    const char *accessibleName;
};

constexpr std::array<AxisSpec, 2> axisSpecs{{
    {"row", captions::tableRows.data(), captions::tableRowsName.data()},
    {"column", captions::tableColumns.data(), captions::tableColumnsName.data()},
}};

// A table's range box, set for the values of one input: any of them can be typed, and one
// outside the input's limits is refused with the table's message.
void fitRangeBox(NumberBox *box, mp::Input input)
{
    box->setSpec(mp::tableRangeSpec(input));
}

// As wide as the widest any table input needs, so that changing the question or an axis's
// input moves nothing: the number of subjects alone would otherwise widen the window.
int widestRangeBox(NumberBox *box)
{
    const QSignalBlocker quiet(box);
    box->ensurePolished();
    int widest = 0;
    for (const mp::QuestionSpec &question : mp::questions()) {
        for (const mp::Input input : question.inputs) {
            fitRangeBox(box, input);
            widest = std::max(widest, box->sizeHint().width());
        }
    }
    return widest;
}

int longestCaption()
{
    int longest = 0;
    for (std::size_t input = 0; input < mp::inputCount; ++input)
        longest = std::max(longest, int(mp::specOf(mp::Input(input)).caption.size()));
    return longest;
}

} // namespace

TablePanel::TablePanel(QWidget *parent)
    : QGroupBox(qtText(captions::table), parent)
    , m_question(&mp::questions().front())
    , m_table(new AnswerTable(this))
{
    setObjectName(u"tableGroup"_s);
    m_setups = examplePlan().tables;

    auto *layout = new QVBoxLayout(this);
    auto *axes = new QGridLayout;
    auto *axesRow = new QHBoxLayout;
    axesRow->addLayout(axes);
    axesRow->addStretch();
    layout->addLayout(axesRow);
    for (std::size_t axis = 0; axis < axisSpecs.size(); ++axis) {
        const AxisSpec &spec = axisSpecs[axis];
        const QString name = QString::fromUtf8(spec.name);
        const QString accessible = QString::fromUtf8(spec.accessibleName);
        // The input on one line and its range below it, so the window stays narrow enough for
        // a laptop's screen at 150 %.
        const int row = 2 * int(axis);
        AxisControls &controls = m_axes[axis];

        controls.input = new QComboBox(this);
        controls.input->setObjectName(name + u"Input"_s);
        // As wide as the longest caption, so that nothing moves when the question changes.
        controls.input->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        controls.input->setMinimumContentsLength(longestCaption());
        axes->addWidget(newCaption(QString::fromUtf8(spec.caption), name + u"InputCaption"_s,
                                   controls.input, this),
                        row, 0);
        axes->addWidget(controls.input, row, 1, 1, 6);
        connect(controls.input, &QComboBox::currentIndexChanged, this,
                [this, axis] { inputChosen(axis); });

        int column = 1;
        for (const auto &[box, part, caption] :
             {std::tuple{&controls.from, u"From"_s, u"from"_s},
              std::tuple{&controls.to, u"To"_s, u"to"_s},
              std::tuple{&controls.step, u"Step"_s, u"step"_s}}) {
            *box = new NumberBox(mp::specOf(mp::Input::Items), this);
            (*box)->setObjectName(name + part);
            QLabel *label = newCaption(caption, name + part + u"Caption"_s, *box, this);
            (*box)->setAccessibleName(accessible + u' ' + caption);
            axes->addWidget(label, row + 1, column++, Qt::AlignRight);
            axes->addWidget(*box, row + 1, column++);
            connect(*box, &QDoubleSpinBox::valueChanged, this, &TablePanel::rangeChanged);
            connect(*box, &NumberBox::problemChanged, this, [this](const QString &problem) {
                m_typingProblem = problem;
                m_note.clear();
                recompute();
            });
            connect(*box, &NumberBox::kept, this, [this](const QString &note) {
                m_note = note;
                recompute();
            });
        }
    }
    const int rangeWidth = widestRangeBox(m_axes[0].from);
    for (const AxisControls &controls : m_axes) {
        for (NumberBox *box : {controls.from, controls.to, controls.step})
            box->setMinimumWidth(rangeWidth);
    }

    // Created in reading order, which Tab follows. Labels that only show a text have no
    // accessible name: screen readers read the text.
    m_recruit = new QCheckBox(qtText(captions::allowForDropout), this);
    m_recruit->setObjectName(u"allowForDropout"_s);
    connect(m_recruit, &QCheckBox::toggled, this, [this](bool checked) {
        m_recruiting = checked;
        recompute();
        emit setupChanged();
    });
    layout->addWidget(m_recruit);

    m_message = new QLabel(this);
    m_message->setObjectName(u"tableMessage"_s);
    m_message->setWordWrap(true);
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    makeReadable(m_message);
    m_message->hide();
    layout->addWidget(m_message);

    m_table->setObjectName(u"answerTable"_s);
    auto *view = new QTableView(this);
    view->setObjectName(u"table"_s);
    view->setAccessibleName(qtText(captions::tableOfAnswers));
    view->setModel(m_table);
    view->setTabKeyNavigation(false);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A few rows in sight at any font.
    view->setMinimumHeight(view->verticalHeader()->defaultSectionSize() * 4);
    layout->addWidget(view, 1);

    m_copy = newButton(qtText(captions::copyTable), u"copyTable"_s, this);
    m_save = newButton(qtText(captions::saveTable), u"saveTable"_s, this);
    connect(m_copy, &QPushButton::clicked, this, &TablePanel::copy);
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString path = askWhereToSave(this, u"Save table"_s,
                                            qtText(captions::fileName(*m_question, "table", "csv")),
                                            u"CSV files (*.csv)"_s, u"csv"_s);
        if (!path.isEmpty())
            saveOrSay(this, u"Save table"_s, path, [this](const QString &to) { return save(to); });
    });
    layout->addLayout(buttonRow({m_copy, m_save}));
}

void TablePanel::setQuestion(const mp::QuestionSpec &question)
{
    m_question = &question;
    showSetup();
    showRecruiting();
    recompute();
}

void TablePanel::setSetups(std::vector<TableSetup> setups)
{
    m_setups = std::move(setups);
    showSetup();
    recompute();
}

void TablePanel::setRecruiting(bool recruiting)
{
    m_recruiting = recruiting;
    showRecruiting();
    recompute();
}

void TablePanel::setInputs(const mp::Inputs &inputs)
{
    // Another design offers other inputs.
    const bool redesigned = inputs.design != m_inputs.design;
    m_inputs = inputs;
    if (redesigned)
        showSetup();
    recompute();
}

void TablePanel::showSetup()
{
    const TableSetup &shown = setup();
    const std::array<std::pair<mp::Input, mp::Range>, 2> axes{
        {{shown.rowInput, shown.rows}, {shown.columnInput, shown.columns}}};
    for (std::size_t axis = 0; axis < axes.size(); ++axis) {
        const auto &[input, range] = axes[axis];
        const AxisControls &controls = m_axes[axis];
        const QSignalBlocker quietInput(controls.input);
        const QSignalBlocker quietFrom(controls.from);
        const QSignalBlocker quietTo(controls.to);
        const QSignalBlocker quietStep(controls.step);

        controls.input->clear();
        for (const mp::Input choice : m_question->inputs) {
            if (mp::isShown(choice, m_inputs))
                controls.input->addItem(qtText(mp::specOf(choice).caption), int(choice));
        }
        controls.input->setCurrentIndex(controls.input->findData(int(input)));

        for (NumberBox *box : {controls.from, controls.to, controls.step})
            fitRangeBox(box, input);
        controls.from->setValue(range.from);
        controls.to->setValue(range.to);
        controls.step->setValue(range.step);
    }
}

// Choosing for one axis the input of the other swaps the two.
void TablePanel::inputChosen(std::size_t axis)
{
    TableSetup &changed = setup();
    changed = mp::withAxisInput(changed, axis == 0 ? mp::Axis::Rows : mp::Axis::Columns,
                                mp::Input(m_axes[axis].input->currentData().toInt()));
    showSetup();
    recompute();
    emit setupChanged();
}

void TablePanel::rangeChanged()
{
    TableSetup &changed = setup();
    changed.rows = {m_axes[0].from->value(), m_axes[0].to->value(), m_axes[0].step->value()};
    changed.columns = {m_axes[1].from->value(), m_axes[1].to->value(), m_axes[1].step->value()};
    m_note.clear();
    recompute();
    emit setupChanged();
}

// A power is not a number of subjects: its table has none to recruit, and the box says so by
// being neither ticked nor open to change.
void TablePanel::showRecruiting()
{
    const bool subjects = mp::recruits(*m_question);
    const QSignalBlocker quiet(m_recruit);
    m_recruit->setEnabled(subjects);
    m_recruit->setChecked(subjects && m_recruiting);
}

void TablePanel::recompute()
{
    const TableSetup &shown = setup();
    const mp::InputSpec &rows = mp::specOf(shown.rowInput);
    const mp::InputSpec &columns = mp::specOf(shown.columnInput);
    const mp::RangeProblem problem = mp::checkTable(
        shown.rows, rows.minimum, rows.maximum, shown.columns, columns.minimum, columns.maximum);
    // A range box's typed text comes first: the table waits for a valid value.
    const QString blocking = !m_typingProblem.isEmpty()
        ? m_typingProblem
        : qtText(mp::tableProblemText(problem, shown.rowInput, shown.columnInput));
    const QString message = blocking.isEmpty() ? m_note : blocking;
    const bool newMessage = message != m_message->text() && !message.isEmpty();
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_copy->setEnabled(blocking.isEmpty());
    m_save->setEnabled(blocking.isEmpty());
    if (newMessage) {
        QAccessibleEvent alert(m_message, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
    if (!m_typingProblem.isEmpty())
        return;
    if (problem != mp::RangeProblem::None) {
        m_table->clear();
        return;
    }
    m_table->compute(*m_question, m_inputs, {shown.rowInput, mp::values(shown.rows)},
                     {shown.columnInput, mp::values(shown.columns)},
                     m_recruiting && mp::recruits(*m_question));
}

QString TablePanel::save(const QString &path) const
{
    return writeFile(path, m_table->text(AnswerTable::Format::Csv).toUtf8());
}

void TablePanel::copy() const
{
    QGuiApplication::clipboard()->setText(m_table->text(AnswerTable::Format::TabSeparated));
}
