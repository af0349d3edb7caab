#include "model/questions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "model/numbertext.h"

namespace model::planning {

namespace {

// clang-format off
constexpr std::array<InputSpec, inputCount> inputSpecs{{
    {.input = Input::Items, .name = "items", .caption = "Number of items",
     .accessibleName = "Number of items", .unit = "", .symbol = "k", .scale = Scale::Count,
     .minimum = itemLimits.minimum, .maximum = itemLimits.maximum, .step = 1, .decimals = 0,
     .starting = 5, .shared = true, .takesTails = false, .table = Range{5, 20, 5}},
    {.input = Input::TypeOneRate, .name = "typeOneRate", .caption = "Type I error rate",
     .accessibleName = "Type I error rate", .unit = "", .symbol = "α", .scale = Scale::Proportion,
     .minimum = typeOneRateLimits.minimum, .maximum = typeOneRateLimits.maximum, .step = 0.01,
     .decimals = 4, .starting = 0.05, .shared = true, .takesTails = true,
     .table = Range{0.01, 0.05, 0.01}},
    {.input = Input::Dropout, .name = "dropout", .caption = "Expected dropout (%)",
     .accessibleName = "Expected dropout (%)", .unit = "%", .symbol = "dropout",
     .scale = Scale::Percent, .minimum = dropoutLimits.minimum, .maximum = dropoutLimits.maximum,
     .step = 1, .decimals = 1, .starting = 0, .shared = true, .takesTails = false,
     .table = std::nullopt},
    {.input = Input::NullAlpha, .name = "nullAlpha", .caption = "Alpha under the null hypothesis",
     .accessibleName = "Alpha under the null hypothesis", .unit = "", .symbol = "ρ₀",
     .scale = Scale::Proportion, .minimum = alphaLimits.minimum, .maximum = alphaLimits.maximum,
     .step = 0.01, .decimals = 3, .starting = 0.7, .shared = false, .takesTails = false,
     .table = Range{0.6, 0.8, 0.05}},
    {.input = Input::AlternativeAlpha, .name = "alternativeAlpha",
     .caption = "Alpha under the alternative hypothesis",
     .accessibleName = "Alpha under the alternative hypothesis", .unit = "", .symbol = "ρ₁",
     .scale = Scale::Proportion, .minimum = alphaLimits.minimum, .maximum = alphaLimits.maximum,
     .step = 0.01, .decimals = 3, .starting = 0.8, .shared = false, .takesTails = false,
     .table = Range{0.75, 0.95, 0.05}},
    {.input = Input::Power, .name = "power", .caption = "Power", .accessibleName = "Power",
     .unit = "", .symbol = "power", .scale = Scale::Proportion, .minimum = powerLimits.minimum,
     .maximum = powerLimits.maximum, .step = 0.01, .decimals = powerDecimals, .starting = 0.85,
     .shared = false, .takesTails = false, .table = Range{0.7, 0.95, 0.05}},
    {.input = Input::Subjects, .name = "subjects", .caption = "Number of subjects",
     .accessibleName = "Number of subjects", .unit = "", .symbol = "N", .scale = Scale::Count,
     .minimum = subjectLimits.minimum, .maximum = subjectLimits.maximum, .step = 1,
     .decimals = 0, .starting = 100, .shared = false, .takesTails = false,
     .table = Range{50, 300, 50}},
    {.input = Input::PlanningAlpha, .name = "planningAlpha", .caption = "Planning value of alpha",
     .accessibleName = "Planning value of alpha", .unit = "", .symbol = "ρ",
     .scale = Scale::Proportion, .minimum = alphaLimits.minimum, .maximum = alphaLimits.maximum,
     .step = 0.01, .decimals = 3, .starting = 0.8, .shared = false, .takesTails = false,
     .table = Range{0.7, 0.9, 0.05}},
    {.input = Input::Width, .name = "width", .caption = "Width of the interval",
     .accessibleName = "Width of the interval", .unit = "", .symbol = "width",
     .scale = Scale::Proportion, .minimum = widthLimits.minimum, .maximum = widthLimits.maximum,
     .step = 0.01, .decimals = 3, .starting = 0.1, .shared = false, .takesTails = false,
     .table = Range{0.05, 0.25, 0.05}},
    {.input = Input::Assurance, .name = "assurance", .caption = "Assurance",
     .accessibleName = "Assurance", .unit = "", .symbol = "assurance",
     .scale = Scale::Proportion, .minimum = assuranceLimits.minimum,
     .maximum = assuranceLimits.maximum, .step = 0.01, .decimals = 2, .starting = 0.8,
     .shared = false, .takesTails = false, .table = Range{0.5, 0.95, 0.05}},
    {.input = Input::Alpha1, .name = "alpha1", .caption = "Alpha in group 1",
     .accessibleName = "Alpha in group 1", .unit = "", .symbol = "ρ₁",
     .scale = Scale::Proportion, .minimum = alphaLimits.minimum, .maximum = alphaLimits.maximum,
     .step = 0.01, .decimals = 3, .starting = 0.7, .shared = false, .takesTails = false,
     .table = Range{0.6, 0.8, 0.05}},
    {.input = Input::Alpha2, .name = "alpha2", .caption = "Alpha in group 2",
     .accessibleName = "Alpha in group 2", .unit = "", .symbol = "ρ₂",
     .scale = Scale::Proportion, .minimum = alphaLimits.minimum, .maximum = alphaLimits.maximum,
     .step = 0.01, .decimals = 3, .starting = 0.8, .shared = false, .takesTails = false,
     .table = Range{0.75, 0.95, 0.05}},
}};
// clang-format on

const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The code points the desktop boxes drop around a typed text: the Unicode spaces and line and
// paragraph separators, tab to carriage return, and the next-line control.
constexpr bool isSpace(char32_t c)
{
    return c == 0x20 || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f
        || c == 0x3000;
}

// The length of the UTF-8 sequence a lead byte starts; 1 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead)
{
    if ((lead & 0xe0) == 0xc0)
        return 2;
    if ((lead & 0xf0) == 0xe0)
        return 3;
    if ((lead & 0xf8) == 0xf0)
        return 4;
    return 1;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The code point of one well-formed UTF-8 sequence of up to three bytes; 0, which is no space,
// for anything else, as a malformed sequence reads as a replacement character on the desktop.
char32_t codePoint(std::string_view sequence)
{
    if (sequence.empty() || sequence.size() > 3
        || sequenceLength(static_cast<unsigned char>(sequence.front())) != sequence.size()
        || !std::all_of(sequence.begin() + 1, sequence.end(), isContinuation))
        return 0;
    const auto byte = [&](std::size_t i) {
        return char32_t(static_cast<unsigned char>(sequence[i]));
    };
    switch (sequence.size()) {
    case 1:
        return byte(0) < 0x80 ? byte(0) : 0;
    case 2: {
        const char32_t c = ((byte(0) & 0x1f) << 6) | (byte(1) & 0x3f);
        return c >= 0x80 ? c : 0;
    }
    default: {
        const char32_t c = ((byte(0) & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f);
        return c >= 0x800 ? c : 0;
    }
    }
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text.front()));
        if (!isSpace(codePoint(text.substr(0, length))))
            break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 3 && isContinuation(text[start]))
            --start;
        const std::string_view last = text.substr(start);
        if (!isSpace(codePoint(last)))
            break;
        text.remove_suffix(last.size());
    }
    return text;
}

