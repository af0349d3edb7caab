#include "windows/planning/answerchart.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QStyle>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

// A chart on paper is as wide as on a screen of this many pixels, whatever the window's size.
constexpr int printWidth = 800;

// Ticks at the multiples of step, labelled as the input or answer they measure is written
// everywhere else (".75", "12,500"), which a printf format cannot do. Qt Charts cuts a label
// wider than its share of the axis, so the step grows until each label has room.
void setAxisRange(QCategoryAxis *axis, double from, double to, double step, mp::Input measures,
                  qreal length)
{
    const QFontMetricsF metrics(axis->labelsFont());
    const bool across = axis->orientation() == Qt::Horizontal;
    QStringList labels;
    QList<double> ticks;
    for (;; step = mp::coarserStep(step)) {
        labels.clear();
        ticks.clear();
        qreal widest = 0;
        for (double tick = std::ceil(from / step - 1e-9); tick * step <= to + step * 1e-9; ++tick) {
            const QString label = qtText(mp::valueText(measures, tick * step));
            if (labels.contains(label)) // a count's ticks closer than one
                continue;
            ticks.append(tick * step);
            labels.append(label);
            widest = std::max(widest, across ? metrics.horizontalAdvance(label) : metrics.height());
        }
        const qreal share = length / qreal(ticks.size() + 1) - 2 * metrics.averageCharWidth();
        if (ticks.size() <= 2 || widest <= share)
            break;
    }
    axis->setRange(from, to);
    if (axis->categoriesLabels() == labels && axis->startValue() == from)
        return;
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
    axis->setStartValue(from);
    for (qsizetype i = 0; i < ticks.size(); ++i)
        axis->append(labels[i], ticks[i]);
}

// The smallest rectangle around the points inside both ranges, if any are.
std::optional<QRectF> boundsWithin(const QList<QPointF> &points, const AnswerChart::Range &x,
                                   const AnswerChart::Range &y)
{
    QPointF low(x.to, y.to);
    QPointF high(x.from, y.from);
    bool any = false;
    for (const QPointF &point : points) {
        if (point.x() < x.from || point.x() > x.to || point.y() < y.from || point.y() > y.to)
            continue;
        any = true;
        low = {std::min(low.x(), point.x()), std::min(low.y(), point.y())};
        high = {std::max(high.x(), point.x()), std::max(high.y(), point.y())};
    }
    return any ? std::optional(QRectF(low, high)) : std::nullopt;
}

} // namespace

// Given its chart at once: a view made without one makes a chart of its own, which setChart()
// would leave unowned.
AnswerChart::AnswerChart(QWidget *parent)
    : QChartView(new QChart, parent)
    , m_chart(chart())
    , m_curve(new QLineSeries(m_chart))
    , m_marker(new QScatterSeries(m_chart))
    , m_x(new QCategoryAxis(m_chart))
    , m_y(new QCategoryAxis(m_chart))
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
            emit pointed(state && m_question
                             ? qtText(mp::pointText(*m_question, m_inputs, point.x()))
                             : QString());
        });
    }
    // After the layout that changed the plot, which a change of range within it would upset.
    connect(m_chart, &QChart::plotAreaChanged, this, &AnswerChart::fitAxes, Qt::QueuedConnection);
    m_curve->setName(u"Answer"_s);
    m_marker->setName(u"Current inputs"_s);
    for (QCategoryAxis *axis : {m_x, m_y})
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    followPlatform();
}

void AnswerChart::setQuestion(const mp::QuestionSpec &question)
{
    m_question = &question;
    plot();
}

mp::Input AnswerChart::along() const
{
    return mp::chartOf(*m_question, m_inputs).along;
}

void AnswerChart::setInputs(const mp::Inputs &inputs)
{
    m_inputs = inputs;
    plot();
}

