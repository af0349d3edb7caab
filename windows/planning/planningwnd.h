#pragma once

#include <array>
#include <utility>
#include <vector>

#include "windows/planning/questions.h"
#include "windows/window.h"

class AnswerChart;
class AnswerTable;
class QAbstractSpinBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// Planning a study beyond the calculator's one question: testing, power, precision and two
// groups, each a tab answered at every change, with a chart along one input, a table over
// two and a report to copy. A window with layouts, following the platform's font and scale.
class PlanningWnd final : public Window
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlanningWnd)
public:
    explicit PlanningWnd(const model::planning::TestQuestion &start);
    // The open window, or a new one shown with the calculator's question.
    static PlanningWnd *instance(const model::planning::TestQuestion &start);

    // Every answer, the chart, the table and the report, for the inputs as they stand.
    void recompute();

    // False when the file cannot be written.
    bool saveChart(const QString &path) const;
    bool saveTable(const QString &path) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct TableSetup
    {
        planning::Input rowInput;
        model::planning::Range rows;
        planning::Input columnInput;
        model::planning::Range columns;
    };
    struct AxisControls
    {
        QComboBox *input;
        QDoubleSpinBox *from;
        QDoubleSpinBox *to;
        QDoubleSpinBox *step;
    };
    struct Answers
    {
        QLabel *answer;
        QLabel *recruit;
    };

    void createStudyInputs(QWidget *parent);
    void createQuestions(QWidget *parent);
    void createReport(QWidget *parent);
    void createChart(QWidget *parent);
    void createTable(QWidget *parent);
    void createReferences(QWidget *parent);
    void addInputRow(QFormLayout *form, planning::Input input, const QString &page);
    QLabel *addAnswerRow(QFormLayout *form, const QString &caption, const QString &name);

    planning::Question currentQuestion() const;
    void setInput(planning::Input input, double value, const QAbstractSpinBox *changed);
    void questionChanged();

    TableSetup &tableSetup() { return m_tableSetups[std::size_t(currentQuestion())]; }
    void showTableSetup();
    void tableInputChosen(std::size_t axis);
    void tableRangeChanged();
    void updateTable();

    void copyReport() const;
    void copyChart() const;
    void askToSaveChart();
    void copyTable() const;
    void askToSaveTable();

    planning::Inputs m_inputs;
    std::vector<std::pair<planning::Input, QAbstractSpinBox *>> m_spinBoxes;
    QComboBox *m_tails = nullptr;
    QTabWidget *m_questions = nullptr;
    std::array<Answers, planning::allQuestions.size()> m_answers{};
    QLabel *m_calculatorNote = nullptr;
    QPlainTextEdit *m_report = nullptr;
    AnswerChart *m_chart = nullptr;
    QLabel *m_pointed = nullptr;
    AnswerTable *m_table = nullptr;
    std::array<AxisControls, 2> m_axes{};
    QLabel *m_tableMessage = nullptr;
    QPushButton *m_copyTable = nullptr;
    QPushButton *m_saveTable = nullptr;
    std::array<TableSetup, planning::allQuestions.size()> m_tableSetups;
    bool m_sized = false;
};
