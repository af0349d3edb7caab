// Speed of the calculation alone, of one slider step through the control window's handlers
// (field text and result included), and of a drag with the window repainting at every step.
//
//   tarnik_bench model | steps | drag     (drag wants a real display)

#include <QApplication>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "model/samplesize.h"
#include "model/sliderpositions.h"
#include "windows/control/controlwnd.h"

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// One pass over every slider combination; the sum keeps the work from being optimised away.
double sweep(double &checksum)
{
    const auto start = Clock::now();
    for (const model::SliderPosition &at : model::EverySliderPosition()) {
        const double n = model::sampleSize(at.inputs());
        checksum += n < 1e300 ? n : 0;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void benchModel()
{
    constexpr auto evaluations = double(model::EverySliderPosition::count);
    double checksum = 0;
    std::vector<double> seconds;
    for (int run = 0; run < 5; ++run)
        seconds.push_back(sweep(checksum));
    std::printf("model: %.1f million evaluations/s (median of %zu sweeps of %.0f; checksum %.0f)\n",
                evaluations / median(seconds) / 1e6, seconds.size(), evaluations, checksum);
}

// Every slider dragged end to end, `runs` times, `afterStep` run after each step (painting, or
// nothing). The time of each step in microseconds, sorted.
template<typename AfterStep>
std::vector<double> dragAll(ControlWnd &window, int runs, AfterStep afterStep)
{
    std::vector<double> micros;
    for (int run = 0; run < runs; ++run) {
        for (QSlider *slider : window.findChildren<QSlider *>()) {
            const bool up = slider->value() == slider->minimum();
            slider->setSliderDown(true);
            for (int step = 0; step < slider->maximum() - slider->minimum(); ++step) {
                const int next = slider->sliderPosition() + (up ? 1 : -1);
                const auto start = Clock::now();
                slider->setSliderPosition(next);
                afterStep();
                micros.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
            slider->setSliderDown(false);
        }
    }
    std::ranges::sort(micros);
    return micros;
}

void report(const char *what, const std::vector<double> &micros)
{
    std::printf("%s: median %.2f us, 99th percentile %.2f us, worst %.2f us (%zu steps)\n", what,
                micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back(),
                micros.size());
}

void benchSliderSteps()
{
    ControlWnd window;
    window.show();
    report("slider step, no painting", dragAll(window, 20, [] {}));
}

void benchDrag()
{
    ControlWnd window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("The control window did not come up");
    report("drag step, repainting the window", dragAll(window, 5, [&window] { window.repaint(); }));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString mode = argc == 2 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == u"model"_s)
        benchModel();
    else if (mode == u"steps"_s)
        benchSliderSteps();
    else if (mode == u"drag"_s)
        benchDrag();
    else
        qFatal("usage: tarnik_bench model | steps | drag");
    return 0;
}
