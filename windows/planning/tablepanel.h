#pragma once

#include <QGroupBox>

#include <array>
#include <vector>

#include "model/questions.h"

class AnswerTable;
class QComboBox;
class QDoubleSpinBox;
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

    // False when the file cannot be written.
    bool save(const QString &path) const;

private:
    struct Setup
    {
        model::planning::Input rowInput;
        model::planning::Range rows;
        model::planning::Input columnInput;
        model::planning::Range columns;
    };
    struct AxisControls
    {
        QComboBox *input;
        QDoubleSpinBox *from;
        QDoubleSpinBox *to;
        QDoubleSpinBox *step;
    };

    Setup &setup() { return m_setups[std::size_t(m_question->question)]; }
    void showSetup();
    void inputChosen(std::size_t axis);
    void rangeChanged();
    void recompute();
    void copy() const;

    const model::planning::QuestionSpec *m_question;
    model::planning::Inputs m_inputs;
    std::vector<Setup> m_setups; // one for each question
    std::array<AxisControls, 2> m_axes{};
    AnswerTable *m_table;
    QLabel *m_message = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_save = nullptr;
};
