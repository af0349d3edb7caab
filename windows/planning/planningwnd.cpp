#include "windows/planning/planningwnd.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cstring>
#include <functional>

#include "model/numbertext.h"
#include "windows/planning/answerchart.h"
#include "windows/planning/answertable.h"

using namespace Qt::StringLiterals;
using planning::Input;
using planning::Question;
using planning::specOf;
namespace mp = model::planning;

namespace {

struct PageSpec
{
    const char *name; // of the page, and the first part of its controls' names
    const char *tab;
    const char *answerCaption;
};

constexpr std::array<PageSpec, planning::allQuestions.size()> pages{{
    {"test", "Test", "Subjects needed"},
    {"power", "Power", "Power of the test"},
    {"precision", "Precision", "Subjects needed"},
    {"twoGroups", "Two groups", "Subjects needed per group"},
}};

struct AxisSpec
{
    const char *name;
    const char *caption;
    const char *accessibleName;
};

constexpr std::array<AxisSpec, 2> axisSpecs{{
    {"row", "Down the rows", "Rows"},
    {"column", "Across the columns", "Columns"},
}};

constexpr auto references
    = "<p>Bonett, D. G. (2002). Sample size requirements for testing and estimating "
      "coefficient alpha. <i>Journal of Educational and Behavioral Statistics, 27</i>, "
      "335–340.</p>"
      "<p>Bonett, D. G. (2003). Sample size requirements for comparing two alpha coefficients. "
      "<i>Applied Psychological Measurement, 27</i>, 72–74.</p>"
      "<p>Bonett, D. G., &amp; Wright, T. A. (2015). Cronbach's alpha reliability: Interval "
      "estimation, hypothesis testing, and sample size planning. <i>Journal of Organizational "
      "Behavior, 36</i>, 3–15.</p>"
      "<p>Feldt, L. S. (1965). The approximate sampling distribution of Kuder–Richardson "
      "reliability coefficient twenty. <i>Psychometrika, 30</i>, 357–370.</p>";

const QString pointerHint = u"Point at the curve to read its values."_s;

const PageSpec &pageOf(Question question)
{
    return pages[std::size_t(question)];
}

QGroupBox *newGroup(const QString &title, const QString &name, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(name);
    return group;
}

QLabel *newCaption(const QString &text, const QString &name, QWidget *buddy, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setObjectName(name);
    caption->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return caption;
}

// Selectable by keyboard as well, so that Tab and screen readers reach it.
void makeReadable(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::StrongFocus);
}

QPushButton *newButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

// A full stop separates the decimals whatever the user's locale, as in the calculator.
QAbstractSpinBox *newSpinBox(const planning::InputSpec &spec, double value, QWidget *parent)
{
    QAbstractSpinBox *box = nullptr;
    if (spec.decimals == 0) {
        auto *whole = new QSpinBox(parent);
        whole->setRange(int(spec.minimum), int(spec.maximum));
        whole->setSingleStep(int(spec.step));
        whole->setValue(int(value));
        box = whole;
    } else {
        auto *fraction = new QDoubleSpinBox(parent);
        fraction->setDecimals(spec.decimals);
        fraction->setRange(spec.minimum, spec.maximum);
        fraction->setSingleStep(spec.step);
        fraction->setValue(value);
        box = fraction;
    }
    box->setLocale(QLocale::c());
    box->setAccelerated(true);
    return box;
}

void setSpinValue(QAbstractSpinBox *box, double value)
{
    if (auto *fraction = qobject_cast<QDoubleSpinBox *>(box))
        fraction->setValue(value);
    else
        static_cast<QSpinBox *>(box)->setValue(int(value));
}

QString limitsText(Input input)
{
    const planning::InputSpec &spec = specOf(input);
    return u"%1 from %2 to %3"_s.arg(QString::fromUtf8(spec.caption),
                                     planning::valueText(input, spec.minimum),
                                     planning::valueText(input, spec.maximum));
}

