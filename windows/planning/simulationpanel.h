#pragma once

#include <QFutureWatcher>
#include <QGroupBox>

#include <optional>

#include "model/simulation.h"

class QComboBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// Checks the answer shown by simulation: samples drawn with the question's alpha, tested and
// bounded as the exact method does, off the GUI thread with progress and Cancel. A finished
// result stays, marked as for other inputs once they change.
class SimulationPanel final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimulationPanel)
public:
    explicit SimulationPanel(QWidget *parent = nullptr);
    ~SimulationPanel() override;

    void setQuestion(const model::planning::QuestionSpec &question);
    void setInputs(const model::planning::Inputs &inputs);

    bool isRunning() const { return m_watcher.isRunning(); }

public slots:
    void start();
    void cancel();

signals:
    // Finished, cancelled or refused.
    void done();

private:
    struct Run
    {
        model::simulation::Simulation setup;
        model::simulation::SimulationCounts counts;
    };

    std::optional<model::simulation::SimulationQuestion> check() const;
    void showState();
    void finished();

    model::planning::Question m_question = model::planning::Question::Test;
    model::planning::Inputs m_inputs;
    QSpinBox *m_replications;
    QComboBox *m_items;
    QSpinBox *m_seed;
    QPushButton *m_simulate;
    QPushButton *m_cancel;
    QProgressBar *m_progress;
    QPlainTextEdit *m_result;
    QFutureWatcher<Run> m_watcher;
    QString m_resultText; // the last result, refusal or cancellation
    std::optional<model::simulation::SimulationQuestion> m_shown; // what the result ran on
};