constexpr bool withinLimits(const InputSpec &spec, double value)
{
    return value >= spec.minimum && value <= spec.maximum;
}

// Entry i describes input i, and has every field a window needs.
constexpr bool complete(const InputSpec &spec, std::size_t index)
{
    return spec.input == Input(index) && !spec.name.empty() && !spec.caption.empty()
        && !spec.accessibleName.empty() && !spec.symbol.empty() && spec.scale >= Scale::Count
        && spec.scale <= Scale::Percent && spec.minimum < spec.maximum && spec.step > 0
        && spec.decimals >= 0 && withinLimits(spec, spec.starting)
        && (!spec.table
            || (spec.table->step > 0 && spec.table->from < spec.table->to
                && withinLimits(spec, spec.table->from) && withinLimits(spec, spec.table->to)));
}

constexpr bool allInputsComplete()
{
    for (std::size_t i = 0; i < inputSpecs.size(); ++i) {
        if (!complete(inputSpecs[i], i))
            return false;
    }
    return true;
}
static_assert(allInputsComplete(), "every input needs a complete description, in enum order");

// What each question reads, shared inputs first, and what its report names.
constexpr std::array testInputs{Input::Items, Input::TypeOneRate, Input::NullAlpha,
                                Input::AlternativeAlpha, Input::Power};
constexpr std::array testReported{Input::Items,     Input::TypeOneRate,      Input::Dropout,
                                  Input::NullAlpha, Input::AlternativeAlpha, Input::Power};
constexpr std::array powerInputs{Input::Items, Input::TypeOneRate, Input::NullAlpha,
                                 Input::AlternativeAlpha, Input::Subjects};
constexpr std::array powerReported{Input::Items,     Input::TypeOneRate,      Input::Dropout,
                                   Input::NullAlpha, Input::AlternativeAlpha, Input::Subjects};
constexpr std::array precisionInputs{Input::Items, Input::TypeOneRate, Input::PlanningAlpha,
                                     Input::Width, Input::Assurance};
constexpr std::array precisionReported{Input::Items,         Input::TypeOneRate, Input::Dropout,
                                       Input::PlanningAlpha, Input::Width,       Input::Assurance};
constexpr std::array twoGroupInputs{Input::Items, Input::TypeOneRate, Input::Alpha1, Input::Alpha2,
                                    Input::Power};
constexpr std::array twoGroupReported{Input::Items,  Input::TypeOneRate, Input::Dropout,
                                      Input::Alpha1, Input::Alpha2,      Input::Power};

// Far past any count's limits, and still a whole number that a double and llround hold.
constexpr double largestCount = 1e15;

// A count that is not finite, or far past any count's limits, reads as 0, which no question
// takes.
std::int64_t whole(double value)
{
    return std::abs(value) <= largestCount ? std::llround(value) : 0;
}

bool isPower(double power)
{
    return power >= 0.0 && power <= 1.0;
}

