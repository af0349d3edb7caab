#pragma once

#include <QDoubleSpinBox>

#include "model/questions.h"

// A spin box for one of the model's inputs that never changes what was typed behind the
// user's back. It reads a comma as a decimal point as well as a full stop, and writes values
// as a methods section does (".700"), and steps in the input's decimals. A text that is not a
// value within the input's limits stays in the box, marked invalid, with a message that says
// why, until it is corrected or the box loses the focus, when the box goes back to the value it
// held when it was entered, never to one typed on the way, and says so.
class NumberBox final : public QDoubleSpinBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberBox)
public:
    NumberBox(const model::planning::InputSpec &spec, QWidget *parent = nullptr);

    // Limits, steps and decimals, and how values are written.
    void setSpec(const model::planning::InputSpec &spec);

    // Why the text typed is no valid value ("Number of items: from 2 to 1000"); empty
    // while it is one.
    QString problem() const { return m_problem; }

signals:
    void problemChanged(const QString &problem);
    // The box was left with a text it does not take and holds its value from before again:
    // "Expected dropout (%): 95 is above 90; kept 10.0".
    void kept(const QString &note);

protected:
    QValidator::State validate(QString &text, int &position) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString &text) const override;
    void stepBy(int steps) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    model::planning::InputReading read(const QString &text) const;
    void textEdited(const QString &text);
    void setProblem(const QString &problem);

    model::planning::InputSpec m_spec;
    QString m_problem;
    double m_entered = 0; // the value when the box took the focus
};
