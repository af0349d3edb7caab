#pragma once

#include <QGroupBox>

#include <array>
#include <vector>

#include "model/questions.h"
#include "windows/planning/plan.h"

class AnswerTable;
class NumberBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// A question's answers over two of its inputs, each run from, to and by a step that the user
// chooses, with the buttons that copy and save the table. Each question keeps its own choice.
class TablePanel final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TablePanel)
public:
    explicit TablePanel(QWidget *parent = nullptr);

    void setQuestion(const model::planning::QuestionSpec &question);
    void setInputs(const model::planning::Inputs &inputs);
    // Each question's choice of inputs and ranges, in the order of the questions.
    const std::vector<TableSetup> &setups() const { return m_setups; }
    void setSetups(std::vector<TableSetup> setups);
    // Whether the cells are the subjects to recruit, allowing for the dropout.
    bool recruiting() const { return m_recruiting; }
    void setRecruiting(bool recruiting);

    // CSV; why it could not be written, or nothing.
    QString save(const QString &path) const;
    AnswerTable *answers() const { return m_table; }

signals:
    // The user chose other inputs or ranges.
    void setupChanged();

private:
    struct AxisControls
    {
        QComboBox *input;
        NumberBox *from;
        NumberBox *to;
        NumberBox *step;
    };

    TableSetup &setup() { return m_setups[std::size_t(m_question->question)]; }
    void showSetup();
    void inputChosen(std::size_t axis);
    void rangeChanged();
    void showRecruiting();
    void recompute();
    void copy() const;

    const model::planning::QuestionSpec *m_question;
    model::planning::Inputs m_inputs;
    std::vector<TableSetup> m_setups;
    std::array<AxisControls, 2> m_axes{};
    AnswerTable *m_table;
    QCheckBox *m_recruit = nullptr;
    bool m_recruiting = false; // the user's choice, kept for questions whose answer is a power
    QLabel *m_message = nullptr;
    QString m_typingProblem; // why a range box's text is no valid value
    QString m_note; // what leaving a range box kept, until the next change
    QPushButton *m_copy = nullptr;
    QPushButton *m_save = nullptr;
};
