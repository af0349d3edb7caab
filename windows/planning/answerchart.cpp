#include "windows/planning/answerchart.h"

#include <QGraphicsLayout>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using planning::Input;
using planning::Inputs;
using planning::Question;
namespace mp = model::planning;

namespace {

struct ChartTexts
{
    const char *name; // for screen readers; on screen, the axes and the group say it
    const char *xTitle;
    const char *yTitle;
    const char *symbol; // of the input along the x axis, as the pointer's values name it
};

// clang-format off
constexpr std::array<ChartTexts, 4> chartTexts{{
    {"Chart of the subjects needed against the alternative alpha",
     "Alpha under the alternative hypothesis (ρ₁)", "Subjects needed", "ρ₁"},
    {"Chart of the power against the number of subjects", "Number of subjects (N)", "Power", "N"},
    {"Chart of the subjects needed against the width of the interval", "Width of the interval",
     "Subjects needed", "width"},
    {"Chart of the subjects per group against the alpha in group 2", "Alpha in group 2 (ρ₂)",
     "Subjects per group", "ρ₂"},
}};
// clang-format on

const ChartTexts &textsOf(Question question)
{
    return chartTexts[std::size_t(question)];
}

// Where the curve runs: pointCount values of the chart's input, and the x axis around them.
struct Sweep
{
    std::vector<double> values;
    double axisFrom;
    double axisTo;
};

Sweep evenly(double from, double to, bool whole)
{
    Sweep sweep{{}, from, to};
    sweep.values.reserve(AnswerChart::pointCount);
    for (int i = 0; i < AnswerChart::pointCount; ++i) {
        const double x = from + (to - from) * i / (AnswerChart::pointCount - 1);
        sweep.values.push_back(whole ? std::round(x) : x);
    }
    return sweep;
}

// The alternative alpha runs on the side of the null value where it lies now, from next to
// the null value, where no sample is large enough, to the end of its range.
Sweep alphaSweep(double reference, double current, const planning::InputSpec &spec)
{
    const bool above = current > reference || (current == reference && reference < spec.maximum);
    Sweep sweep{{}, above ? reference : 0.0, above ? 1.0 : reference};
    sweep.values.reserve(AnswerChart::pointCount);
    for (int i = 0; i < AnswerChart::pointCount; ++i) {
        sweep.values.push_back(
            above ? reference + (spec.maximum - reference) * (i + 1) / AnswerChart::pointCount
                  : spec.minimum + (reference - spec.minimum) * i / AnswerChart::pointCount);
    }
    return sweep;
}

// The number of subjects runs from the least to past where the power nears one.
Sweep subjectsSweep(const Inputs &inputs)
{
    const planning::InputSpec &spec = specOf(Input::Subjects);
    mp::TestQuestion nearlyCertain = planning::testQuestion(inputs);
    nearlyCertain.power = 0.99;
    const mp::SampleSize needed = mp::sampleSize(nearlyCertain);
    double top = std::max(2 * inputs[Input::Subjects], spec.minimum + AnswerChart::pointCount);
    if (needed.outcome == mp::SampleSize::Outcome::Finite)
        top = std::max(top, double(needed.n));
    Sweep sweep = evenly(spec.minimum, std::min(top, spec.maximum), true);
    sweep.axisFrom = 0;
    return sweep;
}

Sweep sweepOf(Question question, const Inputs &inputs)
{
    switch (question) {
    case Question::Test:
        return alphaSweep(inputs[Input::NullAlpha], inputs[Input::AlternativeAlpha],
                          specOf(Input::AlternativeAlpha));
    case Question::Power:
        return subjectsSweep(inputs);
    case Question::Precision: {
        const planning::InputSpec &spec = specOf(Input::Width);
        const double width = inputs[Input::Width];
        return evenly(std::max(spec.minimum, width / 2), std::min(spec.maximum, width * 2), false);
    }
    case Question::TwoGroups:
        return alphaSweep(inputs[Input::Alpha1], inputs[Input::Alpha2], specOf(Input::Alpha2));
    }
    Q_UNREACHABLE();
    return {};
}

// Sample sizes rise without bound towards equal alphas, so the axis stops at a few times
// the current answer; the curve leaves the chart at its top.
double yTop(Question question, const QList<QPointF> &points, std::optional<double> current)
{
    if (question == Question::Power)
        return 1;
    if (points.isEmpty())
        return 10;
    if (question == Question::Precision)
        return std::ranges::max(points, {}, &QPointF::y).y();
    const double middle = points[points.size() / 2].y();
    return std::max(10.0, 3 * current.value_or(middle));
}

// About five ticks, at 1, 2 or 5 times a power of ten, whatever the range.
double tickStep(double span)
{
    const double rough = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

// In the order that never lays out a wide range with a fine step: each tick costs a label.
void setAxisRange(QValueAxis *axis, double from, double to, double step)
{
    if (step > axis->tickInterval())
        axis->setTickInterval(step);
    axis->setRange(from, to);
    axis->setTickInterval(step);
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    const QString format = u"%.%1f"_s.arg(decimals);
    if (axis->labelFormat() != format)
        axis->setLabelFormat(format);
}

} // namespace

// Given its chart at once: a view made without one makes a chart of its own, which setChart()
// would leave unowned.
AnswerChart::AnswerChart(QWidget *parent)
    : QChartView(new QChart, parent)
    , m_chart(chart())
    , m_curve(new QLineSeries(m_chart))
    , m_marker(new QScatterSeries(m_chart))
    , m_x(new QValueAxis(m_chart))
    , m_y(new QValueAxis(m_chart))
{
    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->addSeries(m_curve);
    m_chart->addSeries(m_marker);
    m_chart->addAxis(m_x, Qt::AlignBottom);
    m_chart->addAxis(m_y, Qt::AlignLeft);
    for (QXYSeries *series :
         {static_cast<QXYSeries *>(m_curve), static_cast<QXYSeries *>(m_marker)}) {
        series->attachAxis(m_x);
        series->attachAxis(m_y);
        connect(series, &QXYSeries::hovered, this, [this](const QPointF &point, bool state) {
            emit pointed(state ? pointText(point.x()) : QString());
        });
    }
    m_curve->setName(u"Answer"_s);
    m_marker->setName(u"Current inputs"_s);
    for (QValueAxis *axis : {m_x, m_y}) {
        axis->setRange(0, 1);
        axis->setTickInterval(0.2);
        axis->setTickAnchor(0);
        axis->setTickType(QValueAxis::TicksDynamic);
    }
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    followPlatform();
    setTitles(m_question);
}

void AnswerChart::setTitles(Question question)
{
    const ChartTexts &texts = textsOf(question);
    setAccessibleName(QString::fromUtf8(texts.name));
    m_x->setTitleText(QString::fromUtf8(texts.xTitle));
    m_y->setTitleText(QString::fromUtf8(texts.yTitle));
}

void AnswerChart::plot(Question question, const Inputs &inputs)
{
    if (question != m_question)
        setTitles(question);
    m_question = question;
    m_inputs = inputs;

    const Input along = planning::chartInput(question);
    const Sweep sweep = sweepOf(question, inputs);
    QList<QPointF> points;
    points.reserve(qsizetype(sweep.values.size()));
    Inputs at = inputs;
    for (const double x : sweep.values) {
        at[along] = x;
        if (const std::optional<double> y = planning::plotted(planning::answerOf(question, at)))
            points.append({x, *y});
    }
    m_curve->replace(points);

    const std::optional<double> current = planning::plotted(planning::answerOf(question, inputs));
    m_marker->replace(current ? QList<QPointF>{{inputs[along], *current}} : QList<QPointF>{});

    setAxisRange(m_x, sweep.axisFrom, sweep.axisTo, tickStep(sweep.axisTo - sweep.axisFrom));
    const double top = yTop(question, points, current);
    const double step = tickStep(top);
    setAxisRange(m_y, 0, std::ceil(top / step) * step, step);

    setAccessibleDescription(u"%1 against %2, from %3 to %4. The current inputs: %5."_s.arg(
        m_y->titleText(), m_x->titleText(), planning::valueText(along, sweep.values.front()),
        planning::valueText(along, sweep.values.back()), pointText(inputs[along])));
}

QString AnswerChart::pointText(double x) const
{
    const Input along = planning::chartInput(m_question);
    const planning::InputSpec &spec = specOf(along);
    const double scale = std::pow(10.0, spec.decimals);
    Inputs at = m_inputs;
    at[along] = std::clamp(std::round(x * scale) / scale, spec.minimum, spec.maximum);
    const QString answer = planning::answerText(m_question, planning::answerOf(m_question, at));
    return QString::fromUtf8(textsOf(m_question).symbol) + u" = "_s
        + planning::valueText(along, at[along]) + u": "_s
        + (m_question == Question::Power ? u"power "_s + answer : answer);
}

QSize AnswerChart::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 50, fontMetrics().lineSpacing() * 12};
}

QSize AnswerChart::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 70, fontMetrics().lineSpacing() * 20};
}

void AnswerChart::changeEvent(QEvent *event)
{
    QChartView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange)
        followPlatform();
}

// Qt Charts has fonts and colours of its own; the chart takes the window's instead.
void AnswerChart::followPlatform()
{
    const QPalette &colours = palette();
    m_chart->setBackgroundBrush(colours.base());
    for (QValueAxis *axis : {m_x, m_y}) {
        axis->setLabelsFont(font());
        axis->setLabelsBrush(colours.text());
        axis->setTitleFont(font());
        axis->setTitleBrush(colours.text());
        axis->setGridLineColor(colours.color(QPalette::Midlight));
    }
    const qreal unit = QFontMetricsF(font()).height();
    const int margin = qRound(unit / 2);
    m_chart->setMargins({margin, margin, margin, margin});
    m_curve->setPen(QPen(colours.highlight(), unit / 8));
    m_marker->setColor(colours.color(QPalette::Text));
    m_marker->setBorderColor(colours.color(QPalette::Base));
    m_marker->setMarkerSize(unit * 0.6);
}