void AnswerChart::plot()
{
    if (!m_question)
        return;
    // The design chooses the chart of the Two alphas question.
    const mp::ChartSpec &chart = mp::chartOf(*m_question, m_inputs);
    setAccessibleName(qtText(chart.name));
    m_x->setTitleText(qtText(chart.xTitle));
    m_y->setTitleText(qtText(chart.yTitle));
    const mp::Input along = chart.along;
    const mp::Sweep sweep = chart.sweep(m_inputs);
    QList<QPointF> points;
    points.reserve(qsizetype(sweep.values.size()));
    std::vector<double> heights;
    heights.reserve(sweep.values.size());
    mp::Inputs at = m_inputs;
    for (const double x : sweep.values) {
        at[along] = x;
        if (const std::optional<double> y = mp::plotted(m_question->answer(at))) {
            points.append({x, *y});
            heights.push_back(*y);
        }
    }
    m_curve->replace(points);

    const std::optional<double> current = mp::plotted(m_question->answer(m_inputs));
    if (m_reading)
        emit pointed({});
    m_reading.reset();
    m_marker->replace(current ? QList<QPointF>{{m_inputs[along], *current}} : QList<QPointF>{});

    m_xRange = {sweep.axisFrom, sweep.axisTo, mp::tickStep(sweep.axisTo - sweep.axisFrom)};
    const double top = mp::chartTop(*m_question, heights, current);
    const double step = mp::answerTickStep(*m_question, top);
    m_yRange = {0, std::ceil(top / step) * step, step};
    QList<QPointF> reachable = m_marker->points();
    reachable.append(points);
    m_reach = boundsWithin(reachable, m_xRange, m_yRange);
    fitAxes();

    m_summary = u"%1 against %2, from %3 to %4."_s.arg(
        m_y->titleText(), m_x->titleText(), qtText(mp::valueText(along, sweep.values.front())),
        qtText(mp::valueText(along, sweep.values.back())));
    setAccessibleDescription(u"%1 The current inputs: %2."_s.arg(
        m_summary, qtText(mp::pointText(*m_question, m_inputs, m_inputs[along]))));
}