bool isAnswered(const Answer &answer)
{
    if (const double *power = std::get_if<double>(&answer))
        return isPower(*power);
    const auto size = std::get<SampleSize>(answer);
    return size.outcome != SampleSize::Outcome::Invalid
        && (size.outcome != SampleSize::Outcome::Finite || subjectLimits.contains(double(size.n)));
}

// Enough for a smooth curve at any window size.
constexpr int sweepPoints = 400;

Sweep evenly(double from, double to, bool whole)
{
    Sweep sweep{{}, from, to};
    sweep.values.reserve(sweepPoints);
    for (int i = 0; i < sweepPoints; ++i) {
        const double x = from + (to - from) * i / (sweepPoints - 1);
        sweep.values.push_back(whole ? std::round(x) : x);
    }
    return sweep;
}

// The second alpha runs on the side of the first where it lies now, from next to the first,
// where no sample is large enough, to the end of its range.
Sweep alphaSweep(double reference, double current, Input along)
{
    const InputSpec &spec = specOf(along);
    const bool above = current > reference || (current == reference && reference < spec.maximum);
    Sweep sweep{{}, above ? reference : 0.0, above ? 1.0 : reference};
    sweep.values.reserve(sweepPoints);
    for (int i = 0; i < sweepPoints; ++i) {
        sweep.values.push_back(above
                                   ? reference + (spec.maximum - reference) * (i + 1) / sweepPoints
                                   : spec.minimum + (reference - spec.minimum) * i / sweepPoints);
    }
    return sweep;
}

Sweep testSweep(const Inputs &inputs)
{
    return alphaSweep(inputs[Input::NullAlpha], inputs[Input::AlternativeAlpha],
                      Input::AlternativeAlpha);
}

// The number of subjects runs from the least to past where the power nears one.
Sweep powerSweep(const Inputs &inputs)
{
    const InputSpec &spec = specOf(Input::Subjects);
    TestQuestion nearlyCertain = testQuestion(inputs);
    nearlyCertain.power = 0.99;
    const SampleSize needed = sampleSize(nearlyCertain);
    double top = std::max(2 * inputs[Input::Subjects], spec.minimum + sweepPoints);
    if (needed.outcome == SampleSize::Outcome::Finite)
        top = std::max(top, double(needed.n));
    Sweep sweep = evenly(spec.minimum, std::min(top, spec.maximum), true);
    sweep.axisFrom = 0;
    return sweep;
}

// From half to twice the width asked for.
Sweep precisionSweep(const Inputs &inputs)
{
    const InputSpec &spec = specOf(Input::Width);
    const double width = inputs[Input::Width];
    return evenly(std::max(spec.minimum, width / 2), std::min(spec.maximum, width * 2), false);
}

Sweep twoGroupSweep(const Inputs &inputs)
{
    return alphaSweep(inputs[Input::Alpha1], inputs[Input::Alpha2], Input::Alpha2);
}

Answer testAnswer(const Inputs &inputs)
{
    return sampleSize(testQuestion(inputs), inputs.method);
}

Answer powerAnswer(const Inputs &inputs)
{
    return power(powerQuestion(inputs), inputs.method);
}

Answer precisionAnswer(const Inputs &inputs)
{
    return sampleSize(precisionQuestion(inputs));
}

Answer twoGroupAnswer(const Inputs &inputs)
{
    return sampleSize(twoGroupQuestion(inputs));
}

std::string testReport(const Inputs &inputs)
{
    return report(testQuestion(inputs), inputs[Input::Dropout], inputs.method);
}

std::string powerReport(const Inputs &inputs)
{
    return report(powerQuestion(inputs), inputs[Input::Dropout], inputs.method);
}

std::string precisionReport(const Inputs &inputs)
{
    return report(precisionQuestion(inputs), inputs[Input::Dropout]);
}

std::string twoGroupReport(const Inputs &inputs)
{
    return report(twoGroupQuestion(inputs), inputs[Input::Dropout]);
}

// Defined in this file, so that the descriptions' check can see its address is not null: with
// -fsanitize=null GCC keeps null checks and no longer assumes that of a public function.
std::string testNote(const Inputs &inputs)
{
    return calculatorNote(inputs);
}

std::string noNote(const Inputs &)
{
    return {};
}

