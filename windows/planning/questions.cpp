#include "windows/planning/questions.h"

#include <cmath>

#include "model/numbertext.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace planning {

namespace {

// clang-format off
constexpr std::array<InputSpec, inputCount> specs{{
    {"items", "Number of items", 2, 1000, 1, 0, {5, 20, 5}},
    {"typeOneRate", "Type I error rate", 0.0001, 0.5, 0.01, 4, {0.01, 0.05, 0.01}},
    {"dropout", "Expected dropout (%)", 0, 90, 1, 1, {0, 20, 5}},
    {"NullAlpha", "Alpha under the null hypothesis", 0.001, 0.999, 0.01, 3, {0.6, 0.8, 0.05}},
    {"AlternativeAlpha", "Alpha under the alternative hypothesis", 0.001, 0.999, 0.01, 3,
     {0.75, 0.95, 0.05}},
    {"Power", "Power", 0.5, 0.9999, 0.01, 4, {0.7, 0.95, 0.05}},
    {"Subjects", "Number of subjects", 3, 10'000'000, 1, 0, {50, 300, 50}},
    {"PlanningAlpha", "Planning value of alpha", 0.001, 0.999, 0.01, 3, {0.7, 0.9, 0.05}},
    {"Width", "Width of the interval", 0.01, 0.9, 0.01, 3, {0.05, 0.25, 0.05}},
    {"Alpha1", "Alpha in group 1", 0.001, 0.999, 0.01, 3, {0.6, 0.8, 0.05}},
    {"Alpha2", "Alpha in group 2", 0.001, 0.999, 0.01, 3, {0.75, 0.95, 0.05}},
}};
// clang-format on

// What each question's page shows, what its table may run over (the shared inputs it reads,
// then its own) and what its chart runs along, in the order of allQuestions.
struct QuestionSpec
{
    std::span<const Input> page;
    std::span<const Input> table;
    Input chart;
};

constexpr std::array testInputs{Input::NullAlpha, Input::AlternativeAlpha, Input::Power};
constexpr std::array powerInputs{Input::NullAlpha, Input::AlternativeAlpha, Input::Subjects};
constexpr std::array precisionInputs{Input::PlanningAlpha, Input::Width};
constexpr std::array twoGroupInputs{Input::Alpha1, Input::Alpha2, Input::Power};

constexpr std::array testTable{Input::Items, Input::TypeOneRate, Input::NullAlpha,
                               Input::AlternativeAlpha, Input::Power};
constexpr std::array powerTable{Input::Items, Input::TypeOneRate, Input::NullAlpha,
                                Input::AlternativeAlpha, Input::Subjects};
constexpr std::array precisionTable{Input::Items, Input::TypeOneRate, Input::PlanningAlpha,
                                    Input::Width};
constexpr std::array twoGroupTable{Input::Items, Input::TypeOneRate, Input::Alpha1, Input::Alpha2,
                                   Input::Power};

constexpr std::array<QuestionSpec, allQuestions.size()> questionSpecs{{
    {testInputs, testTable, Input::AlternativeAlpha},
    {powerInputs, powerTable, Input::Subjects},
    {precisionInputs, precisionTable, Input::Width},
    {twoGroupInputs, twoGroupTable, Input::Alpha2},
}};

const QuestionSpec &questionSpec(Question question)
{
    return questionSpecs[std::size_t(question)];
}

std::int64_t whole(double value)
{
    return std::llround(value);
}

QString powerText(double power)
{
    return QString::number(power, 'f', 3);
}

} // namespace

const InputSpec &specOf(Input input)
{
    return specs[std::size_t(input)];
}

double tableLimit(Input input)
{
    const InputSpec &spec = specOf(input);
    return spec.decimals == 0 ? spec.maximum * 10 : 1.0;
}

Inputs startingInputs(const mp::TestQuestion &start)
{
    Inputs inputs;
    inputs[Input::Items] = double(start.k);
    inputs[Input::TypeOneRate] = start.typeOneRate;
    inputs.tails = start.tails;
    inputs[Input::Dropout] = 0;
    inputs[Input::NullAlpha] = start.nullAlpha;
    inputs[Input::AlternativeAlpha] = start.alternativeAlpha;
    inputs[Input::Power] = start.power;
    // The Power question starts at the size the test needs, so that it shows the power asked for.
    const mp::SampleSize needed = mp::sampleSize(start);
    const InputSpec &subjects = specOf(Input::Subjects);
    inputs[Input::Subjects] = needed.outcome == mp::SampleSize::Outcome::Finite
            && double(needed.n) >= subjects.minimum && double(needed.n) <= subjects.maximum
        ? double(needed.n)
        : 100;
    inputs[Input::PlanningAlpha] = start.alternativeAlpha;
    inputs[Input::Width] = 0.1;
    inputs[Input::Alpha1] = start.nullAlpha;
    inputs[Input::Alpha2] = start.alternativeAlpha;
    return inputs;
}

mp::TestQuestion testQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .nullAlpha = inputs[Input::NullAlpha],
            .alternativeAlpha = inputs[Input::AlternativeAlpha],
            .typeOneRate = inputs[Input::TypeOneRate],
            .tails = inputs.tails,
            .power = inputs[Input::Power]};
}

