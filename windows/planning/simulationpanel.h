#pragma once

#include <QGroupBox>
#include <QPointer>

#include <optional>

#include "model/plan.h"
#include "model/simulation.h"
#include "windows/planning/backgroundjob.h"

class QCheckBox;
class QComboBox;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QSpinBox;
class ReadOnlyText;

// Checks the answer shown by simulation: samples drawn with the question's alpha, tested and
// bounded as the exact method does, off the GUI thread with progress and Cancel. A run expected
// to take long starts only once the user has agreed. A finished result stays, marked as for
// other inputs once they change, and is kept with the plan. The panel's run goes with it, within
// a fraction of a second.
class SimulationPanel final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimulationPanel)
public:
    explicit SimulationPanel(QWidget *parent = nullptr);
    ~SimulationPanel() override;

    void setQuestion(const model::planning::QuestionSpec &question);
    void setInputs(const model::planning::Inputs &inputs);

    bool isRunning() const { return m_job.isRunning(); }

    // Replications, items and seed, whether the report gives the result, and the last result,
    // as a plan keeps them.
    model::planning::SimulationSetup setup() const;
    void setSetup(const model::planning::SimulationSetup &setup);

public slots:
    void start();
    void cancel();

signals:
    // Finished, cancelled or refused.
    void done();
    // The user changed the replications, the items, the seed or what the report gives, or a run
    // finished.
    void setupChanged();

private:
    struct Run
    {
        model::simulation::Simulation setup;
        model::simulation::SimulationCounts counts;
    };

    std::optional<model::simulation::SimulationQuestion> check() const;
    void say(const QString &message);
    void run(const model::simulation::Simulation &setup);
    void showState();
    void settingChanged();
    void finished(std::optional<Run> run);

    model::planning::Question m_question = model::planning::Question::Test;
    model::planning::Inputs m_inputs;
    QSpinBox *m_replications;
    QComboBox *m_items;
    QSpinBox *m_seed;
    QCheckBox *m_inReport;
    QPushButton *m_simulate;
    QPushButton *m_cancel;
    QProgressBar *m_progress;
    ReadOnlyText *m_result;
    QPointer<QMessageBox> m_asking; // whether to start a long run
    std::optional<model::simulation::SimulationRun> m_last;
    QString m_message; // why the last start gave no result, until the next result
    BackgroundJob<Run> m_job;
};