// clang-format off
constexpr auto questionSpecs = std::to_array<QuestionSpec>({
    {.question = Question::Test, .name = "test", .tab = "Test", .answerCaption = "Subjects needed",
     .kind = AnswerKind::Subjects, .sides = Sides::Chosen, .inputs = testInputs,
     .reported = testReported,
     .chart = {.along = Input::AlternativeAlpha,
               .name = "Chart of the subjects needed against the alternative alpha",
               .xTitle = "Alpha under the alternative hypothesis (ρ₁)",
               .yTitle = "Subjects needed", .top = ChartTop::ThreeTimesCurrent,
               .sweep = testSweep},
     .tableRows = Input::AlternativeAlpha, .tableColumns = Input::Items,
     .answer = testAnswer, .report = testReport, .note = testNote},
    {.question = Question::Power, .name = "power", .tab = "Power",
     .answerCaption = "Power of the test", .kind = AnswerKind::Power, .sides = Sides::Chosen,
     .inputs = powerInputs, .reported = powerReported,
     .chart = {.along = Input::Subjects,
               .name = "Chart of the power against the number of subjects",
               .xTitle = "Number of subjects (N)", .yTitle = "Power", .top = ChartTop::One,
               .sweep = powerSweep},
     .tableRows = Input::Subjects, .tableColumns = Input::Items,
     .answer = powerAnswer, .report = powerReport, .note = noNote},
    {.question = Question::Precision, .name = "precision", .tab = "Precision",
     .answerCaption = "Subjects needed", .kind = AnswerKind::Subjects, .sides = Sides::Two,
     .inputs = precisionInputs, .reported = precisionReported,
     .chart = {.along = Input::Width,
               .name = "Chart of the subjects needed against the width of the interval",
               .xTitle = "Width of the interval", .yTitle = "Subjects needed",
               .top = ChartTop::Highest, .sweep = precisionSweep},
     .tableRows = Input::Width, .tableColumns = Input::Items,
     .answer = precisionAnswer, .report = precisionReport, .note = noNote},
    {.question = Question::TwoGroups, .name = "twoGroups", .tab = "Two groups",
     .answerCaption = "Subjects needed per group", .kind = AnswerKind::SubjectsPerGroup,
     .sides = Sides::Chosen, .inputs = twoGroupInputs, .reported = twoGroupReported,
     .chart = {.along = Input::Alpha2,
               .name = "Chart of the subjects per group against the alpha in group 2",
               .xTitle = "Alpha in group 2 (ρ₂)", .yTitle = "Subjects per group",
               .top = ChartTop::ThreeTimesCurrent, .sweep = twoGroupSweep},
     .tableRows = Input::Alpha2, .tableColumns = Input::Items,
     .answer = twoGroupAnswer, .report = twoGroupReport, .note = noNote},
});
// clang-format on

constexpr bool contains(std::span<const Input> inputs, Input input)
{
    return std::find(inputs.begin(), inputs.end(), input) != inputs.end();
}

constexpr bool tableRunsOver(std::span<const Input> inputs, Input input)
{
    return contains(inputs, input) && inputSpecs[std::size_t(input)].table.has_value();
}

// Entry i describes question i, with every field a window needs: its texts, functions, an
// input to chart along among its own, and a table over two inputs it reads.
constexpr bool complete(const QuestionSpec &spec, std::size_t index)
{
    const ChartSpec &chart = spec.chart;
    bool inputsReadable = !spec.inputs.empty();
    for (const Input input : spec.inputs)
        inputsReadable = inputsReadable && inputSpecs[std::size_t(input)].table.has_value();
    return spec.question == Question(index) && !spec.name.empty() && !spec.tab.empty()
        && !spec.answerCaption.empty() && spec.kind >= AnswerKind::Subjects
        && spec.kind <= AnswerKind::Power && spec.sides >= Sides::Chosen && spec.sides <= Sides::Two
        && inputsReadable && !spec.reported.empty() && contains(spec.inputs, chart.along)
        && !inputSpecs[std::size_t(chart.along)].shared && !chart.name.empty()
        && !chart.xTitle.empty() && !chart.yTitle.empty() && chart.top >= ChartTop::One
        && chart.top <= ChartTop::ThreeTimesCurrent && chart.sweep != nullptr
        && tableRunsOver(spec.inputs, spec.tableRows)
        && tableRunsOver(spec.inputs, spec.tableColumns) && spec.tableRows != spec.tableColumns
        && spec.answer != nullptr && spec.report != nullptr && spec.note != nullptr;
}

constexpr bool allQuestionsComplete()
{
    for (std::size_t i = 0; i < questionSpecs.size(); ++i) {
        if (!complete(questionSpecs[i], i))
            return false;
    }
    return true;
}
static_assert(allQuestionsComplete(), "every question needs a complete description, in enum order");

} // namespace

const InputSpec &specOf(Input input)
{
    return inputSpecs[std::size_t(input)];
}

std::optional<Input> inputNamed(std::string_view name)
{
    const auto named = std::find_if(inputSpecs.begin(), inputSpecs.end(),
                                    [name](const InputSpec &spec) { return spec.name == name; });
    return named == inputSpecs.end() ? std::nullopt : std::optional(named->input);
}

double tableLimit(Input input)
{
    const InputSpec &spec = specOf(input);
    switch (spec.scale) {
    case Scale::Count:
        return spec.maximum * 10;
    case Scale::Proportion:
        return 1;
    case Scale::Percent:
        return 100;
    }
    return spec.maximum;
}

InputSpec tableRangeSpec(Input input)
{
    InputSpec spec = specOf(input);
    spec.minimum = 0;
    spec.maximum = tableLimit(input);
    return spec;
}

