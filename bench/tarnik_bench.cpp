// Speed of the calculation alone, of the exact answers one by one and as a table, of two alphas'
// exact answers one by one and as a table on two threads, of an obtained alpha's whole answer
// (three intervals, the test of one alpha and both tests of two), of one slider step through the
// control window's handlers (field text and result included), of a drag with the window repainting
// at every step, and of the planning window answering an input change on each tab: answers, curve,
// a 50 x 50 table and the report; then with the largest table, 100 x 100, whose every cell a screen
// reader's bridge hears of when accessibility is active; and the simulation check, 10,000
// replications of 135 subjects x 5 items of each kind and of two groups of 164 x 10 and 328 x 10,
// and its Cancel inside a replication of 10,000,000 subjects x 1000 items; the model's heavy paths
// before the GUI exists and inside it, side by side; opening a plan file of 1 MiB; reading
// and analysing 1,000,000 item scores; and writing the example plan as a PDF.
//
//   tarnik_bench model | exact | twoalphas | obtained | steps | drag | planning | simulation
//                | cancel | gui | planfile | scores | print
//   (drag wants a display)

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/itemscores.h"
#include "model/numbertext.h"
#include "model/obtained.h"
#include "model/planfiles.h"
#include "model/planning.h"
#include "model/samplesize.h"
#include "model/simulation.h"
#include "model/sliderpositions.h"
#include "model/twoalphas.h"
#include "windows/control/controlwnd.h"
#include "windows/planning/answerchart.h"
#include "windows/planning/answertable.h"
#include "windows/planning/plan.h"
#include "windows/planning/planningwnd.h"
#include "windows/planning/planprint.h"
#include "windows/planning/simulationpanel.h"

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;
namespace mp = model::planning;

