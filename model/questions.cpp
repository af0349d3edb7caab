/*
 * Describes the planning questions as a compile-time table and looks them up for the rest of the
 * program. A caller takes a QuestionSpec from specOf(), questions() or questionNamed() and calls
 * its function pointers with an Inputs; the answer and report functions turn the inputs into a
 * model question and hand it to sampleSize(), power() or report(). The table is indexed by the
 * enum's value, an order a static_assert enforces. Question::Obtained has no entry, so functions
 * that accept it test the question before the lookup. What a question reads also depends on the
 * design, comparison and criterion chosen, which isRead() and isEnabled() take into account.
 */
#include "model/questions.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/planninginternal.h"
#include "model/questionsinternal.h"

namespace model::planning {

using detail::inputSpecs;

namespace {

// What each question reads, shared inputs first, and what its report names.
constexpr std::array testInputs{Input::Items, Input::TypeOneRate, Input::NullAlpha,
                                Input::AlternativeAlpha, Input::Power};
// Dropout is reported but absent from testInputs: the sample size does not read it, only the
// subjects to recruit do. The other questions' pairs of lists differ in the same way.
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
// Both designs' inputs: a window shows those of the design chosen.
constexpr std::array twoAlphaInputs{Input::TypeOneRate, Input::Items1,      Input::Items2,
                                    Input::Alpha1,      Input::Alpha2,      Input::SizeRatio,
                                    Input::ScaleItems1, Input::ScaleItems2, Input::ScaleAlpha1,
                                    Input::ScaleAlpha2, Input::Correlation, Input::Power};
constexpr std::array twoAlphaReported{Input::TypeOneRate, Input::Dropout,     Input::Items1,
                                      Input::Items2,      Input::Alpha1,      Input::Alpha2,
                                      Input::SizeRatio,   Input::ScaleItems1, Input::ScaleItems2,
                                      Input::ScaleAlpha1, Input::ScaleAlpha2, Input::Correlation,
                                      Input::Power};

// The second alpha must come before the other inputs of a comparison, since the printed sheet puts
// the comparison's choice just above it.
constexpr std::array obtainedPageInputs{Input::Items,
                                        Input::TypeOneRate,
                                        Input::ObtainedAlpha,
                                        Input::ObtainedSubjects,
                                        Input::NullAlpha,
                                        Input::SecondObtainedAlpha,
                                        Input::ObtainedItems2,
                                        Input::ObtainedSubjects2,
                                        Input::ObtainedScaleItems2,
                                        Input::ObtainedCorrelation};

// Enough for a smooth curve at any window size.
constexpr int sweepPoints = 400;

Sweep evenly(double from, double to, bool whole)
{
    Sweep sweep{{}, from, to};
    sweep.values.reserve(sweepPoints);
    for (int i = 0; i < sweepPoints; ++i) {
        // Dividing by sweepPoints - 1 puts a value on both ends: from 0.075 to 0.30, i = 0 gives
        // 0.075, i = 399 gives 0.30, and the steps are about 0.00056. With whole set, a span of
        // 100 would repeat values.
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
    // Equal alphas count as above, unless the first already sits at the end of the range, where
    // nothing lies above it.
    const bool above = current > reference || (current == reference && reference < spec.maximum);
    Sweep sweep{{}, above ? reference : 0.0, above ? 1.0 : reference};
    sweep.values.reserve(sweepPoints);
    for (int i = 0; i < sweepPoints; ++i) {
        // The first alpha itself is left out: above it, i + 1 starts one step away and ends on the
        // maximum; below it, i starts on the minimum and ends one step short. With the first alpha
        // at .70 and a maximum of .90, say, the values run from .7005 to .90.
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
    // At least sweepPoints past the minimum, so the steps of evenly() exceed 1 and the rounded
    // numbers do not repeat: from a minimum of 3 the top is at least 403, a step of 400 / 399.
    // Twice the current number wins once it is larger, as 600 for 300 subjects.
    double top = std::max(2 * inputs[Input::Subjects], spec.minimum + sweepPoints);
    // n is read only for a finite size; equal alphas have none, and the two bounds above then
    // stand alone.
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
    // Both ends are kept within the box's limits, so near a limit the curve covers less than half
    // to twice the width. A width of .15 runs from .075 to .30 where the limits allow.
    return evenly(std::max(spec.minimum, width / 2), std::min(spec.maximum, width * 2), false);
}

Sweep twoGroupSweep(const Inputs &inputs)
{
    return alphaSweep(inputs[Input::Alpha1], inputs[Input::Alpha2], Input::Alpha2);
}

Sweep twoScaleSweep(const Inputs &inputs)
{
    return alphaSweep(inputs[Input::ScaleAlpha1], inputs[Input::ScaleAlpha2], Input::ScaleAlpha2);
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

Answer twoAlphaAnswer(const Inputs &inputs)
{
    return sampleSize(twoAlphaQuestion(inputs), inputs.method);
}

// A report ends with what its method assumes, unless there is no answer to report.
std::string withAssumptions(std::string report, Question question, const Inputs &inputs)
{
    // An invalid report is recognised by its exact text, so the report functions must return
    // detail::invalidReport() unchanged for it; with one word altered, the assumptions would be
    // added to it.
    if (report == detail::invalidReport())
        return report;
    return report + " " + assumptionsText(question, inputs);
}

std::string testReport(const Inputs &inputs)
{
    return withAssumptions(report(testQuestion(inputs), inputs[Input::Dropout], inputs.method),
                           Question::Test, inputs);
}

std::string powerReport(const Inputs &inputs)
{
    return withAssumptions(report(powerQuestion(inputs), inputs[Input::Dropout], inputs.method),
                           Question::Power, inputs);
}

std::string precisionReport(const Inputs &inputs)
{
    return withAssumptions(report(precisionQuestion(inputs), inputs[Input::Dropout]),
                           Question::Precision, inputs);
}

std::string twoAlphaReport(const Inputs &inputs)
{
    return withAssumptions(report(twoAlphaQuestion(inputs), inputs[Input::Dropout], inputs.method),
                           Question::TwoAlphas, inputs);
}

// Defined in this file, so that the descriptions' check can see its address is not null: with
// -fsanitize=null GCC keeps null checks and no longer assumes that of a public function.
std::string testNote(const Inputs &inputs)
{
    return calculatorNote(inputs);
}

// A function in place of a null pointer: complete() refuses a null note, and a caller can call
// note without testing it.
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
    {.question = Question::TwoAlphas, .name = "twoAlphas", .tab = "Two alphas",
     .answerCaption = "Subjects needed", .kind = AnswerKind::Subjects,
     .sides = Sides::Chosen, .inputs = twoAlphaInputs, .reported = twoAlphaReported,
     .chart = {.along = Input::Alpha2,
               .name = "Chart of the subjects in group 1 against the alpha in group 2",
               .xTitle = "Alpha in group 2 (ρ₂)", .yTitle = "Subjects in group 1",
               .top = ChartTop::ThreeTimesCurrent, .sweep = twoGroupSweep},
     .tableRows = Input::Alpha2, .tableColumns = Input::Items2,
     .answer = twoAlphaAnswer, .report = twoAlphaReport, .note = noNote},
});

// The same subjects' chart on the Two alphas question.
constexpr ChartSpec twoScaleChart{
    .along = Input::ScaleAlpha2,
    .name = "Chart of the subjects needed against the alpha of scale 2",
    .xTitle = "Alpha of scale 2 (ρ₂)", .yTitle = "Subjects needed",
    .top = ChartTop::ThreeTimesCurrent, .sweep = twoScaleSweep};
// clang-format on

constexpr bool contains(std::span<const Input> inputs, Input input)
{
    return std::find(inputs.begin(), inputs.end(), input) != inputs.end();
}

constexpr bool tableRunsOver(std::span<const Input> inputs, Input input)
{
    // Reads inputSpecs directly because specOf(Input) is not constexpr and could not be called in
    // the static_assert.
    return contains(inputs, input) && inputSpecs[std::size_t(input)].table.has_value();
}

// Entry i describes question i, with every field a window needs: its texts, functions, an
// input to chart along among its own, and a table over two inputs it reads.
constexpr bool complete(const QuestionSpec &spec, std::size_t index)
{
    const ChartSpec &chart = spec.chart;
    // A table may run over any input the question reads, so each needs a starting range, not only
    // the two first chosen.
    bool inputsReadable = !spec.inputs.empty();
    for (const Input input : spec.inputs)
        inputsReadable = inputsReadable && inputSpecs[std::size_t(input)].table.has_value();
    // The first test ties position to enum value, which specOf() relies on. AnswerKind, Sides and
    // ChartTop start at 1, so a field left out is 0 and fails its range test, as a function
    // pointer left out is null and fails its own.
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

std::span<const QuestionSpec> questions()
{
    return questionSpecs;
}

const QuestionSpec &specOf(Question question)
{
    // No bounds check: Question::Obtained is 4 while the table's entries end at 3, so the caller
    // must rule it out first.
    return questionSpecs[std::size_t(question)];
}

const QuestionSpec *questionNamed(std::string_view name)
{
    // Searches the table alone, so "obtained" gives null here while questionOfName() finds it.
    const auto named = std::find_if(questionSpecs.begin(), questionSpecs.end(),
                                    [name](const QuestionSpec &spec) { return spec.name == name; });
    return named == questionSpecs.end() ? nullptr : &*named;
}

std::string_view nameOf(Question question)
{
    // Answered before the table, which has no entry for it; the bounds test below then gives the
    // empty text for a value outside the enum.
    if (question == Question::Obtained)
        return "obtained";
    const auto index = std::size_t(question);
    return index < questionSpecs.size() ? questionSpecs[index].name : std::string_view();
}

std::string_view tabOf(Question question)
{
    if (question == Question::Obtained)
        return "Obtained alpha";
    const auto index = std::size_t(question);
    return index < questionSpecs.size() ? questionSpecs[index].tab : std::string_view();
}

std::optional<Question> questionOfName(std::string_view name)
{
    for (const Question question : allQuestions) {
        if (nameOf(question) == name)
            return question;
    }
    return std::nullopt;
}

std::span<const Input> obtainedInputs()
{
    return obtainedPageInputs;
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

Inputs fromTwoGroups(Inputs inputs, Question shown)
{
    // The method is shared with Test and Power, so it is replaced only where the Two alphas
    // question is shown; otherwise the answers of those questions could change with it.
    if (shown == Question::TwoAlphas)
        inputs.method = Method::Approximation;
    inputs.design = Design::Independent;
    // One number of items becomes two: 10 in Items gives 10 in each group, and Items itself stays
    // for the questions that read it.
    inputs[Input::Items1] = inputs[Input::Items];
    inputs[Input::Items2] = inputs[Input::Items];
    inputs[Input::SizeRatio] = 1;
    return inputs;
}

Input twoGroupsTableInput(Input input)
{
    // Items is not among the Two alphas question's inputs, so a table left on it would run over an
    // input that question does not read.
    return input == Input::Items ? Input::Items2 : input;
}

bool isRead(const QuestionSpec &question, Input input, const Inputs &inputs)
{
    // Being listed is not enough: Two alphas lists both designs' inputs, and isShown() leaves out
    // those of the design not chosen.
    return contains(question.inputs, input) && isShown(input, inputs)
        && (input != Input::Assurance || inputs.criterion == Criterion::Assurance);
}

bool isEnabled(Question question, Input input, const Inputs &inputs)
{
    if (question == Question::Obtained)
        return contains(obtainedPageInputs, input) && isShown(input, inputs);
    // Dropout is in no planning question's list of inputs, so isRead() alone would refuse it;
    // Obtained, handled above, does not take it.
    return input == Input::Dropout || isRead(specOf(question), input, inputs);
}

bool readsMethod(Question question)
{
    return question != Question::Precision && question != Question::Obtained;
}

const ChartSpec &chartOf(const QuestionSpec &question, const Inputs &inputs)
{
    return question.question == Question::TwoAlphas && inputs.design == Design::SameSubjects
        ? twoScaleChart
        : question.chart;
}

std::optional<Method> fixedMethod(Question question, const Inputs &inputs)
{
    return question == Question::TwoAlphas && inputs.design == Design::SameSubjects
        ? std::optional(Method::Approximation)
        : std::nullopt;
}

std::string inputsProblem(Question question, const Inputs &inputs)
{
    // Comparing the question first keeps specOf() from being called for Obtained. The correlation
    // is read only with the same subjects' design.
    if (question != Question::TwoAlphas || !isRead(specOf(question), Input::Correlation, inputs))
        return {};
    const double alpha1 = inputs[Input::ScaleAlpha1];
    const double alpha2 = inputs[Input::ScaleAlpha2];
    // Written as a negated > so that a NaN gives no message here: NaN > x is false. Alphas of .81
    // and .64 allow .72, the root of .5184, so .73 is refused.
    if (!(inputs[Input::Correlation] > largestCorrelation(alpha1, alpha2)))
        return {};
    return std::string(specOf(Input::Correlation).caption) + ": at most "
        + valueText(Input::Correlation, detail::largestCorrelationHeld(alpha1, alpha2))
        + ", the square root of the two alphas' product: under the model the totals can "
          "correlate no more.";
}

bool recruits(const QuestionSpec &question)
{
    // Decided by the kind of answer, not by the question, so a new question needs only its
    // AnswerKind set.
    return question.kind != AnswerKind::Power;
}

} // namespace model::planning