namespace {

// Why a text is no value of an input's, which readInput() and keptText() put in words.
enum class Flaw { None, NoNumber, Empty, Decimals, Below, Above };

struct TextReading
{
    ReadState state;
    double value;
    Flaw flaw;
};

TextReading readText(const InputSpec &spec, std::string_view typed)
{
    std::size_t separator = std::string_view::npos;
    std::string number(typed);
    for (std::size_t i = 0; i < number.size(); ++i) {
        char &c = number[i];
        if ((c == '.' || c == ',') && separator == std::string_view::npos) {
            separator = i;
            c = '.';
        } else if (c < '0' || c > '9') {
            return {ReadState::Refused, notANumber, Flaw::NoNumber};
        }
    }
    const bool point = separator != std::string_view::npos;
    const std::size_t decimals = point ? number.size() - separator - 1 : 0;
    if (number.size() == (point ? 1 : 0))
        return {ReadState::Incomplete, notANumber, typed.empty() ? Flaw::Empty : Flaw::NoNumber};
    if (decimals > std::size_t(std::max(spec.decimals, 0)))
        return {ReadState::Incomplete, notANumber, Flaw::Decimals};
    // Digits alone fail to read only when there are too many for a double: far past any limit.
    const double value = readNumber(number).value_or(std::numeric_limits<double>::infinity());
    if (value < spec.minimum)
        return {ReadState::Incomplete, notANumber, Flaw::Below};
    if (!(value <= spec.maximum))
        return {ReadState::Incomplete, notANumber, Flaw::Above};
    return {ReadState::Valid, value, Flaw::None};
}

// 10^decimals, exactly: every power of ten up to 10^22 is a double.
double unitsPerOne(const InputSpec &spec)
{
    double units = 1;
    for (int i = 0; i < spec.decimals; ++i)
        units *= 10;
    return units;
}

} // namespace

InputReading readInput(const InputSpec &spec, std::string_view text)
{
    const TextReading reading = readText(spec, trimmed(text));
    const std::string caption(spec.caption);
    switch (reading.flaw) {
    case Flaw::None:
        return {ReadState::Valid, reading.value, {}};
    case Flaw::Decimals:
        return {reading.state, notANumber,
                spec.decimals == 0
                    ? caption + ": a whole number"
                    : caption + ": at most " + std::to_string(spec.decimals) + " decimals"};
    case Flaw::NoNumber:
    case Flaw::Empty:
    case Flaw::Below:
    case Flaw::Above:
        break;
    }
    return {reading.state, notANumber,
            caption + ": from " + valueText(spec.input, spec.minimum) + " to "
                + valueText(spec.input, spec.maximum)};
}

std::string keptText(const InputSpec &spec, std::string_view text, double kept)
{
    const std::string_view typed = trimmed(text);
    const TextReading reading = readText(spec, typed);
    std::string why;
    switch (reading.flaw) {
    case Flaw::None:
        return {};
    case Flaw::NoNumber:
        why = std::string(typed) + " is no number";
        break;
    case Flaw::Empty:
        why = "nothing typed";
        break;
    case Flaw::Decimals:
        why = std::string(typed)
            + (spec.decimals == 0 ? std::string(" is not a whole number")
                                  : " has more than " + std::to_string(spec.decimals)
                       + (spec.decimals == 1 ? " decimal" : " decimals"));
        break;
    case Flaw::Below:
        why = std::string(typed) + " is below " + valueText(spec.input, spec.minimum);
        break;
    case Flaw::Above:
        why = std::string(typed) + " is above " + valueText(spec.input, spec.maximum);
        break;
    }
    return std::string(spec.caption) + ": " + why + "; kept " + boxText(spec, kept);
}

double heldValue(const InputSpec &spec, double value)
{
    const double units = unitsPerOne(spec);
    return std::round(value * units) / units;
}

double steppedValue(const InputSpec &spec, double value, int steps)
{
    const double units = unitsPerOne(spec);
    const double stepped = std::round(value * units) + std::round(spec.step * units) * steps;
    return std::clamp(stepped / units, spec.minimum, spec.maximum);
}

std::string boxText(const InputSpec &spec, double value)
{
    if (spec.scale == Scale::Count)
        return decimalText(std::round(value), 0, 0);
    std::string text = decimalText(value, spec.decimals, spec.decimals);
    if (spec.scale == Scale::Proportion && text.starts_with("0."))
        text.erase(0, 1);
    return text;
}

Inputs startingInputs(const TestQuestion &start)
{
    Inputs inputs;
    for (const InputSpec &spec : inputSpecs)
        inputs[spec.input] = spec.starting;
    inputs[Input::Items] = double(start.k);
    inputs[Input::TypeOneRate] = start.typeOneRate;
    inputs.tails = start.tails;
    inputs[Input::NullAlpha] = start.nullAlpha;
    inputs[Input::AlternativeAlpha] = start.alternativeAlpha;
    inputs[Input::Power] = start.power;
    // The Power question starts at the size the test needs, so that it shows the power asked for.
    const SampleSize needed = sampleSize(start, inputs.method);
    if (needed.outcome == SampleSize::Outcome::Finite
        && withinLimits(specOf(Input::Subjects), double(needed.n)))
        inputs[Input::Subjects] = double(needed.n);
    inputs[Input::PlanningAlpha] = start.alternativeAlpha;
    inputs[Input::Alpha1] = start.nullAlpha;
    inputs[Input::Alpha2] = start.alternativeAlpha;
    return inputs;
}

bool isRead(Input input, const Inputs &inputs)
{
    return input != Input::Assurance || inputs.criterion == Criterion::Assurance;
}

TestQuestion testQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .nullAlpha = inputs[Input::NullAlpha],
            .alternativeAlpha = inputs[Input::AlternativeAlpha],
            .typeOneRate = inputs[Input::TypeOneRate],
            .tails = inputs.tails,
            .power = inputs[Input::Power]};
}