namespace {

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Median microseconds of one call, timed in batches long enough for the clock; `before` runs
// untimed ahead of each batch.
template<typename Call, typename Before> double medianMicros(Call call, Before before)
{
    using Micros = std::chrono::duration<double, std::micro>;
    const auto batch = [&](int calls) {
        before();
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            call();
        return Micros(Clock::now() - start).count();
    };
    int calls = 1;
    while (batch(calls) < 2000)
        calls *= 2;
    std::vector<double> perCall;
    for (int run = 0; run < 15; ++run)
        perCall.push_back(batch(calls) / calls);
    return median(perCall);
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

// 100,000 subjects x 10 items scored 1 to 5 with a header, as a file of scores holds them: read,
// then analysed. Each item is the subject's level give or take one, so that alpha is high.
void benchScores()
{
    namespace sc = model::scores;
    constexpr int subjects = 100'000;
    constexpr int items = 10;
    std::string text = "Q1";
    for (int j = 2; j <= items; ++j)
        text.append(",Q").append(std::to_string(j));
    text += '\n';
    std::mt19937 random(20261213);
    for (int i = 0; i < subjects; ++i) {
        const int level = 1 + int(random() % 5);
        for (int j = 0; j < items; ++j) {
            if (j > 0)
                text += ',';
            text += char('0' + std::clamp(level + int(random() % 3) - 1, 1, 5));
        }
        text += '\n';
    }

    using Millis = std::chrono::duration<double, std::milli>;
    std::vector<double> reading, analysing;
    double alpha = 0;
    for (int run = 0; run < 7; ++run) {
        const auto start = Clock::now();
        const sc::ScoresReading read = sc::readScores(text);
        const auto readAt = Clock::now();
        if (!read.scores)
            qFatal("the scores were refused: %s", read.problem.c_str());
        alpha = sc::analyse(*read.scores).alpha;
        reading.push_back(Millis(readAt - start).count());
        analysing.push_back(Millis(Clock::now() - readAt).count());
    }
    std::printf("scores: %s scores (%.1f MB) read in %.0f ms, analysed in %.0f ms (medians of %zu "
                "runs; alpha %.3f)\n",
                model::groupedText(std::int64_t(subjects) * items).c_str(),
                double(text.size()) / 1e6, median(reading), median(analysing), reading.size(),
                alpha);
}

// The exact test and the interval's criteria alone, on one core: single answers, typical and the
// slowest a search of the limits found, and a 50 x 50 Test table by each method.
void benchExact()
{
    using namespace model::planning;
    const auto micros = [](auto call) {
        return medianMicros(call, [] {});
    };
    const auto p = [](double value) {
        return model::proportionText(value, 4);
    };
    const auto test = [&p](const auto &question) {
        return "k " + model::groupedText(question.k) + ", " + p(question.nullAlpha) + " against "
            + p(question.alternativeAlpha) + ", " + p(question.typeOneRate) + " two-tailed";
    };

    for (const std::int64_t n : {std::int64_t{135}, largestSampleSize}) {
        const PowerQuestion question{.k = 5,
                                     .nullAlpha = 0.7,
                                     .alternativeAlpha = 0.8,
                                     .typeOneRate = 0.05,
                                     .tails = Tails::Two,
                                     .n = n};
        double answer = 0;
        const double us = micros([&] { answer = power(question, Method::Exact); });
        std::printf("exact, power (%s, n %s): %s, median %.2f us\n", test(question).c_str(),
                    model::groupedText(n).c_str(), powerText(answer).c_str(), us);
    }

    const std::array<std::pair<const char *, TestQuestion>, 3> tests{{
        {"typical", {5, 0.7, 0.8, 0.05, Tails::Two, 0.85}},
        {"near the cap", {1000, 0.5, 0.5018, 0.0001, Tails::Two, 0.9999}},
        // Bonett's guess counts one tail; at a high rate the other adds much power, so the
        // search starts far off.
        {"slowest found", {1000, 0.5, 0.4998, 0.5, Tails::Two, 0.6}},
    }};
    for (const auto &[name, question] : tests) {
        SampleSize answer{};
        const double us = micros([&] { answer = sampleSize(question, Method::Exact); });
        std::printf("exact, sample size %s (%s, power %s): %s, median %.2f us\n", name,
                    test(question).c_str(), p(question.power).c_str(),
                    sampleSizeText(answer).c_str(), us);
    }

    const std::array<std::pair<const char *, PrecisionQuestion>, 6> intervals{{
        {"two-stage, typical", {5, 0.75, 0.05, 0.15, Criterion::TwoStage}},
        {"two-stage, slowest found", {10, 0.001, 0.0001, 0.01, Criterion::TwoStage}},
        {"expected width, typical", {5, 0.75, 0.05, 0.15, Criterion::ExpectedWidth}},
        {"expected width, slowest found", {2, 0.9, 0.001, 0.3, Criterion::ExpectedWidth}},
        {"assurance, typical", {5, 0.75, 0.05, 0.15, Criterion::Assurance, 0.8}},
        {"assurance, slowest found", {10, 0.001, 0.0001, 0.01, Criterion::Assurance, 0.99}},
    }};
    for (const auto &[name, question] : intervals) {
        SampleSize answer{};
        const double us = micros([&] { answer = sampleSize(question); });
        const std::string assurance = question.criterion == Criterion::Assurance
            ? ", assurance " + p(question.assurance)
            : std::string();
        std::printf("exact, interval %s (k %s, %s, %s, width %s%s): %s, median %.2f us\n", name,
                    model::groupedText(question.k).c_str(), p(question.planningAlpha).c_str(),
                    p(question.typeOneRate).c_str(), p(question.width).c_str(), assurance.c_str(),
                    sampleSizeText(answer).c_str(), us);
    }

    // The Test tab's table as the model alone answers it, the null alpha among its rows.
    const std::vector<double> alternatives = values({0.5, 0.99, 0.01});
    const std::vector<double> powers = values({0.5, 0.99, 0.01});
    for (const Method method : {Method::Exact, Method::Approximation}) {
        std::int64_t subjects = 0;
        const double us = micros([&] {
            subjects = 0;
            for (const double alternative : alternatives)
                for (const double target : powers)
                    subjects
                        += sampleSize(TestQuestion{5, 0.7, alternative, 0.05, Tails::Two, target},
                                      method)
                               .n;
        });
        std::printf("%s, Test table %zu x %zu (k 5, .70 against .50 to .99, .05 two-tailed, power "
                    ".50 to .99): median %.3f ms (%lld subjects in all)\n",
                    method == Method::Exact ? "exact" : "approximation", alternatives.size(),
                    powers.size(), us / 1000, static_cast<long long>(subjects));
    }
}

// Two alphas' exact answers on one core: a power and the sample sizes of typical questions, each
// design; then a 50 x 50 table of exact sample sizes split over two threads, as a window's
// worker would answer it.
void benchTwoAlphas()
{
    using namespace model::planning;
    const auto p = [](double value) {
        return model::proportionText(value, 4);
    };
    const auto describe = [&p](const TwoAlphaQuestion &question) {
        const bool same = question.design == Design::SameSubjects;
        return std::string(same ? "same subjects" : "independent") + ", k "
            + model::groupedText(question.k1) + "/" + model::groupedText(question.k2) + ", "
            + p(question.alpha1) + "/" + p(question.alpha2) + ", "
            + (same ? "r " + p(question.correlation)
                    : "R " + model::decimalText(question.sizeRatio, 2, 0))
            + ", .05 two-tailed";
    };
    const auto question = [](Design design, std::int64_t k1, std::int64_t k2, double alpha1,
                             double alpha2, double ratioOrCorrelation) {
        TwoAlphaQuestion asked{.design = design,
                               .k1 = k1,
                               .k2 = k2,
                               .alpha1 = alpha1,
                               .alpha2 = alpha2,
                               .typeOneRate = .05,
                               .tails = Tails::Two,
                               .power = .80};
        (design == Design::Independent ? asked.sizeRatio : asked.correlation) = ratioOrCorrelation;
        return asked;
    };

    const std::array<std::pair<TwoAlphaQuestion, std::int64_t>, 3> powers{{
        {question(Design::Independent, 10, 10, .70, .80, 2), 164},
        {question(Design::Independent, 1000, 2, .80, .8004, 1), largestSampleSize},
        {question(Design::SameSubjects, 10, 10, .80, .70, .748), 108},
    }};
    for (const auto &[asked, n1] : powers) {
        double answer = 0;
        const double us = medianMicros([&] { answer = power(asked, n1, Method::Exact); }, [] {});
        std::printf("two alphas, exact power (%s, n1 %s): %s, median %.1f us\n",
                    describe(asked).c_str(), model::groupedText(n1).c_str(),
                    powerText(answer).c_str(), us);
    }

    const std::array sizes{
        question(Design::Independent, 8, 8, .85, .70, 1),
        question(Design::Independent, 10, 10, .70, .80, 2),
        question(Design::Independent, 20, 5, .90, .80, .5),
        question(Design::Independent, 6, 12, .75, .85, 1.5),
        question(Design::Independent, 1000, 2, .80, .8006, 1),
    };
    for (const TwoAlphaQuestion &asked : sizes) {
        SampleSize answer{};
        const double us = medianMicros([&] { answer = sampleSize(asked, Method::Exact); }, [] {});
        std::printf("two alphas, exact sample size (%s, power .80): %s, median %.2f ms\n",
                    describe(asked).c_str(), sampleSizeText(answer).c_str(), us / 1000);
    }

    // Group 2's alpha down the rows, its items across.
    const std::vector<double> alphas = values({0.71, 0.955, 0.005});
    constexpr int threads = 2;
    std::vector<double> seconds;
    std::int64_t subjects = 0;
    for (int run = 0; run < 5; ++run) {
        std::array<std::int64_t, threads> sums{};
        const auto start = Clock::now();
        std::vector<std::thread> workers;
        for (int thread = 0; thread < threads; ++thread)
            workers.emplace_back([&alphas, &sums, &question, thread] {
                for (std::size_t row = std::size_t(thread); row < alphas.size(); row += threads)
                    for (std::int64_t k2 = 2; k2 <= 51; ++k2)
                        sums[std::size_t(thread)] += sampleSize(question(Design::Independent, 10,
                                                                         k2, .80, alphas[row], 1),
                                                                Method::Exact)
                                                         .n;
            });
        for (std::thread &worker : workers)
            worker.join();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        subjects = sums[0] + sums[1];
    }
    std::printf("two alphas, exact table %zu x 50 on %d threads (independent, k 10 and .80 against "
                "k 2 to 51 and %s to %s, R 1, .05 two-tailed, power .80): median %.3f s (%lld "
                "subjects in group 1 in all)\n",
                alphas.size(), threads, p(alphas.front()).c_str(), p(alphas.back()).c_str(),
                median(seconds), static_cast<long long>(subjects));
}

// An obtained alpha's whole answer on one core, as its tab asks for it at each change: the three
// intervals with their coverage, Feldt's test of one alpha, two independent groups' test with
// the exact p from W's null distribution, and the same subjects' test.
void benchObtained()
{
    using namespace model::planning;
    const ObtainedAlpha first{.alpha = .85, .k = 10, .n = 200};
    const ObtainedAlpha second{.alpha = .80, .k = 12, .n = 300};
    constexpr double nullAlpha = .80;
    constexpr double correlation = .5;
    double checksum = 0;
    IndependentTest independent{};
    const double us = medianMicros(
        [&] {
            checksum = 0;
            for (const IntervalMethod method : allIntervalMethods)
                checksum += interval(first, .05, Tails::Two, method).coverage;
            checksum += oneAlphaTest(first, nullAlpha, Tails::Two).p;
            independent = independentTest(first, second, Tails::Two);
            checksum += sameSubjectsTest(first, second.alpha, second.k, correlation, Tails::Two).p;
        },
        [] {});
    std::printf("obtained, whole answer (.85, k 10, n 200; null .80; group 2 or scale 2 .80, k 12, "
                "n 300; r .50; .05 two-tailed): two groups' exact %s, median %.1f us "
                "(checksum %.4f)\n",
                pText(independent.exactP).c_str(), us, checksum);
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

// A table of 50 values of the tab's chart input down the rows and 50 item counts across.
struct PlanningTab
{
    const char *name;
    double from;
    double to;
    double step;
};

constexpr std::array<PlanningTab, 4> planningTabs{{
    {"Test", 0.75, 0.995, 0.005},
    {"Power", 50, 2500, 50},
    {"Precision", 0.01, 0.5, 0.01},
    {"Two groups", 0.75, 0.995, 0.005},
}};

template<typename T> T *child(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void setRange(const QWidget &window, const char *axis, double from, double to, double step)
{
    const QString name = QString::fromLatin1(axis);
    for (const auto &[part, value] : {std::pair{u"From"_s, from}, {u"To"_s, to}, {u"Step"_s, step}})
        child<QDoubleSpinBox>(window, qPrintable(name + part))->setValue(value);
}

// Milliseconds each change of the Type I error rate takes, after warmUp changes not kept; with
// the event loop's work between changes, untimed, where it must not pile up.
std::vector<double> rateChanges(const QWidget &window, int warmUp, int changes, bool eventsBetween)
{
    auto *rate = child<QDoubleSpinBox>(window, "typeOneRate");
    std::vector<double> millis;
    for (int change = -warmUp; change < changes; ++change) {
        if (eventsBetween)
            QCoreApplication::processEvents();
        const double next = 0.01 + 0.01 * ((change + warmUp) % 10);
        const auto start = Clock::now();
        rate->setValue(next);
        const double elapsed
            = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (change >= 0)
            millis.push_back(elapsed);
    }
    return millis;
}

// The Test tab's table at the most cells a table may have: 100 alternative alphas down, 100 item
// counts across, every cell rewritten at each change of the error rate. What the change leaves
// to the event loop, painting and a bridge's messages, runs between changes and is not timed.
void benchLargestTable(const QWidget &window)
{
    constexpr int changes = 100;
    child<QTabWidget>(window, "questions")->setCurrentIndex(0);
    setRange(window, "row", 0.8, 0.899, 0.001);
    setRange(window, "column", 2, 101, 1);
    const QAbstractItemModel *table = child<QTableView>(window, "table")->model();
    if (table->rowCount() != 100 || table->columnCount() != 100)
        qFatal("a %d x %d table, not 100 x 100", table->rowCount(), table->columnCount());
    std::vector<double> millis = rateChanges(window, 5, changes, true);
    std::ranges::sort(millis);
    std::printf("planning, largest table (%d cells), accessibility %s on %s: median %.2f ms, worst "
                "%.2f ms (%zu input changes)\n",
                table->rowCount() * table->columnCount(),
                QAccessible::isActive() ? "active" : "inactive",
                qPrintable(QGuiApplication::platformName()), millis[millis.size() / 2],
                millis.back(), millis.size());
}

// What an input change computes for a tab's answer, the other method's line and the curve, in
// the model alone: the question's answer, and its answer at each of the curve's points.
double answerAndCurve(const mp::QuestionSpec &question, mp::Inputs inputs, double rate,
                      double &checksum)
{
    inputs[mp::Input::TypeOneRate] = rate;
    const auto start = Clock::now();
    checksum += mp::plotted(question.answer(inputs)).value_or(0);
    checksum += double(mp::otherMethodText(question.question, inputs).size());
    mp::Inputs at = inputs;
    for (const double x : question.chart.sweep(inputs).values) {
        at[question.chart.along] = x;
        checksum += mp::plotted(question.answer(at)).value_or(0);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each change of the Type I error rate, which every answer, point and cell reads, runs the
// window's recompute(): the time the GUI thread is busy with it, painting not included, and the
// time until the last cell of the table is in, from a worker where it takes long.
void benchPlanning()
{
    constexpr double answerLimitMs = 16;
    constexpr double blockLimitMs = 50;
    constexpr double tableLimitMs = 250;
    constexpr int changes = 100;
    // Not the plan the user keeps: the example, from a settings folder of its own.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    PlanningWnd window([] { return std::optional<mp::TestQuestion>(); });
    window.show();
    const auto *chart = child<AnswerChart>(window, "chart");
    const auto *table = qobject_cast<AnswerTable *>(child<QTableView>(window, "table")->model());
    auto *rate = child<QDoubleSpinBox>(window, "typeOneRate");
    const mp::Inputs example = mp::startingInputs({.k = 5,
                                                   .nullAlpha = .70,
                                                   .alternativeAlpha = .80,
                                                   .typeOneRate = .05,
                                                   .tails = mp::Tails::Two,
                                                   .power = .85});
    const auto questions = mp::questions();
    for (std::size_t tab = 0; tab < planningTabs.size(); ++tab) {
        const PlanningTab &setup = planningTabs[tab];
        child<QTabWidget>(window, "questions")->setCurrentIndex(int(tab));
        setRange(window, "row", setup.from, setup.to, setup.step);
        setRange(window, "column", 2, 51, 1);
        if (table->rowCount() != 50 || table->columnCount() != 50)
            qFatal("%s: a %d x %d table, not 50 x 50", setup.name, table->rowCount(),
                   table->columnCount());

        double checksum = 0;
        std::vector<double> answers;
        std::vector<double> blocked;
        std::vector<double> complete;
        // The first ten changes warm the caches up and are not kept.
        for (int change = -10; change < changes; ++change) {
            const double next = 0.01 + 0.01 * ((change + 10) % 10);
            const double answer = answerAndCurve(questions[tab], example, next, checksum);
            const auto start = Clock::now();
            rate->setValue(next);
            const auto returned = Clock::now();
            while (!table->isComplete())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (change < 0)
                continue;
            answers.push_back(answer);
            blocked.push_back(std::chrono::duration<double, std::milli>(returned - start).count());
            complete.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        if (chart->curve()->count() < 200)
            qFatal("%s: a curve of %lld points, fewer than 200", setup.name,
                   static_cast<long long>(chart->curve()->count()));
        const double answerMs = median(answers);
        const double blockedWorst = *std::ranges::max_element(blocked);
        const double tableWorst = *std::ranges::max_element(complete);
        std::printf("planning, %s tab (%zu input changes, %lld curve points, %d table cells): "
                    "answer and curve median %.2f ms (%s %.0f); window busy median %.2f ms, worst "
                    "%.2f ms (%s %.0f); table complete median %.2f ms, worst %.2f ms (%s %.0f); "
                    "checksum %.0f\n",
                    setup.name, blocked.size(), static_cast<long long>(chart->curve()->count()),
                    table->rowCount() * table->columnCount(), answerMs,
                    answerMs <= answerLimitMs ? "within" : "over", answerLimitMs, median(blocked),
                    blockedWorst, blockedWorst <= blockLimitMs ? "within" : "over", blockLimitMs,
                    median(complete), tableWorst, tableWorst <= tableLimitMs ? "within" : "over",
                    tableLimitMs, checksum);
    }
    benchLargestTable(window);
}

// The Two alphas check at the plan's sizes, independent groups of 164 x 10 and 328 x 10 items:
// each replication draws both groups under the alternative and under the null.
void benchTwoAlphaSimulation()
{
    constexpr double limitSeconds = 1.0;
    constexpr int runs = 5;
    namespace ms = model::simulation;
    const ms::SimulationQuestion question{
        .k = 10,
        .n = 164,
        .nullAlpha = .70,
        .alternativeAlpha = .70,
        .typeOneRate = .05,
        .second = ms::SecondAlpha{.design = model::planning::Design::Independent,
                                  .k = 10,
                                  .n = 328,
                                  .alpha = .80},
        .replications = 10'000};
    std::vector<double> seconds;
    std::vector<double> processorSeconds;
    ms::SimulationCounts counts;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        const std::clock_t processorStart = std::clock();
        const ms::Preparation preparation = ms::prepare(question);
        if (!preparation.simulation)
            qFatal("%s", preparation.reason.c_str());
        counts = ms::simulate(*preparation.simulation);
        processorSeconds.push_back(static_cast<double>(std::clock() - processorStart)
                                   / CLOCKS_PER_SEC);
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double middle = median(seconds);
    std::printf("simulation, two alphas, independent groups of 164 x 10 and 328 x 10 normal items: "
                "median %.3f s, processor %.3f s (%d runs of %lld replications of both pairs, "
                "power count %lld); median %s %.1f s\n",
                middle, median(processorSeconds), runs, static_cast<long long>(counts.replications),
                static_cast<long long>(counts.rejections),
                middle <= limitSeconds ? "within" : "over", limitSeconds);
}

// Wall and processor time, the second unaffected by other programs sharing the core.
void benchSimulation()
{
    constexpr double limitSeconds = 0.5;
    constexpr int runs = 5;
    for (const model::simulation::Items items : model::simulation::allItems) {
        const model::simulation::SimulationQuestion question{.k = 5,
                                                             .n = 135,
                                                             .nullAlpha = .70,
                                                             .alternativeAlpha = .80,
                                                             .typeOneRate = .05,
                                                             .items = items,
                                                             .replications = 10'000};
        std::vector<double> seconds;
        std::vector<double> processorSeconds;
        model::simulation::SimulationCounts counts;
        for (int run = 0; run < runs; ++run) {
            const auto start = Clock::now();
            const std::clock_t processorStart = std::clock();
            const model::simulation::Preparation preparation = model::simulation::prepare(question);
            if (!preparation.simulation)
                qFatal("%s", preparation.reason.c_str());
            counts = model::simulation::simulate(*preparation.simulation);
            processorSeconds.push_back(static_cast<double>(std::clock() - processorStart)
                                       / CLOCKS_PER_SEC);
            seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        const double middle = median(seconds);
        std::printf("simulation, %s items: median %.3f s, processor %.3f s (%d runs of %lld "
                    "replications of both samples, power count %lld); median %s %.1f s\n",
                    model::simulation::itemsText(items).data(), middle, median(processorSeconds),
                    runs, static_cast<long long>(counts.replications),
                    static_cast<long long>(counts.rejections),
                    middle <= limitSeconds ? "within" : "over", limitSeconds);
    }
    benchTwoAlphaSimulation();
}

// The Cancel button's click a second into the first replication of the largest samples, ten
// billion scores, to the panel's done(), which comes once the worker has stopped.
void benchCancel()
{
    constexpr double limitMs = 200;
    constexpr int runs = 7;
    mp::Inputs inputs = mp::startingInputs({.k = 1000,
                                            .nullAlpha = .70,
                                            .alternativeAlpha = .80,
                                            .typeOneRate = .05,
                                            .tails = mp::Tails::Two,
                                            .power = .85});
    inputs[mp::Input::Subjects] = 10'000'000;
    SimulationPanel panel;
    panel.setQuestion(mp::specOf(mp::Question::Power));
    panel.setInputs(inputs);
    panel.show();
    std::vector<double> millis;
    for (int run = 0; run < runs; ++run) {
        QSignalSpy done(&panel, &SimulationPanel::done);
        child<QPushButton>(panel, "simulate")->click();
        QMessageBox *const question = child<QMessageBox>(panel, "longRunQuestion");
        question->button(QMessageBox::Yes)->click();
        if (!panel.isRunning())
            qFatal("the simulation did not start");
        QTest::qWait(1000);
        const auto start = Clock::now();
        child<QPushButton>(panel, "cancelSimulation")->click();
        if (!done.wait(60'000))
            qFatal("no end within a minute of Cancel");
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // The next run's question is a new box.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double worst = *std::ranges::max_element(millis);
    std::printf("simulation Cancel latency at 10,000,000 x 1000: median %.1f ms, worst %.1f ms "
                "(%d runs, a second into the first replication); worst %s %.0f ms\n",
                median(millis), worst, runs, worst <= limitMs ? "within" : "over", limitMs);
}

// The model's heavy paths timed in one process, first before any GUI exists and then inside
// the GUI process with a window painted ahead of each timed batch, as happens between two
// answers; the ratio is the second speed over the first.
struct NumberFigures
{
    double sweepSeconds;
    double powerMicros;
    double sampleSizeMicros;
    double tableMillis;
    double simulationSeconds;
};

template<typename Before> NumberFigures numberFigures(Before before)
{
    using namespace model::planning;
    NumberFigures figures{};
    double checksum = 0;
    std::vector<double> seconds;
    for (int run = 0; run < 3; ++run) {
        before();
        seconds.push_back(sweep(checksum));
    }
    figures.sweepSeconds = median(seconds);

    const PowerQuestion powerQuestion{.k = 5,
                                      .nullAlpha = 0.7,
                                      .alternativeAlpha = 0.8,
                                      .typeOneRate = 0.05,
                                      .tails = Tails::Two,
                                      .n = 135};
    volatile double sink = 0;
    figures.powerMicros = medianMicros([&] { sink = power(powerQuestion, Method::Exact); }, before);
    const TestQuestion testQuestion{5, 0.7, 0.8, 0.05, Tails::Two, 0.85};
    figures.sampleSizeMicros
        = medianMicros([&] { sink = double(sampleSize(testQuestion, Method::Exact).n); }, before);
    const std::vector<double> alternatives = values({0.5, 0.99, 0.01});
    const std::vector<double> powers = values({0.5, 0.99, 0.01});
    figures.tableMillis
        = medianMicros(
              [&] {
                  for (const double alternative : alternatives)
                      for (const double target : powers)
                          sink = double(sampleSize(TestQuestion{5, 0.7, alternative, 0.05,
                                                                Tails::Two, target},
                                                   Method::Exact)
                                            .n);
              },
              before)
        / 1000;

    namespace ms = model::simulation;
    const ms::SimulationQuestion simulation{.k = 5,
                                            .n = 135,
                                            .nullAlpha = .70,
                                            .alternativeAlpha = .80,
                                            .typeOneRate = .05,
                                            .items = ms::Items::Normal,
                                            .replications = 10'000};
    seconds.clear();
    for (int run = 0; run < 3; ++run) {
        before();
        const auto start = Clock::now();
        const ms::Preparation preparation = ms::prepare(simulation);
        if (!preparation.simulation)
            qFatal("%s", preparation.reason.c_str());
        sink = double(ms::simulate(*preparation.simulation).rejections);
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    figures.simulationSeconds = median(seconds);
    return figures;
}

// Before the application exists, then inside it.
int benchInsideGui(int argc, char *argv[])
{
    const NumberFigures plain = numberFigures([] {});
    QApplication app(argc, argv);
    ControlWnd window;
    window.show();
    const NumberFigures gui = numberFigures([&window] { window.grab(); });
    const auto line
        = [](const char *what, double plainValue, double guiValue, const char *unit, int decimals) {
              std::printf("inside the GUI process, %s: plain process %.*f %s, GUI process %.*f %s, "
                          "speed ratio %.2f\n",
                          what, decimals, plainValue, unit, decimals, guiValue, unit,
                          plainValue / guiValue);
          };
    constexpr auto evaluations = double(model::EverySliderPosition::count);
    std::printf("inside the GUI process, calculator sweep: plain process %.1f million "
                "evaluations/s, GUI process %.1f million evaluations/s, speed ratio %.2f\n",
                evaluations / plain.sweepSeconds / 1e6, evaluations / gui.sweepSeconds / 1e6,
                plain.sweepSeconds / gui.sweepSeconds);
    line("exact power (k 5, .70 against .80, n 135)", plain.powerMicros, gui.powerMicros, "us", 2);
    line("exact N (k 5, .70 against .80, power .85)", plain.sampleSizeMicros, gui.sampleSizeMicros,
         "us", 2);
    line("exact Test table 50 x 50", plain.tableMillis, gui.tableMillis, "ms", 2);
    line("simulation of 10,000 replications, 135 x 5 normal items", plain.simulationSeconds,
         gui.simulationSeconds, "s", 3);
    return 0;
}

// The largest plan file read, the example padded with white space to 1 MiB: checked and read
// alone, and opened by the planning window, its answers shown.
void benchPlanFile()
{
    const QTemporaryDir folder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    const QString path = folder.filePath(u"largest.tarnikplan"_s);
    {
        const QByteArray plan
            = planFile(examplePlan()).leftJustified(model::planfiles::largestPlan);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(plan) != plan.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    const double reading = medianMicros(
        [&path] {
            if (!readPlanFile(path).plan)
                qFatal("the plan was refused");
        },
        [] {});
    PlanningWnd window([] { return std::optional<mp::TestQuestion>(); });
    window.show();
    const double opening = medianMicros(
        [&window, &path] {
            if (!window.openPlan(path))
                qFatal("the window refused the plan");
        },
        [] {});
    std::printf("opening a 1 MiB plan: %.1f ms checked and read, %.1f ms in the planning window "
                "with its answers (medians)\n",
                reading / 1000, opening / 1000);
}

// The example plan on the Test tab, with its table, written as a PDF as Export Plan as PDF
// writes it; the pages counted once more, untimed.
void benchPrint()
{
    constexpr int runs = 9;
    const QTemporaryDir folder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    PlanningWnd window([] { return std::optional<mp::TestQuestion>(); });
    window.show();
    const auto *chart = child<AnswerChart>(window, "chart");
    auto *table = child<AnswerTable>(window, "answerTable");
    table->complete();
    const QString path = folder.filePath(u"test-plan.pdf"_s);
    std::vector<double> millis;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        const QString problem = writePlanPdf(path, printedPlan(window.plan(), {}, chart, table));
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!problem.isEmpty())
            qFatal("the PDF was not written: %s", qPrintable(problem));
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    const int pages = writePlanPdf(&pdf, printedPlan(window.plan(), {}, chart, table));
    std::printf("the example plan with its %d x %d table as a PDF: median %.1f ms, worst %.1f ms "
                "(%d runs), %d pages, %lld bytes\n",
                table->rowCount(), table->columnCount(), median(millis),
                *std::ranges::max_element(millis), runs, pages,
                static_cast<long long>(QFile(path).size()));
}

} // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc == 2 ? QString::fromLatin1(argv[1]) : QString();
    // Measured before the application exists, which the others need.
    if (mode == u"gui"_s)
        return benchInsideGui(argc, argv);
    QApplication app(argc, argv);
    if (mode == u"model"_s)
        benchModel();
    else if (mode == u"scores"_s)
        benchScores();
    else if (mode == u"exact"_s)
        benchExact();
    else if (mode == u"twoalphas"_s)
        benchTwoAlphas();
    else if (mode == u"obtained"_s)
        benchObtained();
    else if (mode == u"steps"_s)
        benchSliderSteps();
    else if (mode == u"drag"_s)
        benchDrag();
    else if (mode == u"planning"_s)
        benchPlanning();
    else if (mode == u"simulation"_s)
        benchSimulation();
    else if (mode == u"cancel"_s)
        benchCancel();
    else if (mode == u"planfile"_s)
        benchPlanFile();
    else if (mode == u"print"_s)
        benchPrint();
    else
        qFatal("usage: tarnik_bench model | exact | twoalphas | obtained | steps | drag | planning "
               "| simulation | cancel | gui | planfile | scores | print");
    return 0;
}