QString problemText(mp::RangeProblem problem, Input rows, Input columns)
{
    switch (problem) {
    case mp::RangeProblem::None:
        return {};
    case mp::RangeProblem::Empty:
        return u"No table: each step must be more than zero."_s;
    case mp::RangeProblem::Backwards:
        return u"No table: each range must run upwards, from its smaller value to its larger."_s;
    case mp::RangeProblem::OutsideLimits:
        return u"No table: each range must stay within its input's limits, %1; %2."_s.arg(
            limitsText(rows), limitsText(columns));
    case mp::RangeProblem::TooManyCells:
        return u"No table: it would have more than %1 cells. Take larger steps or narrower "
               "ranges."_s.arg(QString::fromStdString(model::groupedText(mp::largestTable)));
    }
    Q_UNREACHABLE();
    return {};
}

// A table's range box, set for the values of one input.
void fitRangeBox(QDoubleSpinBox *box, Input input)
{
    const planning::InputSpec &spec = specOf(input);
    box->setDecimals(spec.decimals);
    box->setRange(0, planning::tableLimit(input));
    box->setSingleStep(spec.step);
}

// As wide as the widest any table input needs, so that changing the question or an axis's
// input moves nothing: the number of subjects alone would otherwise widen the window.
int widestRangeBox(QDoubleSpinBox *box)
{
    box->ensurePolished();
    int widest = 0;
    for (const Question question : planning::allQuestions) {
        for (const Input input : planning::tableInputs(question)) {
            fitRangeBox(box, input);
            widest = std::max(widest, box->sizeHint().width());
        }
    }
    return widest;
}

int longestCaption()
{
    int longest = 0;
    for (std::size_t input = 0; input < planning::inputCount; ++input)
        longest = std::max(longest, int(std::strlen(specOf(Input(input)).caption)));
    return longest;
}

// Asks where to save, starting in the user's documents, and says so when writing fails.
void askToSave(QWidget *window, const QString &title, const QString &fileName,
               const QString &filter, const std::function<bool(const QString &path)> &save)
{
    const QString suggested
        = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
              .filePath(fileName);
    const QString path = QFileDialog::getSaveFileName(window, title, suggested, filter);
    if (!path.isEmpty() && !save(path)) {
        QMessageBox::warning(
            window, title,
            u"The file could not be saved as %1."_s.arg(QDir::toNativeSeparators(path)));
    }
}

} // namespace

PlanningWnd::PlanningWnd(const mp::TestQuestion &start)
    : m_inputs(planning::startingInputs(start))
{
    setWindowTitle(u"Planning"_s);
    for (const Question question : planning::allQuestions) {
        const Input along = planning::chartInput(question);
        m_tableSetups[std::size_t(question)]
            = {along, specOf(along).table, Input::Items, specOf(Input::Items).table};
    }

    // Built in reading order, which is also the order Tab follows.
    auto *layout = new QVBoxLayout(centralWidget());
    auto *sides = new QSplitter(Qt::Horizontal, centralWidget());
    sides->setObjectName(u"sides"_s);
    sides->setChildrenCollapsible(false);
    layout->addWidget(sides, 1);

    auto *inputs = new QWidget(sides);
    inputs->setObjectName(u"inputsSide"_s);
    auto *inputsLayout = new QVBoxLayout(inputs);
    inputsLayout->setContentsMargins({});
    createStudyInputs(inputs);
    createQuestions(inputs);
    createReport(inputs);
    inputsLayout->addStretch();

    auto *results = new QSplitter(Qt::Vertical, sides);
    results->setObjectName(u"resultsSide"_s);
    results->setChildrenCollapsible(false);
    createChart(results);
    createTable(results);
    results->setStretchFactor(0, 1);
    results->setStretchFactor(1, 1);
    sides->setStretchFactor(1, 1);
    createReferences(centralWidget());

    connect(m_questions, &QTabWidget::currentChanged, this, &PlanningWnd::questionChanged);
    questionChanged();
}

// Its own size, unless the screen is smaller: known only once the style has sized the
// controls, just before the window first shows.
void PlanningWnd::showEvent(QShowEvent *event)
{
    if (!std::exchange(m_sized, true))
        resize(sizeHint().boundedTo(screen()->availableGeometry().size()));
    Window::showEvent(event);
}

PlanningWnd *PlanningWnd::instance(const mp::TestQuestion &start)
{
    return singleInstance<PlanningWnd>(start);
}

