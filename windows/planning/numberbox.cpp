#include "windows/planning/numberbox.h"

#include <QLineEdit>

#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

bool isSeparator(QChar c)
{
    return c == u'.' || c == u',';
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

NumberBox::Reading NumberBox::read(const QString &text) const
{
    const QString typed = text.trimmed();
    const QString limits = u"%1: from %2 to %3"_s.arg(
        qtText(m_spec.caption), qtText(mp::valueText(m_spec.input, m_spec.minimum)),
        qtText(mp::valueText(m_spec.input, m_spec.maximum)));
    qsizetype separator = -1;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (isSeparator(c) && separator < 0)
            separator = i;
        else if (c < u'0' || c > u'9')
            return {QValidator::Invalid, {}};
    }
    const qsizetype decimals = separator < 0 ? 0 : typed.size() - separator - 1;
    const qsizetype digits = typed.size() - (separator < 0 ? 0 : 1);
    if (digits == 0)
        return {QValidator::Intermediate, limits};
    if (decimals > m_spec.decimals) {
        return {
            QValidator::Intermediate,
            m_spec.decimals == 0
                ? u"%1: a whole number"_s.arg(qtText(m_spec.caption))
                : u"%1: at most %2 decimals"_s.arg(qtText(m_spec.caption)).arg(m_spec.decimals)};
    }
    const double value = valueFromText(typed);
    if (value < m_spec.minimum || value > m_spec.maximum)
        return {QValidator::Intermediate, limits};
    return {QValidator::Acceptable, {}};
}

QValidator::State NumberBox::validate(QString &text, int &) const
{
    return read(text).state;
}

double NumberBox::valueFromText(const QString &text) const
{
    QString typed = text.trimmed();
    typed.replace(u',', u'.');
    return QLocale::c().toDouble(typed);
}

QString NumberBox::textFromValue(double value) const
{
    if (m_spec.scale == mp::Scale::Count)
        return QString::number(qRound64(value));
    QString text = QString::number(value, 'f', m_spec.decimals);
    if (m_spec.scale == mp::Scale::Proportion && text.startsWith(u"0."_s))
        text.remove(0, 1);
    return text;
}

// QDoubleSpinBox drops what it takes for thousands separators, which here are decimal commas:
// a text is kept as typed until the box goes back to its last valid value.
void NumberBox::fixup(QString &) const { }

void NumberBox::focusOutEvent(QFocusEvent *event)
{
    QDoubleSpinBox::focusOutEvent(event);
    // The box has gone back to its last valid value.
    setProblem({});
}

void NumberBox::textEdited(const QString &text)
{
    setProblem(read(text).problem);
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