PowerQuestion powerQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .nullAlpha = inputs[Input::NullAlpha],
            .alternativeAlpha = inputs[Input::AlternativeAlpha],
            .typeOneRate = inputs[Input::TypeOneRate],
            .tails = inputs.tails,
            .n = whole(inputs[Input::Subjects])};
}

PrecisionQuestion precisionQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .planningAlpha = inputs[Input::PlanningAlpha],
            .typeOneRate = inputs[Input::TypeOneRate],
            .width = inputs[Input::Width],
            .criterion = inputs.criterion,
            .assurance = inputs[Input::Assurance]};
}

TwoGroupQuestion twoGroupQuestion(const Inputs &inputs)
{
    return {.k = whole(inputs[Input::Items]),
            .alpha1 = inputs[Input::Alpha1],
            .alpha2 = inputs[Input::Alpha2],
            .typeOneRate = inputs[Input::TypeOneRate],
            .tails = inputs.tails,
            .power = inputs[Input::Power]};
}

std::span<const QuestionSpec> questions()
{
    return questionSpecs;
}

const QuestionSpec &specOf(Question question)
{
    return questionSpecs[std::size_t(question)];
}

const QuestionSpec *questionNamed(std::string_view name)
{
    const auto named = std::find_if(questionSpecs.begin(), questionSpecs.end(),
                                    [name](const QuestionSpec &spec) { return spec.name == name; });
    return named == questionSpecs.end() ? nullptr : &*named;
}

std::vector<Input> pageInputs(const QuestionSpec &question)
{
    std::vector<Input> own;
    std::copy_if(question.inputs.begin(), question.inputs.end(), std::back_inserter(own),
                 [](Input input) { return !specOf(input).shared; });
    return own;
}

std::vector<Input> sharedInputs()
{
    std::vector<Input> shared;
    for (const InputSpec &spec : inputSpecs) {
        if (spec.shared)
            shared.push_back(spec.input);
    }
    return shared;
}

SampleSize recruitOf(const Answer &answer, const Inputs &inputs)
{
    if (!isAnswered(answer))
        return {.outcome = SampleSize::Outcome::Invalid};
    const SampleSize needed = std::holds_alternative<double>(answer)
        ? SampleSize{SampleSize::Outcome::Finite, whole(inputs[Input::Subjects])}
        : std::get<SampleSize>(answer);
    return toRecruit(needed, inputs[Input::Dropout]);
}

std::string valueText(Input input, double value)
{
    const InputSpec &spec = specOf(input);
    if (!std::isfinite(value))
        return {};
    switch (spec.scale) {
    case Scale::Count:
        return std::abs(value) <= largestCount ? groupedText(whole(value)) : std::string();
    case Scale::Proportion:
        return proportionText(value, spec.decimals);
    case Scale::Percent:
        break;
    }
    return decimalText(value, spec.decimals, 0);
}

std::string limitsText(Input input)
{
    const InputSpec &spec = specOf(input);
    return std::string(spec.caption) + " from " + valueText(input, spec.minimum) + " to "
        + valueText(input, spec.maximum);
}

std::string cellText(const Answer &answer)
{
    if (!isAnswered(answer))
        return "invalid input";
    if (const double *power = std::get_if<double>(&answer))
        return powerText(*power);
    const auto size = std::get<SampleSize>(answer);
    if (size.outcome == SampleSize::Outcome::EqualAlphas)
        return "equal alphas";
    return sampleSizeText(size);
}

std::string answerText(AnswerKind kind, const Answer &answer)
{
    if (!isAnswered(answer))
        return std::string(invalidText);
    if (const double *power = std::get_if<double>(&answer))
        return powerText(*power);
    const auto size = std::get<SampleSize>(answer);
    const std::string text = sampleSizeText(size);
    if (size.outcome == SampleSize::Outcome::EqualAlphas)
        return text;
    return text + (kind == AnswerKind::SubjectsPerGroup ? " subjects per group" : " subjects");
}

std::string recruitText(AnswerKind kind, SampleSize size)
{
    const std::string text = answerText(kind, size);
    if (size.outcome == SampleSize::Outcome::EqualAlphas || !isAnswered(size))
        return text;
    return text + " to recruit";
}

std::string calculatorNote(const Inputs &inputs)
{
    const TestQuestion question = testQuestion(inputs);
    const std::optional<std::int64_t> shown = calculatorSampleSize(question);
    if (!shown)
        return {};
    const SampleSize approximation = sampleSize(question, Method::Approximation);
    if (approximation.outcome == SampleSize::Outcome::Finite && approximation.n == *shown)
        return {};
    std::string note = "The calculator shows " + std::to_string(*shown)
        + ": it rounds its normal deviates to three decimals";
    // Beside an exact answer the rounding explains only the gap from the approximation.
    if (inputs.method == Method::Exact)
        note += ", where the normal approximation gives " + sampleSizeText(approximation);
    return note + ".";
}

std::string_view methodText(Method method)
{
    switch (method) {
    case Method::Exact:
        return "Exact (Feldt's F distribution)";
    case Method::Approximation:
        return "Normal approximation (Bonett)";
    }
    return {};
}

std::string_view criterionText(Criterion criterion)
{
    switch (criterion) {
    case Criterion::TwoStage:
        return "Width at the planning value (two-stage)";
    case Criterion::ExpectedWidth:
        return "Expected width";
    case Criterion::Assurance:
        return "Assurance";
    }
    return {};
}