void PlanningWnd::createStudyInputs(QWidget *parent)
{
    QGroupBox *group = newGroup(u"Study"_s, u"studyGroup"_s, parent);
    parent->layout()->addWidget(group);
    auto *form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    addInputRow(form, Input::Items, {});
    addInputRow(form, Input::TypeOneRate, {});
    addInputRow(form, Input::Dropout, {});
}

void PlanningWnd::createQuestions(QWidget *parent)
{
    m_questions = new QTabWidget(parent);
    m_questions->setObjectName(u"questions"_s);
    parent->layout()->addWidget(m_questions);
    for (const Question question : planning::allQuestions) {
        const PageSpec &spec = pageOf(question);
        const QString name = QString::fromUtf8(spec.name);
        auto *page = new QWidget;
        page->setObjectName(name + u"Page"_s);
        m_questions->addTab(page, QString::fromUtf8(spec.tab));
        auto *form = new QFormLayout(page);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        for (const Input input : planning::pageInputs(question))
            addInputRow(form, input, name);

        Answers &answers = m_answers[std::size_t(question)];
        answers.answer
            = addAnswerRow(form, QString::fromUtf8(spec.answerCaption), name + u"Answer"_s);
        answers.recruit = addAnswerRow(form, u"Allowing for dropout"_s, name + u"Recruit"_s);
        // Room on one line for up to four digits; longer answers, in words or past ten
        // million, take a second line rather than widening the window.
        const int room = answers.recruit->fontMetrics().horizontalAdvance(
            planning::recruitText(question, {mp::SampleSize::Outcome::Finite, 9999}));
        answers.answer->setMinimumWidth(room);
        answers.recruit->setMinimumWidth(room);
        if (question == Question::Test) {
            m_calculatorNote = new QLabel(page);
            m_calculatorNote->setObjectName(u"calculatorNote"_s);
            m_calculatorNote->setWordWrap(true);
            makeReadable(m_calculatorNote);
            m_calculatorNote->hide();
            form->addRow(m_calculatorNote);
        }
    }
}

void PlanningWnd::addInputRow(QFormLayout *form, Input input, const QString &page)
{
    const planning::InputSpec &spec = specOf(input);
    const QString name = page + QString::fromUtf8(spec.name);
    QWidget *const parent = form->parentWidget();
    QWidget *field = nullptr;
    QAbstractSpinBox *box = nullptr;
    // The Type I error rate comes with its tails, on one row.
    if (input == Input::TypeOneRate) {
        field = new QWidget(parent);
        field->setObjectName(name + u"Row"_s);
        auto *row = new QHBoxLayout(field);
        row->setContentsMargins({});
        box = newSpinBox(spec, m_inputs[input], field);
        row->addWidget(box);
        m_tails = new QComboBox(field);
        m_tails->setObjectName(u"tails"_s);
        m_tails->setAccessibleName(u"Tails"_s);
        m_tails->addItem(u"two-tailed"_s, int(mp::Tails::Two));
        m_tails->addItem(u"one-tailed"_s, int(mp::Tails::One));
        m_tails->setCurrentIndex(m_inputs.tails == mp::Tails::Two ? 0 : 1);
        connect(m_tails, &QComboBox::currentIndexChanged, this, [this] {
            m_inputs.tails = mp::Tails(m_tails->currentData().toInt());
            recompute();
        });
        row->addWidget(m_tails);
        row->addStretch();
    } else {
        box = newSpinBox(spec, m_inputs[input], parent);
        field = box;
    }
    box->setObjectName(name);
    form->addRow(newCaption(QString::fromUtf8(spec.caption), name + u"Caption"_s, box, parent),
                 field);
    m_spinBoxes.emplace_back(input, box);

    if (auto *fraction = qobject_cast<QDoubleSpinBox *>(box)) {
        connect(fraction, &QDoubleSpinBox::valueChanged, this,
                [this, input, box](double value) { setInput(input, value, box); });
    } else {
        connect(static_cast<QSpinBox *>(box), &QSpinBox::valueChanged, this,
                [this, input, box](int value) { setInput(input, value, box); });
    }
}

