#pragma once

#include <utility>
#include <vector>

#include "model/questions.h"
#include "windows/toplevel.h"

class ChartPanel;
class QAbstractSpinBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TablePanel;

// Planning a study beyond the calculator's one question: a tab for each of the model's
// planning questions, answered at every change, with a chart along one input, a table over
// two and a report to copy. A window with layouts, following the platform's font and scale.
class PlanningWnd final : public TopLevelWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlanningWnd)
public:
    explicit PlanningWnd(const model::planning::TestQuestion &start);
    // The open window, or a new one shown with the calculator's question.
    static PlanningWnd *instance(const model::planning::TestQuestion &start);

    // Every answer, the chart, the table and the report, for the inputs as they stand.
    void recompute();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Answers
    {
        QLabel *answer;
        QLabel *recruit;
        QLabel *note;
    };

    void createStudyInputs(QWidget *parent);
    void createQuestions(QWidget *parent);
    void createReport(QWidget *parent);
    void createReferences(QWidget *parent);
    void addInputRow(QFormLayout *form, model::planning::Input input, const QString &page);
    QLabel *addAnswerRow(QFormLayout *form, const QString &caption, const QString &name);

    const model::planning::QuestionSpec &currentQuestion() const;
    void setInput(model::planning::Input input, double value, const QAbstractSpinBox *changed);
    void questionChanged();
    void copyReport() const;

    model::planning::Inputs m_inputs;
    std::vector<std::pair<model::planning::Input, QAbstractSpinBox *>> m_spinBoxes;
    QComboBox *m_tails = nullptr;
    QTabWidget *m_questions = nullptr;
    std::vector<Answers> m_answers; // one for each question
    QPlainTextEdit *m_report = nullptr;
    ChartPanel *m_chart = nullptr;
    TablePanel *m_table = nullptr;
    bool m_sized = false;
};
