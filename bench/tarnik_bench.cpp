// Speed of the calculation alone, and of one slider step through the control window's handlers
// (field text and result included, no painting).

#include <QApplication>
#include <QSlider>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "model/samplesize.h"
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
    for (std::int64_t k = 2; k <= 100; ++k)
        for (const model::Deviate &type1 : model::type1ErrorTable)
            for (const model::Deviate &power : model::powerTable)
                for (int r = 1; r <= 99; ++r)
                    for (int o = 1; o <= 99; ++o) {
                        const double n = model::sampleSize({.r = r / 100.0,
                                                            .k = k,
                                                            .o = o / 100.0,
                                                            .Type1 = type1.value,
                                                            .Type2 = power.value});
                        checksum += n < 1e300 ? n : 0;
                    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void benchModel()
{
    constexpr double evaluations = 99.0 * 6 * 8 * 99 * 99;
    double checksum = 0;
    std::vector<double> seconds;
    for (int run = 0; run < 5; ++run)
        seconds.push_back(sweep(checksum));
    std::printf("model: %.1f million evaluations/s (median of %zu sweeps of %.0f; checksum %.0f)\n",
                evaluations / median(seconds) / 1e6, seconds.size(), evaluations, checksum);
}

void benchSliderSteps()
{
    ControlWnd window;
    window.show();
    std::vector<double> micros;
    for (int run = 0; run < 20; ++run) {
        for (QSlider *slider : window.findChildren<QSlider *>()) {
            const bool up = slider->value() == slider->minimum();
            for (int step = 0; step < slider->maximum() - slider->minimum(); ++step) {
                const int next = slider->value() + (up ? 1 : -1);
                const auto start = Clock::now();
                slider->setValue(next);
                micros.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
        }
    }
    std::ranges::sort(micros);
    std::printf("slider step: median %.2f us, 99th percentile %.2f us, worst %.2f us (%zu steps)\n",
                micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back(),
                micros.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    benchModel();
    benchSliderSteps();
    return 0;
}