QLabel *PlanningWnd::addAnswerRow(QFormLayout *form, const QString &caption, const QString &name)
{
    QWidget *const parent = form->parentWidget();
    auto *answer = new QLabel(parent);
    answer->setObjectName(name);
    QFont bold = answer->font();
    bold.setBold(true);
    answer->setFont(bold);
    answer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    answer->setWordWrap(true);
    makeReadable(answer);
    form->addRow(newCaption(caption, name + u"Caption"_s, answer, parent), answer);
    return answer;
}

void PlanningWnd::createReport(QWidget *parent)
{
    QGroupBox *group = newGroup(u"Report"_s, u"reportGroup"_s, parent);
    parent->layout()->addWidget(group);
    auto *layout = new QVBoxLayout(group);
    m_report = new QPlainTextEdit(group);
    m_report->setObjectName(u"report"_s);
    m_report->setAccessibleName(u"Report"_s);
    m_report->setReadOnly(true);
    m_report->setTabChangesFocus(true);
    // Room for a report of a few lines, at the platform's font.
    m_report->setMinimumHeight(m_report->fontMetrics().lineSpacing() * 6);
    layout->addWidget(m_report);
    QPushButton *copy = newButton(u"Copy report"_s, u"copyReport"_s, group);
    connect(copy, &QPushButton::clicked, this, &PlanningWnd::copyReport);
    layout->addLayout(buttonRow({copy}));
}

void PlanningWnd::createReferences(QWidget *parent)
{
    QGroupBox *sources = newGroup(u"References"_s, u"referencesGroup"_s, parent);
    parent->layout()->addWidget(sources);
    auto *sourcesLayout = new QVBoxLayout(sources);
    auto *list = new QLabel(QString::fromUtf8(references), sources);
    list->setObjectName(u"references"_s);
    list->setTextFormat(Qt::RichText);
    list->setWordWrap(true);
    makeReadable(list);
    sourcesLayout->addWidget(list);
}

void PlanningWnd::createChart(QWidget *parent)
{
    QGroupBox *group = newGroup(u"Chart"_s, u"chartGroup"_s, parent);
    auto *layout = new QVBoxLayout(group);
    m_chart = new AnswerChart(group);
    m_chart->setObjectName(u"chart"_s);
    layout->addWidget(m_chart, 1);

    m_pointed = new QLabel(pointerHint, group);
    m_pointed->setObjectName(u"pointedValue"_s);
    makeReadable(m_pointed);
    connect(m_chart, &AnswerChart::pointed, m_pointed, [this](const QString &text) {
        m_pointed->setText(text.isEmpty() ? pointerHint : text);
    });
    layout->addWidget(m_pointed);

    QPushButton *copy = newButton(u"Copy chart"_s, u"copyChart"_s, group);
    QPushButton *save = newButton(u"Save chart…"_s, u"saveChart"_s, group);
    connect(copy, &QPushButton::clicked, this, &PlanningWnd::copyChart);
    connect(save, &QPushButton::clicked, this, &PlanningWnd::askToSaveChart);
    layout->addLayout(buttonRow({copy, save}));
}