std::string otherMethodText(Question question, const Inputs &inputs)
{
    if (question != Question::Test && question != Question::Power)
        return {};
    const bool exactChosen = inputs.method == Method::Exact;
    const Method other = exactChosen ? Method::Approximation : Method::Exact;
    // Without the choice's own words in brackets: "Normal approximation", not "… (Bonett)".
    const std::string name = exactChosen ? "Normal approximation" : std::string(methodText(other));
    if (question == Question::Power) {
        const std::string text = powerText(power(powerQuestion(inputs), other));
        return text.empty() ? text : name + ": " + text;
    }
    const SampleSize size = sampleSize(testQuestion(inputs), other);
    if (size.outcome != SampleSize::Outcome::Finite
        && size.outcome != SampleSize::Outcome::TooLarge)
        return {};
    std::string text = name + ": " + answerText(AnswerKind::Subjects, size);
    if (exactChosen && size.outcome == SampleSize::Outcome::Finite) {
        PowerQuestion reached = powerQuestion(inputs);
        reached.n = size.n;
        text += " (exact power " + powerText(power(reached, Method::Exact)) + ")";
    }
    return text;
}

std::array<std::string, 2> widthTexts(const Inputs &inputs)
{
    const PrecisionQuestion question = precisionQuestion(inputs);
    const SampleSize size = sampleSize(question);
    if (size.outcome != SampleSize::Outcome::Finite)
        return {};
    const double expected = expectedWidth(question, size.n);
    return {"Expected width at " + groupedText(size.n) + ": "
                + (std::isfinite(expected) ? proportionText(expected, 3) : "unbounded"),
            "Chance of a width of at most " + valueText(Input::Width, question.width) + ": "
                + chanceText(widthAssurance(question, size.n))};
}

std::optional<double> plotted(const Answer &answer)
{
    if (!isAnswered(answer))
        return std::nullopt;
    if (const double *power = std::get_if<double>(&answer))
        return *power;
    const auto size = std::get<SampleSize>(answer);
    if (size.outcome != SampleSize::Outcome::Finite)
        return std::nullopt;
    return double(size.n);
}

std::string pointText(const QuestionSpec &question, const Inputs &inputs, double x)
{
    if (!std::isfinite(x))
        return std::string(invalidText);
    const Input along = question.chart.along;
    const InputSpec &spec = specOf(along);
    const double scale = std::pow(10.0, spec.decimals);
    Inputs at = inputs;
    at[along] = std::clamp(std::round(x * scale) / scale, spec.minimum, spec.maximum);
    const Answer answer = question.answer(at);
    if (!isAnswered(answer))
        return std::string(invalidText);
    const std::string text = answerText(question.kind, answer);
    return std::string(spec.symbol) + " = " + valueText(along, at[along]) + ": "
        + (question.kind == AnswerKind::Power ? "power " + text : text);
}

double chartTop(const QuestionSpec &question, std::span<const double> heights,
                std::optional<double> current)
{
    if (question.chart.top == ChartTop::One)
        return 1;
    std::vector<double> finite;
    std::copy_if(heights.begin(), heights.end(), std::back_inserter(finite),
                 [](double height) { return std::isfinite(height); });
    if (finite.empty())
        return 10;
    if (question.chart.top == ChartTop::Highest)
        return *std::max_element(finite.begin(), finite.end());
    if (current && !std::isfinite(*current))
        current.reset();
    return std::max(10.0, 3 * current.value_or(finite[finite.size() / 2]));
}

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

double coarserStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double factor = step / power;
    return (factor < 1.5 ? 2 : factor < 3.5 ? 5 : 10) * power;
}

double answerTickStep(const QuestionSpec &question, double top)
{
    return question.kind == AnswerKind::Power ? tickStep(top) : std::max(1.0, tickStep(top));
}

std::optional<Method> fixedMethod(Question question)
{
    return question == Question::TwoGroups ? std::optional(Method::Approximation) : std::nullopt;
}

bool recruits(const QuestionSpec &question)
{
    return question.kind != AnswerKind::Power;
}

std::string tableProblemText(RangeProblem problem, Input rows, Input columns)
{
    switch (problem) {
    case RangeProblem::None:
        return {};
    case RangeProblem::Empty:
        return "No table: each step must be more than zero.";
    case RangeProblem::Backwards:
        return "No table: each range must run upwards, from its smaller value to its larger.";
    case RangeProblem::OutsideLimits:
        return "No table: each range must stay within its input's limits, " + limitsText(rows)
            + "; " + limitsText(columns) + ".";
    case RangeProblem::TooManyCells:
        return "No table: it would have more than " + groupedText(largestTable)
            + " cells. Take larger steps or narrower ranges.";
    case RangeProblem::TooManyDecimals:
        static_assert(tableDecimals == 4, "the words name the decimals");
        return "No table: from, to and step can have at most four decimals, as the table writes "
               "its values.";
    }
    return {};
}

