#include "windows/planning/numberbox.h"

#include <QLineEdit>
#include <QStyle>

#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

QValidator::State stateOf(mp::ReadState state)
{
    switch (state) {
    case mp::ReadState::Valid:
        return QValidator::Acceptable;
    case mp::ReadState::Incomplete:
        return QValidator::Intermediate;
    case mp::ReadState::Refused:
        break;
    }
    return QValidator::Invalid;
}

} // namespace

NumberBox::NumberBox(const mp::InputSpec &spec, QWidget *parent)
    : QDoubleSpinBox(parent)
    , m_spec(spec)
{
    setSpec(spec);
    setAccelerated(true);
    // Whatever the user's locale: the texts read back as the values they were made from.
    setLocale(QLocale::c());
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberBox::textEdited);
}

void NumberBox::setSpec(const mp::InputSpec &spec)
{
    m_spec = spec;
    setDecimals(spec.decimals);
    setRange(spec.minimum, spec.maximum);
    setSingleStep(spec.step);
}

mp::InputReading NumberBox::read(const QString &text) const
{
    return mp::readInput(m_spec, text.toStdString());
}

QValidator::State NumberBox::validate(QString &text, int &) const
{
    return stateOf(read(text).state);
}

// Qt asks only for the value of a text the box takes; for any other, the last valid value.
double NumberBox::valueFromText(const QString &text) const
{
    const mp::InputReading reading = read(text);
    return reading.state == mp::ReadState::Valid ? reading.value : value();
}

QString NumberBox::textFromValue(double value) const
{
    return qtText(mp::boxText(m_spec, value));
}

// QDoubleSpinBox drops what it takes for thousands separators, which here are decimal commas:
// a text is kept as typed until the box goes back to its last valid value.
void NumberBox::fixup(QString &) const { }

// Qt adds the step in binary, so that .700 up by .100 would hold .7999999999999999.
void NumberBox::stepBy(int steps)
{
    // As Qt does: a text the box does not take is not stepped from.
    if (!hasAcceptableInput())
        return;
    setValue(mp::steppedValue(m_spec, value(), steps));
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

void NumberBox::focusInEvent(QFocusEvent *event)
{
    m_entered = value();
    QDoubleSpinBox::focusInEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent *event)
{
    const QString typed = cleanText();
    const bool taken = read(typed).state == mp::ReadState::Valid;
    // Qt goes back to the last value the text gave, which may be one typed on the way: "9" of "95".
    QDoubleSpinBox::focusOutEvent(event);
    setProblem({});
    if (!taken) {
        setValue(m_entered);
        emit kept(qtText(mp::keptText(m_spec, typed.toStdString(), m_entered)));
    }
}

void NumberBox::textEdited(const QString &text)
{
    setProblem(qtText(read(text).problem));
}

void NumberBox::setProblem(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    // Marked where the eye is, and said to screen readers with the box.
    QPalette colours = lineEdit()->palette();
    colours.setColor(QPalette::Text,
                     problem.isEmpty() ? palette().color(QPalette::Text) : QColor(200, 0, 0));
    lineEdit()->setPalette(colours);
    setAccessibleDescription(problem);
    emit problemChanged(problem);
}
