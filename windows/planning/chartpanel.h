#pragma once

#include <QGroupBox>

#include "model/questions.h"

class AnswerChart;
class QLabel;

// The chart of a question's answer along one input, the values under the pointer, and the
// buttons that copy and save it.
class ChartPanel final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartPanel)
public:
    explicit ChartPanel(QWidget *parent = nullptr);

    void setQuestion(const model::planning::QuestionSpec &question);
    void setInputs(const model::planning::Inputs &inputs);

    // A PNG; why it could not be written, or nothing.
    QString save(const QString &path) const;
    const AnswerChart *chart() const { return m_chart; }

private:
    void copy() const;

    AnswerChart *m_chart;
    QLabel *m_pointed;
};
