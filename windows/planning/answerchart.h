#pragma once

#include <QChartView>

#include <optional>

#include "model/questions.h"

class QCategoryAxis;
class QLineSeries;
class QScatterSeries;

// A question's answer along one of its inputs, with the current inputs as a marked point.
// The chart, its series and axes are built once; each change replaces the points. It shows
// nothing until it is given a question. With the focus, Left and Right, Home and End move the
// marker along the curve to read it, a value of the input at a time; Escape or new inputs
// bring it back to the current inputs.
class AnswerChart final : public QChartView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnswerChart)
public:
    // An axis's range and tick step as the curve asks for them, before room for the marker.
    struct Range
    {
        double from;
        double to;
        double step;
    };

    explicit AnswerChart(QWidget *parent = nullptr);

    void setQuestion(const model::planning::QuestionSpec &question);
    void setInputs(const model::planning::Inputs &inputs);

    // What a picture of it says above the chart: the question and every input but the one it
    // runs along, in the words of a table's first line.
    QString title() const;
    // For print: at twice the resolution of a screen, 1600 pixels wide whatever the window's
    // size, in the style's standard colours, with the title above the chart and in its text.
    QImage picture(const QString &title) const;
    // The chart of picture(), without a title, drawn into target with its shape: as vectors on a
    // painter that keeps them, as a PDF's does.
    void drawForPrint(QPainter *painter, const QRectF &target) const;

    const model::planning::QuestionSpec *question() const { return m_question; }
    QLineSeries *curve() const { return m_curve; }
    QScatterSeries *marker() const { return m_marker; }

    // Room for its axes' labels and titles, at the platform's font.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    // What lies under the pointer or the point read on the curve; empty once it leaves.
    void pointed(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followPlatform();
    void plot();
    void fitAxes();
    // The curve's point at index, or the current inputs' when there is none.
    void read(std::optional<qsizetype> index);
    std::optional<qsizetype> nextPoint(int direction) const;
    double rounded(double x) const;
    // The input the curve runs along, with the inputs' design.
    model::planning::Input along() const;

    QChart *m_chart;
    QLineSeries *m_curve;
    QScatterSeries *m_marker;
    QCategoryAxis *m_x;
    QCategoryAxis *m_y;
    const model::planning::QuestionSpec *m_question = nullptr;
    model::planning::Inputs m_inputs;
    std::optional<qsizetype> m_reading; // the curve's point read from the keyboard
    QString m_summary; // what the chart shows, for screen readers

    Range m_xRange{0, 1, 0.2};
    Range m_yRange{0, 1, 0.2};
    // Where the marker may be drawn: the current point and the curve's points within the ranges.
    std::optional<QRectF> m_reach;
};