void AnswerChart::keyPressEvent(QKeyEvent *event)
{
    if (!m_question || m_curve->count() == 0) {
        QChartView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (const std::optional<qsizetype> next = nextPoint(event->key() == Qt::Key_Right ? 1 : -1))
            read(next);
        break;
    case Qt::Key_Home:
        read(0);
        break;
    case Qt::Key_End:
        read(m_curve->count() - 1);
        break;
    case Qt::Key_Escape:
        if (!m_reading) {
            QChartView::keyPressEvent(event);
            return;
        }
        read(std::nullopt);
        break;
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

// The input's value as its box would hold it: the curve's neighbouring points may round alike.
double AnswerChart::rounded(double x) const
{
    const double scale = std::pow(10.0, mp::specOf(along()).decimals);
    return std::round(x * scale) / scale;
}

// The nearest point in the direction given whose value of the input differs from the point
// read, or from the current inputs'; none past the curve's end.
std::optional<qsizetype> AnswerChart::nextPoint(int direction) const
{
    const double from = rounded(m_reading ? m_curve->at(*m_reading).x() : m_inputs[along()]);
    const qsizetype count = m_curve->count();
    qsizetype index = m_reading ? *m_reading : (direction > 0 ? 0 : count - 1);
    for (; index >= 0 && index < count; index += direction) {
        const double at = rounded(m_curve->at(index).x());
        if (direction > 0 ? at > from : at < from)
            return index;
    }
    return std::nullopt;
}

void AnswerChart::read(std::optional<qsizetype> index)
{
    if (!index) {
        plot();
        return;
    }
    m_reading = index;
    const QPointF point = m_curve->at(*index);
    m_marker->replace({point});
    const QString text = qtText(mp::pointText(*m_question, m_inputs, point.x()));
    emit pointed(text);
    // Screen readers hear of each point as Qt announces the change of description.
    setAccessibleDescription(u"%1 The point read: %2."_s.arg(m_summary, text));
}

QString AnswerChart::title() const
{
    if (!m_question)
        return {};
    const std::array varied{along()};
    return qtText(mp::contextLine(*m_question, m_inputs, varied));
}

void AnswerChart::drawForPrint(QPainter *painter, const QRectF &target) const
{
    // A chart of its own, so that neither the window's size nor a point being read shows on
    // paper, in light colours whatever the platform's, since dark ones print poorly.
    AnswerChart print;
    print.setPalette(QApplication::style()->standardPalette());
    print.setFont(font());
    if (m_question)
        print.setQuestion(*m_question);
    print.setInputs(m_inputs);
    QChart *chart = print.chart();
    chart->resize(printWidth, printWidth * target.height() / target.width());
    // The marker's room and the labels' margins depend on the plot's size, known once the chart
    // is laid out, and change it in turn.
    chart->layout()->activate();
    QRectF plotted;
    for (int pass = 0; pass < 4 && chart->plotArea() != plotted; ++pass) {
        plotted = chart->plotArea();
        print.fitAxes();
        chart->layout()->activate();
    }
    chart->scene()->render(painter, target, chart->geometry());
}

QImage AnswerChart::picture(const QString &title) const
{
    constexpr int height = 500;
    constexpr qreal scale = 2;
    const QPalette colours = QApplication::style()->standardPalette();
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetricsF metrics(titleFont);
    const qreal margin = metrics.height() / 2;
    const QRectF titleRect = title.isEmpty()
        ? QRectF()
        : metrics.boundingRect(QRectF(margin, margin, printWidth - 2 * margin, 0),
                               Qt::AlignHCenter | Qt::TextWordWrap, title);
    const qreal top = title.isEmpty() ? 0 : std::ceil(titleRect.bottom());

    QImage image(QSize(printWidth, int(top) + height) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(colours.color(QPalette::Base));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(titleFont);
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::TextWordWrap, title);
    drawForPrint(&painter, QRectF(0, top, printWidth, height));
    painter.end();
    // Printed at the size it has on a screen of 96 dots an inch, its type at its point size.
    const int dotsPerMeter = qRound(scale * 96 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.setText(u"Title"_s, title);
    return image;
}

// The marker is drawn around its point: an axis that ended at or near a point the marker may
// take would cut it. Each axis reaches past such points by half a marker, which the plot's
// size turns into the axis's units.
void AnswerChart::fitAxes()
{
    const QRectF area = m_chart->plotArea();
    const qreal half = m_marker->markerSize() / 2 + m_marker->pen().widthF();
    const auto fit = [this, half](QCategoryAxis *axis, Range range, double low, double high,
                                  qreal length, mp::Input measures) {
        if (m_reach && length > 4 * half) {
            const double room = half * (range.to - range.from) / (length - 2 * half);
            range.from = std::min(range.from, low - room);
            range.to = std::max(range.to, high + room);
        }
        setAxisRange(axis, range.from, range.to, range.step, measures, length);
    };
    if (!m_question)
        return;
    const QRectF reach = m_reach.value_or(QRectF());
    fit(m_x, m_xRange, reach.left(), reach.right(), area.width(), along());
    fit(m_y, m_yRange, reach.top(), reach.bottom(), area.height(),
        m_question->kind == mp::AnswerKind::Power ? mp::Input::Power : mp::Input::Subjects);

    // The labels at the ends stand centred on the plot's right and top edges: the margins keep
    // room for the halves that reach past them, and the top a whole line, since Qt Charts' label
    // boxes are taller than their text by a style's few pixels.
    const QFontMetricsF metrics(m_x->labelsFont());
    qreal widest = 0;
    for (const QString &label : m_x->categoriesLabels())
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const int margin = qRound(metrics.height() / 2);
    const QMargins room(margin, qCeil(metrics.height()), std::max(margin, qCeil(widest / 2) + 1),
                        margin);
    if (m_chart->margins() != room)
        m_chart->setMargins(room);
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
    for (QCategoryAxis *axis : {m_x, m_y}) {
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
    fitAxes();
}