void PlanningWnd::createTable(QWidget *parent)
{
    QGroupBox *group = newGroup(u"Table"_s, u"tableGroup"_s, parent);
    auto *layout = new QVBoxLayout(group);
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

        controls.input = new QComboBox(group);
        controls.input->setObjectName(name + u"Input"_s);
        // As wide as the longest caption, so that nothing moves when the question changes.
        controls.input->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        controls.input->setMinimumContentsLength(longestCaption());
        axes->addWidget(newCaption(QString::fromUtf8(spec.caption), name + u"InputCaption"_s,
                                   controls.input, group),
                        row, 0);
        axes->addWidget(controls.input, row, 1, 1, 6);
        connect(controls.input, &QComboBox::currentIndexChanged, this,
                [this, axis] { tableInputChosen(axis); });

        int column = 1;
        for (const auto &[box, part, caption] :
             {std::tuple{&controls.from, u"From"_s, u"from"_s},
              std::tuple{&controls.to, u"To"_s, u"to"_s},
              std::tuple{&controls.step, u"Step"_s, u"step"_s}}) {
            *box = new QDoubleSpinBox(group);
            (*box)->setObjectName(name + part);
            (*box)->setLocale(QLocale::c());
            QLabel *label = newCaption(caption, name + part + u"Caption"_s, *box, group);
            (*box)->setAccessibleName(accessible + u' ' + caption);
            axes->addWidget(label, row + 1, column++, Qt::AlignRight);
            axes->addWidget(*box, row + 1, column++);
            connect(*box, &QDoubleSpinBox::valueChanged, this, &PlanningWnd::tableRangeChanged);
        }
    }
    const int rangeWidth = widestRangeBox(m_axes[0].from);
    for (const AxisControls &controls : m_axes) {
        for (QDoubleSpinBox *box : {controls.from, controls.to, controls.step})
            box->setMinimumWidth(rangeWidth);
    }

    // Labels that only show a text have no accessible name: screen readers read the text.
    m_tableMessage = new QLabel(group);
    m_tableMessage->setObjectName(u"tableMessage"_s);
    m_tableMessage->setWordWrap(true);
    QFont bold = m_tableMessage->font();
    bold.setBold(true);
    m_tableMessage->setFont(bold);
    makeReadable(m_tableMessage);
    m_tableMessage->hide();
    layout->addWidget(m_tableMessage);

    m_table = new AnswerTable(this);
    m_table->setObjectName(u"answerTable"_s);
    auto *view = new QTableView(group);
    view->setObjectName(u"table"_s);
    view->setAccessibleName(u"Table of answers"_s);
    view->setModel(m_table);
    view->setTabKeyNavigation(false);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A few rows in sight at any font.
    view->setMinimumHeight(view->verticalHeader()->defaultSectionSize() * 4);
    layout->addWidget(view, 1);

    m_copyTable = newButton(u"Copy table"_s, u"copyTable"_s, group);
    m_saveTable = newButton(u"Save table…"_s, u"saveTable"_s, group);
    connect(m_copyTable, &QPushButton::clicked, this, &PlanningWnd::copyTable);
    connect(m_saveTable, &QPushButton::clicked, this, &PlanningWnd::askToSaveTable);
    layout->addLayout(buttonRow({m_copyTable, m_saveTable}));
}

Question PlanningWnd::currentQuestion() const
{
    return planning::allQuestions[std::size_t(std::max(m_questions->currentIndex(), 0))];
}

// An input shown on two pages is one value: both spin boxes follow it.
void PlanningWnd::setInput(Input input, double value, const QAbstractSpinBox *changed)
{
    m_inputs[input] = value;
    for (const auto &[shown, box] : m_spinBoxes) {
        // Setting a value rewrites the text, so the box being typed in is left alone.
        if (shown == input && box != changed) {
            const QSignalBlocker quiet(box);
            setSpinValue(box, value);
        }
    }
    recompute();
}

void PlanningWnd::questionChanged()
{
    // An interval has two sides, whatever the tests use.
    m_tails->setEnabled(currentQuestion() != Question::Precision);
    m_pointed->setText(pointerHint);
    showTableSetup();
    recompute();
}

void PlanningWnd::recompute()
{
    for (const Question question : planning::allQuestions) {
        const planning::Answer answer = planning::answerOf(question, m_inputs);
        const Answers &labels = m_answers[std::size_t(question)];
        // Named by their captions, the answers reach screen readers as descriptions.
        for (const auto &[label, text] :
             {std::pair{labels.answer, planning::answerText(question, answer)},
              std::pair{labels.recruit,
                        planning::recruitText(question,
                                              planning::recruitOf(question, answer, m_inputs))}}) {
            label->setText(text);
            label->setAccessibleDescription(text);
        }
    }
    const QString note = planning::calculatorNote(m_inputs);
    m_calculatorNote->setText(note);
    m_calculatorNote->setVisible(!note.isEmpty());

    const Question question = currentQuestion();
    m_chart->plot(question, m_inputs);
    updateTable();
    m_report->setPlainText(planning::reportOf(question, m_inputs));
}

