#pragma once

#include <QChartView>

#include "windows/planning/questions.h"

class QLineSeries;
class QScatterSeries;
class QValueAxis;

// A question's answer along one of its inputs, with the current inputs as a marked point.
// The chart, its series and axes are built once; each change replaces the points.
class AnswerChart final : public QChartView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnswerChart)
public:
    // Enough for a smooth curve at any window size.
    static constexpr int pointCount = 400;

    explicit AnswerChart(QWidget *parent = nullptr);

    void plot(planning::Question question, const planning::Inputs &inputs);

    QLineSeries *curve() const { return m_curve; }
    QScatterSeries *marker() const { return m_marker; }
    // "ρ₁ = .82: 95 subjects": the answer where the chart's input is x, all else as plotted.
    QString pointText(double x) const;

    // Room for its axes' labels and titles, at the platform's font.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    // What lies under the pointer on the curve; empty once it leaves.
    void pointed(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void followPlatform();
    void setTitles(planning::Question question);

    QChart *m_chart;
    QLineSeries *m_curve;
    QScatterSeries *m_marker;
    QValueAxis *m_x;
    QValueAxis *m_y;
    planning::Question m_question = planning::Question::Test;
    planning::Inputs m_inputs;
};