mp::PowerQuestion powerQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .nullAlpha = inputs[Input::NullAlpha],
            .alternativeAlpha = inputs[Input::AlternativeAlpha],
            .typeOneRate = inputs[Input::TypeOneRate],
            .tails = inputs.tails,
            .n = whole(inputs[Input::Subjects])};
}

mp::PrecisionQuestion precisionQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .planningAlpha = inputs[Input::PlanningAlpha],
            .typeOneRate = inputs[Input::TypeOneRate],
            .width = inputs[Input::Width]};
}

mp::TwoGroupQuestion twoGroupQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .alpha1 = inputs[Input::Alpha1],
            .alpha2 = inputs[Input::Alpha2],
            .typeOneRate = inputs[Input::TypeOneRate],
            .tails = inputs.tails,
            .power = inputs[Input::Power]};
}

Answer answerOf(Question question, const Inputs &inputs)
{
    switch (question) {
    case Question::Test:
        return mp::sampleSize(testQuestion(inputs));
    case Question::Power:
        return mp::power(powerQuestion(inputs));
    case Question::Precision:
        return mp::sampleSize(precisionQuestion(inputs));
    case Question::TwoGroups:
        return mp::sampleSize(twoGroupQuestion(inputs));
    }
    Q_UNREACHABLE();
    return {};
}

mp::SampleSize recruitOf(Question question, const Answer &answer, const Inputs &inputs)
{
    const mp::SampleSize needed = question == Question::Power
        ? mp::SampleSize{mp::SampleSize::Outcome::Finite, whole(inputs[Input::Subjects])}
        : std::get<mp::SampleSize>(answer);
    return mp::toRecruit(needed, inputs[Input::Dropout]);
}

std::span<const Input> pageInputs(Question question)
{
    return questionSpec(question).page;
}

std::span<const Input> tableInputs(Question question)
{
    return questionSpec(question).table;
}

Input chartInput(Question question)
{
    return questionSpec(question).chart;
}

QString valueText(Input input, double value)
{
    const InputSpec &spec = specOf(input);
    if (spec.decimals == 0)
        return QString::number(whole(value));
    if (input == Input::Dropout)
        return QString::fromStdString(model::decimalText(value, spec.decimals, 0));
    return QString::fromStdString(model::proportionText(value, spec.decimals));
}

QString cellText(const Answer &answer)
{
    if (const double *power = std::get_if<double>(&answer))
        return powerText(*power);
    const auto size = std::get<mp::SampleSize>(answer);
    switch (size.outcome) {
    case mp::SampleSize::Outcome::Finite:
        return QString::number(size.n);
    case mp::SampleSize::Outcome::EqualAlphas:
        return u"equal alphas"_s;
    case mp::SampleSize::Outcome::TooLarge:
        return QString::fromStdString(mp::sampleSizeText(size));
    }
    Q_UNREACHABLE();
    return {};
}

QString answerText(Question question, const Answer &answer)
{
    if (const double *power = std::get_if<double>(&answer))
        return powerText(*power);
    const auto size = std::get<mp::SampleSize>(answer);
    const QString text = QString::fromStdString(mp::sampleSizeText(size));
    if (size.outcome == mp::SampleSize::Outcome::EqualAlphas)
        return text;
    return text + (question == Question::TwoGroups ? u" subjects per group"_s : u" subjects"_s);
}

QString recruitText(Question question, mp::SampleSize size)
{
    const QString text = answerText(question, size);
    if (size.outcome == mp::SampleSize::Outcome::EqualAlphas)
        return text;
    return text + u" to recruit"_s;
}

QString calculatorNote(const Inputs &inputs)
{
    const mp::TestQuestion question = testQuestion(inputs);
    const std::optional<std::int64_t> shown = mp::calculatorSampleSize(question);
    if (!shown)
        return {};
    const mp::SampleSize exact = mp::sampleSize(question);
    if (exact.outcome == mp::SampleSize::Outcome::Finite && exact.n == *shown)
        return {};
    return u"The calculator shows %1: it rounds its normal deviates to three decimals."_s.arg(
        *shown);
}

std::optional<double> plotted(const Answer &answer)
{
    if (const double *power = std::get_if<double>(&answer))
        return std::isfinite(*power) ? std::optional(*power) : std::nullopt;
    const auto size = std::get<mp::SampleSize>(answer);
    if (size.outcome != mp::SampleSize::Outcome::Finite)
        return std::nullopt;
    return double(size.n);
}

QString reportOf(Question question, const Inputs &inputs)
{
    const double dropout = inputs[Input::Dropout];
    switch (question) {
    case Question::Test:
        return QString::fromStdString(mp::report(testQuestion(inputs), dropout));
    case Question::Power:
        return QString::fromStdString(mp::report(powerQuestion(inputs)));
    case Question::Precision:
        return QString::fromStdString(mp::report(precisionQuestion(inputs), dropout));
    case Question::TwoGroups:
        return QString::fromStdString(mp::report(twoGroupQuestion(inputs), dropout));
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace planning
