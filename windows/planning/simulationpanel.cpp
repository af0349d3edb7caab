#include "windows/planning/simulationpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "model/captions.h"
#include "model/numbertext.h"
#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
namespace ms = model::simulation;
namespace captions = model::planning::captions;

namespace {

// Replications written as every count is: "10,000", "5000".
class CountBox final : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return qtText(model::groupedText(value)); }
    int valueFromText(const QString &text) const override
    {
        return QString(text).remove(u',').toInt();
    }
    QValidator::State validate(QString &text, int &) const override
    {
        bool number = false;
        const int value = QString(text).remove(u',').toInt(&number);
        if (!number)
            return text.isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                        : QValidator::Intermediate;
    }
};

const QString otherInputs = qtText(captions::otherInputs);

} // namespace

SimulationPanel::SimulationPanel(QWidget *parent)
    : QGroupBox(qtText(captions::simulation), parent)
    , m_replications(new CountBox(this))
    , m_items(newChoice(u"simulationItems"_s, qtText(captions::simulationItems), this))
    , m_seed(new QSpinBox(this))
    , m_inReport(new QCheckBox(qtText(captions::includeInReport), this))
    , m_simulate(newButton(qtText(captions::simulate), u"simulate"_s, this))
    , m_cancel(newButton(qtText(captions::cancelSimulation), u"cancelSimulation"_s, this))
    , m_progress(new QProgressBar(this))
    , m_result(new ReadOnlyText(this))
    , m_job(
          u"simulation"_s, [this](std::optional<Run> run) { finished(std::move(run)); },
          [this](int replications) { m_progress->setValue(replications); })
{
    setObjectName(u"simulationGroup"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addLayout(form);

    // Full stops and no grouping but ours, whatever the user's locale, as in every box here.
    for (QSpinBox *box : {m_replications, m_seed})
        box->setLocale(QLocale::c());
    m_replications->setObjectName(u"replications"_s);
    m_replications->setRange(int(ms::replicationLimits.minimum),
                             int(ms::replicationLimits.maximum));
    m_replications->setSingleStep(1000);
    m_replications->setValue(10'000);
    form->addRow(
        newCaption(qtText(captions::replications), u"replicationsCaption"_s, m_replications, this),
        m_replications);
    for (const ms::Items items : ms::allItems)
        m_items->addItem(qtText(ms::itemsText(items)), int(items));
    form->addRow(
        newCaption(qtText(captions::simulationItems), u"simulationItemsCaption"_s, m_items, this),
        m_items);
    m_seed->setObjectName(u"seed"_s);
    m_seed->setRange(0, std::numeric_limits<int>::max());
    m_seed->setValue(int(ms::defaultSeed));
    form->addRow(newCaption(qtText(captions::seed), u"seedCaption"_s, m_seed, this), m_seed);
    m_inReport->setObjectName(u"includeInReport"_s);
    form->addRow(m_inReport);

    m_progress->setObjectName(u"simulationProgress"_s);
    m_progress->setAccessibleName(qtText(captions::simulationProgress));
    // Beside the buttons, its room kept while it is hidden, so that starting a run moves nothing
    // in the window.
    keepRoomWhenHidden(m_progress);
    m_progress->hide();
    QHBoxLayout *buttons = buttonRow({m_simulate, m_cancel});
    buttons->insertWidget(0, m_progress, 1);
    layout->addLayout(buttons);

    // Read-only text rather than a label, so that a screen reader reads it under its name.
    m_result->setObjectName(u"simulation"_s);
    m_result->setAccessibleName(qtText(captions::simulationResult));
    m_result->setFixedHeight(m_result->fontMetrics().lineSpacing() * 5);
    keepRoomWhenHidden(m_result);
    m_result->hide();
    layout->addWidget(m_result);

    connect(m_simulate, &QPushButton::clicked, this, &SimulationPanel::start);
    connect(m_cancel, &QPushButton::clicked, this, &SimulationPanel::cancel);
    for (QSpinBox *box : {m_replications, m_seed})
        connect(box, &QSpinBox::valueChanged, this, &SimulationPanel::settingChanged);
    connect(m_items, &QComboBox::currentIndexChanged, this, &SimulationPanel::settingChanged);
    connect(m_inReport, &QCheckBox::toggled, this, &SimulationPanel::settingChanged);
    showState();
}

model::planning::SimulationSetup SimulationPanel::setup() const
{
    return {.replications = m_replications->value(),
            .items = ms::Items(m_items->currentData().toInt()),
            .seed = std::uint64_t(m_seed->value()),
            .inReport = m_inReport->isChecked(),
            .result = m_last};
}

void SimulationPanel::setSetup(const model::planning::SimulationSetup &setup)
{
    {
        const QSignalBlocker quietReplications(m_replications);
        const QSignalBlocker quietItems(m_items);
        const QSignalBlocker quietSeed(m_seed);
        const QSignalBlocker quietReport(m_inReport);
        m_replications->setValue(int(setup.replications));
        m_items->setCurrentIndex(m_items->findData(int(setup.items)));
        m_seed->setValue(int(setup.seed));
        m_inReport->setChecked(setup.inReport);
    }
    // A result read from a plan replaces one shown; a message of this panel's stays with its own.
    if (setup.result != m_last) {
        m_last = setup.result;
        m_message.clear();
    }
    showState();
}

void SimulationPanel::settingChanged()
{
    showState();
    emit setupChanged();
}

// An open question goes while the panel is whole: nothing it does on closing can reach a panel
// half destroyed.
SimulationPanel::~SimulationPanel()
{
    delete m_asking;
}

void SimulationPanel::setQuestion(const mp::QuestionSpec &question)
{
    m_question = question.question;
    showState();
}

void SimulationPanel::setInputs(const mp::Inputs &inputs)
{
    m_inputs = inputs;
    showState();
}

std::optional<ms::SimulationQuestion> SimulationPanel::check() const
{
    return mp::simulationCheck(m_question, m_inputs, setup());
}

void SimulationPanel::start()
{
    if (isRunning() || (m_asking && m_asking->isVisible()))
        return;
    const std::optional<ms::SimulationQuestion> question = check();
    if (!question)
        return;
    ms::Preparation prepared = ms::prepare(*question);
    if (!prepared.simulation) {
        say(qtText(prepared.reason));
        emit done();
        return;
    }
    const std::string longRun = ms::longRunQuestion(*question);
    if (longRun.empty()) {
        run(*prepared.simulation);
        return;
    }
    // Open rather than exec: no nested event loop, so closing or quitting meanwhile ends it.
    m_asking = new QMessageBox(QMessageBox::Question, qtText(ms::longRunTitle), qtText(longRun),
                               QMessageBox::Yes | QMessageBox::No, this);
    m_asking->setObjectName(u"longRunQuestion"_s);
    m_asking->setDefaultButton(QMessageBox::No);
    m_asking->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_asking, &QMessageBox::finished, this,
            [this, box = m_asking.data(), setup = *std::move(prepared.simulation)] {
                if (box->standardButton(box->clickedButton()) == QMessageBox::Yes)
                    run(setup);
            });
    m_asking->open();
}

void SimulationPanel::run(const ms::Simulation &setup)
{
    const std::int64_t replications = setup.question().replications;
    m_progress->setRange(0, int(replications));
    m_progress->setValue(0);
    m_job.start([setup](QPromise<Run> &promise) -> std::optional<Run> {
        const std::int64_t replications = setup.question().replications;
        const std::int64_t block = ms::progressBlock(setup.question());
        promise.setProgressRange(0, int(replications));
        const ms::Cancelled cancelled = [&promise] {
            return promise.isCanceled();
        };
        ms::SimulationCounts counts;
        for (std::int64_t first = 0; first < replications; first += block) {
            const std::optional<ms::SimulationCounts> piece
                = ms::simulate(setup, first, block, cancelled);
            if (!piece)
                return std::nullopt;
            counts += *piece;
            promise.setProgressValue(int(std::min(first + block, replications)));
        }
        return Run{setup, counts};
    });
    showState();
}

void SimulationPanel::cancel()
{
    m_job.cancel();
}

void SimulationPanel::finished(std::optional<Run> run)
{
    if (!run) {
        say(qtText(captions::simulationCancelled));
    } else {
        m_last = ms::SimulationRun{run->setup.question(), run->counts};
        m_message.clear();
        showState();
        emit setupChanged();
    }
    emit done();
}

void SimulationPanel::say(const QString &message)
{
    m_message = message;
    showState();
}

void SimulationPanel::showState()
{
    const bool running = isRunning();
    const std::optional<ms::SimulationQuestion> question = check();
    m_simulate->setEnabled(!running && question.has_value());
    m_cancel->setEnabled(running);
    m_progress->setVisible(running);
    if (running)
        return;
    // A result for other inputs stays, but says so.
    QString text = m_message;
    if (text.isEmpty() && m_last) {
        text = qtText(ms::resultText(*m_last));
        if (m_last->question != question)
            text.prepend(otherInputs);
    }
    m_result->setText(text);
    m_result->setVisible(!text.isEmpty());
}