namespace {

// The works the answer rests on, as its report cites them.
std::string_view referenceOf(const QuestionSpec &question, const Inputs &inputs)
{
    switch (question.question) {
    case Question::Test:
    case Question::Power:
        return referenceOf(inputs.method);
    case Question::Precision:
        return referenceOf(inputs.criterion);
    case Question::TwoGroups:
        break;
    }
    return twoGroupReference;
}

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::string contextLine(const QuestionSpec &question, const Inputs &inputs,
                        std::span<const Input> varied)
{
    // Appended piece by piece: MinGW's g++ 12 warns of an overflow, wrongly, at "…" + string.
    std::string line(question.answerCaption);
    line.append(" ").append(referenceOf(question, inputs));
    if (question.question == Question::Precision)
        line.append("; Criterion ").append(criterionText(inputs.criterion));
    const bool tails = question.sides == Sides::Chosen;
    for (const Input input : question.inputs) {
        if (!isRead(input, inputs))
            continue;
        const InputSpec &spec = specOf(input);
        const std::string_view tailsWords
            = tails && spec.takesTails ? tailsText(inputs.tails) : std::string_view();
        // Tails hold for every row and column of a table that runs over the error rate.
        if (std::find(varied.begin(), varied.end(), input) != varied.end()) {
            if (!tailsWords.empty())
                line.append("; ").append(tailsWords);
            continue;
        }
        line.append("; ").append(spec.caption).append(" ").append(valueText(input, inputs[input]));
        if (!spec.unit.empty())
            line.append(" ").append(spec.unit);
        if (!tailsWords.empty())
            line.append(", ").append(tailsWords);
    }
    return line;
}

Answer tableCell(const QuestionSpec &question, Inputs inputs, Input rows, double rowValue,
                 Input columns, double columnValue, bool toRecruit)
{
    inputs[rows] = rowValue;
    inputs[columns] = columnValue;
    const Answer answer = question.answer(inputs);
    return toRecruit ? Answer(recruitOf(answer, inputs)) : answer;
}

std::string tableText(const QuestionSpec &question, const Inputs &inputs, Input rows,
                      std::span<const double> rowValues, Input columns,
                      std::span<const double> columnValues, std::span<const Answer> cells,
                      bool toRecruit, TableFormat format)
{
    const bool csv = format == TableFormat::Csv;
    const char separator = csv ? ',' : '\t';
    const std::string_view lineEnd = csv ? "\r\n" : "\n";
    const auto field = [csv](std::string_view text) {
        return csv ? csvField(text) : std::string(text);
    };

    const std::array varied{rows, columns};
    std::string context = contextLine(question, inputs, varied);
    if (toRecruit)
        context += "; to recruit, allowing for " + valueText(Input::Dropout, inputs[Input::Dropout])
            + " " + std::string(specOf(Input::Dropout).unit) + " dropout";
    std::string text = field(context);
    text += lineEnd;

    text
        += field(std::string(specOf(rows).caption) + " \\ " + std::string(specOf(columns).caption));
    for (const double column : columnValues)
        (text += separator) += field(valueText(columns, column));
    text += lineEnd;

    for (std::size_t row = 0; row < rowValues.size(); ++row) {
        text += field(valueText(rows, rowValues[row]));
        for (std::size_t column = 0; column < columnValues.size(); ++column) {
            const std::size_t i = row * columnValues.size() + column;
            text += separator;
            if (i >= cells.size())
                continue;
            // A count in plain digits: a spreadsheet reads "19,491" as text, or as 19.491.
            const auto *size = std::get_if<SampleSize>(&cells[i]);
            text += size && size->outcome == SampleSize::Outcome::Finite
                    && subjectLimits.contains(double(size->n))
                ? std::to_string(size->n)
                : field(cellText(cells[i]));
        }
        text += lineEnd;
    }
    return text;
}

std::vector<std::string> detailsOf(Question question, const Inputs &inputs)
{
    switch (question) {
    case Question::Test:
    case Question::Power:
        if (std::string other = otherMethodText(question, inputs); !other.empty())
            return {std::move(other)};
        return {};
    case Question::Precision: {
        auto [expected, chance] = widthTexts(inputs);
        if (expected.empty())
            return {};
        return {std::move(expected), std::move(chance)};
    }
    case Question::TwoGroups:
        return {std::string(twoGroupMethodText)};
    }
    return {};
}

std::string_view referencesHtml()
{
    return "<p>Bonett, D. G. (2002). Sample size requirements for testing and estimating "
           "coefficient alpha. <i>Journal of Educational and Behavioral Statistics, 27</i>, "
           "335–340.</p>"
           "<p>Bonett, D. G. (2003). Sample size requirements for comparing two alpha "
           "coefficients. <i>Applied Psychological Measurement, 27</i>, 72–74.</p>"
           "<p>Bonett, D. G., &amp; Wright, T. A. (2015). Cronbach's alpha reliability: Interval "
           "estimation, hypothesis testing, and sample size planning. <i>Journal of "
           "Organizational Behavior, 36</i>, 3–15.</p>"
           "<p>Feldt, L. S. (1965). The approximate sampling distribution of Kuder–Richardson "
           "reliability coefficient twenty. <i>Psychometrika, 30</i>, 357–370.</p>"
           "<p>Feldt, L. S., Woodruff, D. J., &amp; Salih, F. A. (1987). Statistical inference "
           "for coefficient alpha. <i>Applied Psychological Measurement, 11</i>, 93–103.</p>";
}

} // namespace model::planning
