#include "windows/planning/planningwnd.h"

#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>

#include "windows/planning/chartpanel.h"
#include "windows/planning/parts.h"
#include "windows/planning/tablepanel.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
using mp::Input;

namespace {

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

// A full stop separates the decimals whatever the user's locale, as in the calculator.
QAbstractSpinBox *newSpinBox(const mp::InputSpec &spec, double value, QWidget *parent)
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

QString capitalised(std::string_view name)
{
    QString text = qtText(name);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

PlanningWnd::PlanningWnd(const mp::TestQuestion &start)
    : m_inputs(mp::startingInputs(start))
{
    setWindowTitle(u"Planning"_s);
    auto *content = new QWidget(this);
    content->setObjectName(u"content"_s);
    setCentralWidget(content);

    // Built in reading order, which is also the order Tab follows.
    auto *layout = new QVBoxLayout(content);
    auto *sides = new QSplitter(Qt::Horizontal, content);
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
    m_chart = new ChartPanel(results);
    m_table = new TablePanel(results);
    results->setStretchFactor(0, 1);
    results->setStretchFactor(1, 1);
    sides->setStretchFactor(1, 1);
    createReferences(content);

    connect(m_questions, &QTabWidget::currentChanged, this, &PlanningWnd::questionChanged);
    recompute();
    questionChanged();
}

// Its own size, unless the screen is smaller: known only once the style has sized the
// controls, just before the window first shows.
void PlanningWnd::showEvent(QShowEvent *event)
{
    if (!std::exchange(m_sized, true))
        resize(sizeHint().boundedTo(screen()->availableGeometry().size()));
    TopLevelWindow::showEvent(event);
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
    for (const Input input : mp::sharedInputs())
        addInputRow(form, input, {});
}

void PlanningWnd::createQuestions(QWidget *parent)
{
    m_questions = new QTabWidget(parent);
    m_questions->setObjectName(u"questions"_s);
    parent->layout()->addWidget(m_questions);
    for (const mp::QuestionSpec &question : mp::questions()) {
        const QString name = qtText(question.name);
        auto *page = new QWidget;
        page->setObjectName(name + u"Page"_s);
        m_questions->addTab(page, qtText(question.tab));
        auto *form = new QFormLayout(page);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        for (const Input input : mp::pageInputs(question))
            addInputRow(form, input, name);

        Answers answers{};
        answers.answer = addAnswerRow(form, qtText(question.answerCaption), name + u"Answer"_s);
        answers.recruit = addAnswerRow(form, u"Allowing for dropout"_s, name + u"Recruit"_s);
        // Room on one line for up to four digits; longer answers, in words or past ten
        // million, take a second line rather than widening the window.
        const int room = answers.recruit->fontMetrics().horizontalAdvance(
            qtText(mp::recruitText(question.kind, {mp::SampleSize::Outcome::Finite, 9999})));
        answers.answer->setMinimumWidth(room);
        answers.recruit->setMinimumWidth(room);
        answers.note = new QLabel(page);
        answers.note->setObjectName(name + u"Note"_s);
        answers.note->setWordWrap(true);
        makeReadable(answers.note);
        answers.note->hide();
        form->addRow(answers.note);
        m_answers.push_back(answers);
    }
}

void PlanningWnd::addInputRow(QFormLayout *form, Input input, const QString &page)
{
    const mp::InputSpec &spec = mp::specOf(input);
    const QString name = page.isEmpty() ? qtText(spec.name) : page + capitalised(spec.name);
    QWidget *const parent = form->parentWidget();
    QWidget *field = nullptr;
    QAbstractSpinBox *box = nullptr;
    if (spec.takesTails) {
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
    form->addRow(newCaption(qtText(spec.caption), name + u"Caption"_s, box, parent), field);
    box->setAccessibleName(qtText(spec.accessibleName));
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

const mp::QuestionSpec &PlanningWnd::currentQuestion() const
{
    return mp::questions()[std::size_t(std::max(m_questions->currentIndex(), 0))];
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
    const mp::QuestionSpec &question = currentQuestion();
    m_tails->setEnabled(question.sides == mp::Sides::Chosen);
    m_chart->setQuestion(question);
    m_table->setQuestion(question);
    m_report->setPlainText(qtText(question.report(m_inputs)));
}

// Every tab's answers, so that a tab shows its answer as soon as it is chosen; the chart, the
// table and the report of the tab shown.
void PlanningWnd::recompute()
{
    const auto specs = mp::questions();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const mp::QuestionSpec &question = specs[i];
        const mp::Answer answer = question.answer(m_inputs);
        const Answers &labels = m_answers[i];
        // Named by their captions, the answers reach screen readers as descriptions.
        for (const auto &[label, text] :
             {std::pair{labels.answer, qtText(mp::answerText(question.kind, answer))},
              std::pair{labels.recruit,
                        qtText(mp::recruitText(question.kind, mp::recruitOf(answer, m_inputs)))}}) {
            label->setText(text);
            label->setAccessibleDescription(text);
        }
        const QString note = qtText(question.note(m_inputs));
        labels.note->setText(note);
        labels.note->setVisible(!note.isEmpty());
    }
    m_chart->setInputs(m_inputs);
    m_table->setInputs(m_inputs);
    m_report->setPlainText(qtText(currentQuestion().report(m_inputs)));
}

void PlanningWnd::copyReport() const
{
    QGuiApplication::clipboard()->setText(m_report->toPlainText());
}