void PlanningWnd::showTableSetup()
{
    const TableSetup &setup = tableSetup();
    const std::array<std::pair<Input, mp::Range>, 2> axes{
        {{setup.rowInput, setup.rows}, {setup.columnInput, setup.columns}}};
    for (std::size_t axis = 0; axis < axes.size(); ++axis) {
        const auto &[input, range] = axes[axis];
        const AxisControls &controls = m_axes[axis];
        const QSignalBlocker quietInput(controls.input);
        const QSignalBlocker quietFrom(controls.from);
        const QSignalBlocker quietTo(controls.to);
        const QSignalBlocker quietStep(controls.step);

        controls.input->clear();
        for (const Input choice : planning::tableInputs(currentQuestion()))
            controls.input->addItem(QString::fromUtf8(specOf(choice).caption), int(choice));
        controls.input->setCurrentIndex(controls.input->findData(int(input)));

        for (QDoubleSpinBox *box : {controls.from, controls.to, controls.step})
            fitRangeBox(box, input);
        controls.from->setValue(range.from);
        controls.to->setValue(range.to);
        controls.step->setValue(range.step);
    }
}

// Choosing for one axis the input of the other swaps the two.
void PlanningWnd::tableInputChosen(std::size_t axis)
{
    TableSetup &setup = tableSetup();
    const auto chosen = Input(m_axes[axis].input->currentData().toInt());
    Input &mine = axis == 0 ? setup.rowInput : setup.columnInput;
    const Input other = axis == 0 ? setup.columnInput : setup.rowInput;
    if (chosen == other) {
        std::swap(setup.rowInput, setup.columnInput);
        std::swap(setup.rows, setup.columns);
    } else {
        mine = chosen;
        (axis == 0 ? setup.rows : setup.columns) = specOf(chosen).table;
    }
    showTableSetup();
    updateTable();
}

void PlanningWnd::tableRangeChanged()
{
    TableSetup &setup = tableSetup();
    setup.rows = {m_axes[0].from->value(), m_axes[0].to->value(), m_axes[0].step->value()};
    setup.columns = {m_axes[1].from->value(), m_axes[1].to->value(), m_axes[1].step->value()};
    updateTable();
}

void PlanningWnd::updateTable()
{
    const TableSetup &setup = tableSetup();
    const planning::InputSpec &rows = specOf(setup.rowInput);
    const planning::InputSpec &columns = specOf(setup.columnInput);
    const mp::RangeProblem problem = mp::checkTable(
        setup.rows, rows.minimum, rows.maximum, setup.columns, columns.minimum, columns.maximum);
    const QString message = problemText(problem, setup.rowInput, setup.columnInput);
    const bool newMessage = message != m_tableMessage->text() && !message.isEmpty();
    m_tableMessage->setText(message);
    m_tableMessage->setVisible(!message.isEmpty());
    m_copyTable->setEnabled(message.isEmpty());
    m_saveTable->setEnabled(message.isEmpty());
    if (newMessage) {
        QAccessibleEvent alert(m_tableMessage, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
    if (problem != mp::RangeProblem::None) {
        m_table->clear();
        return;
    }
    m_table->compute(currentQuestion(), m_inputs, {setup.rowInput, mp::values(setup.rows)},
                     {setup.columnInput, mp::values(setup.columns)});
}

void PlanningWnd::copyReport() const
{
    QGuiApplication::clipboard()->setText(m_report->toPlainText());
}

bool PlanningWnd::saveChart(const QString &path) const
{
    return m_chart->grab().save(path, "PNG");
}

void PlanningWnd::copyChart() const
{
    QGuiApplication::clipboard()->setImage(m_chart->grab().toImage());
}

void PlanningWnd::askToSaveChart()
{
    askToSave(this, u"Save chart"_s, u"chart.png"_s, u"PNG images (*.png)"_s,
              [this](const QString &path) { return saveChart(path); });
}

bool PlanningWnd::saveTable(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(m_table->text(AnswerTable::Format::Csv).toUtf8());
    return file.commit();
}

void PlanningWnd::copyTable() const
{
    QGuiApplication::clipboard()->setText(m_table->text(AnswerTable::Format::TabSeparated));
}

void PlanningWnd::askToSaveTable()
{
    askToSave(this, u"Save table"_s, u"table.csv"_s, u"CSV files (*.csv)"_s,
              [this](const QString &path) { return saveTable(path); });
}
