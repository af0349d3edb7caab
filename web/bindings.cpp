// The model as the page sees it: plain JavaScript values in, the model's own texts out, so that
// every answer, report and table reads as the desktop's does, character for character.
//
// A plan from the page is { values: { items: 5, … }, tails, method, criterion, design, comparison
// }, the values named as the model names its inputs. A name the model does not know, or a value
// that is not a number, reaches the model as NaN, which it answers in words.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/captions.h"
#include "model/help.h"
#include "model/history.h"
#include "model/itemscores.h"
#include "model/numbertext.h"
#include "model/plan.h"
#include "model/planfiles.h"
#include "model/plansheet.h"
#include "model/questions.h"
#include "model/samplesize.h"
#include "model/sliderpositions.h"
#include "pagestate.h"

namespace mp = model::planning;
using emscripten::val;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

val text(std::string_view text)
{
    return val(std::string(text));
}

val array(const std::vector<std::string> &texts)
{
    val list = val::array();
    for (const std::string &each : texts)
        list.call<void>("push", each);
    return list;
}

mp::Inputs inputsOf(const val &plan)
{
    mp::Inputs inputs;
    const val values = plan["values"];
    const bool hasValues = !values.isUndefined() && !values.isNull();
    for (std::size_t i = 0; i < mp::inputCount; ++i) {
        const auto input = mp::Input(i);
        inputs[input]
            = hasValues ? numberOf(values[std::string(mp::specOf(input).name)]) : notANumber;
    }
    inputs.tails = choiceNamed(mp::tailsNames, plan["tails"]);
    inputs.method = choiceNamed(mp::methodNames, plan["method"]);
    inputs.criterion = choiceNamed(mp::criterionNames, plan["criterion"]);
    inputs.design = choiceNamed(mp::designNames, plan["design"]);
    inputs.comparison = choiceNamed(mp::comparisonNames, plan["comparison"]);
    return inputs;
}

val planOf(const mp::Inputs &inputs)
{
    val values = val::object();
    for (std::size_t i = 0; i < mp::inputCount; ++i) {
        const auto input = mp::Input(i);
        values.set(std::string(mp::specOf(input).name), inputs[input]);
    }
    val plan = val::object();
    plan.set("values", values);
    plan.set("tails", text(mp::nameOf(mp::tailsNames, inputs.tails)));
    plan.set("method", text(mp::nameOf(mp::methodNames, inputs.method)));
    plan.set("criterion", text(mp::nameOf(mp::criterionNames, inputs.criterion)));
    plan.set("design", text(mp::nameOf(mp::designNames, inputs.design)));
    plan.set("comparison", text(mp::nameOf(mp::comparisonNames, inputs.comparison)));
    return plan;
}

val rangeOf(const mp::Range &range)
{
    val object = val::object();
    object.set("from", range.from);
    object.set("to", range.to);
    object.set("step", range.step);
    return object;
}

mp::Range rangeFrom(const val &object)
{
    return {numberOf(object["from"]), numberOf(object["to"]), numberOf(object["step"])};
}

std::string_view scaleName(mp::Scale scale)
{
    switch (scale) {
    case mp::Scale::Count:
        return "count";
    case mp::Scale::Proportion:
        return "proportion";
    case mp::Scale::Percent:
        return "percent";
    case mp::Scale::Ratio:
        return "ratio";
    }
    return {};
}

std::string_view kindName(mp::AnswerKind kind)
{
    switch (kind) {
    case mp::AnswerKind::Subjects:
        return "subjects";
    case mp::AnswerKind::Power:
        return "power";
    }
    return {};
}

val inputNames(auto inputs)
{
    val list = val::array();
    for (const mp::Input input : inputs)
        list.call<void>("push", text(mp::specOf(input).name));
    return list;
}

val inputs()
{
    val list = val::array();
    for (std::size_t i = 0; i < mp::inputCount; ++i) {
        const mp::InputSpec &spec = mp::specOf(mp::Input(i));
        val input = val::object();
        input.set("name", text(spec.name));
        input.set("caption", text(spec.caption));
        input.set("accessibleName", text(spec.accessibleName));
        input.set("unit", text(spec.unit));
        input.set("symbol", text(spec.symbol));
        input.set("scale", text(scaleName(spec.scale)));
        input.set("step", spec.step);
        input.set("decimals", spec.decimals);
        input.set("starting", spec.starting);
        input.set("shared", spec.shared);
        input.set("takesTails", spec.takesTails);
        input.set("table", spec.table ? rangeOf(*spec.table) : val::null());
        const std::optional<mp::Design> design = mp::designOf(spec.input);
        input.set("design", design ? text(mp::nameOf(mp::designNames, *design)) : val::null());
        const std::optional<mp::Comparison> comparison = mp::comparisonOf(spec.input);
        input.set("comparison",
                  comparison ? text(mp::nameOf(mp::comparisonNames, *comparison)) : val::null());
        list.call<void>("push", input);
    }
    return list;
}

val questions()
{
    val list = val::array();
    for (const mp::QuestionSpec &spec : mp::questions()) {
        val question = val::object();
        question.set("name", text(spec.name));
        question.set("tab", text(spec.tab));
        question.set("answerCaption", text(spec.answerCaption));
        question.set("kind", text(kindName(spec.kind)));
        question.set("sides", text(spec.sides == mp::Sides::Two ? "two" : "chosen"));
        question.set("inputs", inputNames(spec.inputs));
        question.set("pageInputs", inputNames(mp::pageInputs(spec)));
        question.set("tableRows", text(mp::specOf(spec.tableRows).name));
        question.set("tableColumns", text(mp::specOf(spec.tableColumns).name));
        list.call<void>("push", question);
    }
    return list;
}

template<typename Choice, std::size_t count>
val choices(const std::array<mp::Named<Choice>, count> &names, std::string_view (*textOf)(Choice))
{
    val list = val::array();
    for (const auto &named : names) {
        val choice = val::object();
        choice.set("name", text(named.name));
        choice.set("text", text(textOf(named.choice)));
        list.call<void>("push", choice);
    }
    return list;
}

val methods()
{
    return choices(mp::methodNames, mp::methodText);
}

val criteria()
{
    return choices(mp::criterionNames, mp::criterionText);
}

val tails()
{
    return choices(mp::tailsNames, mp::tailsText);
}

val designs()
{
    return choices(mp::designNames, mp::designText);
}

val comparisons()
{
    return choices(mp::comparisonNames, mp::comparisonText);
}

std::string waitingText()
{
    return std::string(mp::waitingText);
}

val example()
{
    return planOf(mp::startingInputs(mp::exampleQuestion()));
}

val readingOf(const mp::InputReading &reading)
{
    val object = val::object();
    switch (reading.state) {
    case mp::ReadState::Valid:
        object.set("state", text("valid"));
        break;
    case mp::ReadState::Incomplete:
        object.set("state", text("incomplete"));
        break;
    case mp::ReadState::Refused:
        object.set("state", text("refused"));
        break;
    }
    object.set("value", reading.value);
    object.set("problem", reading.problem);
    return object;
}

val readInput(const std::string &name, const std::string &typed)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    if (!input)
        return readingOf({mp::ReadState::Refused, notANumber, {}});
    return readingOf(mp::readInput(mp::specOf(*input), typed));
}

val readTableValue(const std::string &name, const std::string &typed)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    if (!input)
        return readingOf({mp::ReadState::Refused, notANumber, {}});
    return readingOf(mp::readInput(mp::tableRangeSpec(*input), typed));
}

std::string valueText(const std::string &name, double value)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    return input ? mp::valueText(*input, value) : std::string();
}

// What a box over the input, or a table's range box over it, shows for a value.
std::string boxText(const std::string &name, double value)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    return input ? mp::boxText(mp::specOf(*input), value) : std::string();
}

std::string tableBoxText(const std::string &name, double value)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    return input ? mp::boxText(mp::tableRangeSpec(*input), value) : std::string();
}

// A page's table of a question and back: {rows, rowsRange, columns, columnsRange}, inputs by
// name. An input it does not name is the question's first.
mp::TableSetup tableSetupOf(const mp::QuestionSpec &question, const val &table)
{
    return {mp::inputNamed(textOf(table["rows"])).value_or(question.tableRows),
            rangeFrom(table["rowsRange"]),
            mp::inputNamed(textOf(table["columns"])).value_or(question.tableColumns),
            rangeFrom(table["columnsRange"])};
}

val tableOf(const mp::TableSetup &setup)
{
    val table = val::object();
    table.set("rows", text(mp::specOf(setup.rowInput).name));
    table.set("rowsRange", rangeOf(setup.rows));
    table.set("columns", text(mp::specOf(setup.columnInput).name));
    table.set("columnsRange", rangeOf(setup.columns));
    return table;
}

// The Obtained alpha question as its tab lays it out: its inputs, the shared ones first, and its
// own; the input the choice of comparison comes before; its fields' captions.
val obtained()
{
    constexpr mp::Question question = mp::Question::Obtained;
    const std::span<const mp::Input> all = mp::obtainedInputs();
    std::vector<mp::Input> own;
    for (const mp::Input input : all) {
        if (!mp::specOf(input).shared)
            own.push_back(input);
    }
    // The choice comes before the first input that no comparison at all leaves hidden.
    mp::Inputs none;
    none.comparison = mp::Comparison::None;
    const auto compared = std::find_if(own.begin(), own.end(),
                                       [&](mp::Input input) { return !mp::isShown(input, none); });
    val intervals = val::array();
    for (const mp::IntervalMethod method : mp::allIntervalMethods)
        intervals.call<void>("push", text(mp::intervalCaption(method)));
    val object = val::object();
    object.set("name", text(mp::nameOf(question)));
    object.set("tab", text(mp::tabOf(question)));
    // Its intervals and tests take the tails chosen.
    object.set("sides", text("chosen"));
    object.set("inputs", inputNames(all));
    object.set("pageInputs", inputNames(own));
    object.set("comparisonBefore",
               compared == own.end() ? val::null() : text(mp::specOf(*compared).name));
    object.set("intervalCaptions", intervals);
    object.set("nullTestCaption", text(mp::nullTestCaption));
    object.set("differenceCaption", text(mp::differenceCaption));
    return object;
}

// What the Obtained alpha question shows for the plan: each method's interval, the test of the
// alpha under the null hypothesis and of the difference from the second alpha, and the report.
val obtainedAnswer(const val &plan)
{
    const mp::Inputs inputs = inputsOf(plan);
    val intervals = val::array();
    for (const mp::IntervalMethod method : mp::allIntervalMethods)
        intervals.call<void>("push", mp::intervalText(inputs, method));
    val object = val::object();
    object.set("intervals", intervals);
    object.set("nullTest", mp::nullTestText(inputs));
    object.set("difference", mp::differenceText(inputs));
    object.set("report", mp::obtainedReport(inputs));
    object.set("problem", mp::inputsProblem(mp::Question::Obtained, inputs));
    return object;
}

// "95 % interval" beside the Type I error rate, where the question gives an interval.
std::string confidenceText(const std::string &name, const val &plan)
{
    const std::optional<mp::Question> question = mp::questionOfName(name);
    return question ? mp::confidenceText(*question, inputsOf(plan)) : std::string();
}

// A count the page handed back as the model gave it; 0, which no count takes, for anything else.
std::int64_t countOf(const val &value)
{
    const double number = numberOf(value);
    return std::isfinite(number) ? std::int64_t(number) : 0;
}

// The scores a text or a file's bytes hold: why there are none, or what they give ({alpha, k, n,
// leftOut}), the line that says so, and the item table as cells and as text to copy and save.
val readScores(const std::string &bytes)
{
    namespace ms = model::scores;
    const ms::ScoresReading reading = ms::readScores(bytes);
    val object = val::object();
    object.set("problem", reading.problem);
    if (!reading.scores) {
        object.set("analysis", val::null());
        return object;
    }
    const ms::ScoresAnalysis analysis = ms::analyse(*reading.scores);
    val numbers = val::object();
    numbers.set("alpha", analysis.alpha);
    numbers.set("k", double(analysis.k));
    numbers.set("n", double(analysis.n));
    numbers.set("leftOut", double(analysis.leftOut));
    object.set("analysis", numbers);
    object.set("reading", ms::readingText(analysis));
    val columns = val::array();
    for (const std::string_view caption : ms::columnCaptions)
        columns.call<void>("push", text(caption));
    object.set("columns", columns);
    val rows = val::array();
    for (const ms::ItemStatistics &item : analysis.items) {
        val row = val::array();
        for (std::size_t column = 0; column < ms::columnCaptions.size(); ++column)
            row.call<void>("push", ms::cellText(item, ms::Column(column)));
        rows.call<void>("push", row);
    }
    object.set("rows", rows);
    object.set("tsv", ms::itemTableText(analysis, ms::Format::TabSeparated));
    object.set("csv", ms::itemTableText(analysis, ms::Format::Csv));
    return object;
}

// The plan with the alpha, items and subjects of scores readScores() gave, or why it cannot take
// them: {plan, problem}.
val withScores(const val &plan, const val &analysis)
{
    model::scores::ScoresAnalysis numbers{.alpha = numberOf(analysis["alpha"]),
                                          .k = countOf(analysis["k"]),
                                          .n = countOf(analysis["n"]),
                                          .leftOut = countOf(analysis["leftOut"]),
                                          .items = {}};
    const mp::ScoresTaken taken = mp::withScores(inputsOf(plan), numbers);
    val object = val::object();
    object.set("plan", taken.inputs ? planOf(*taken.inputs) : val::null());
    object.set("problem", taken.problem);
    return object;
}

// The plan with its obtained alpha as the next study's planning values.
val usedForPlanning(const val &plan)
{
    return planOf(mp::usedForPlanning(inputsOf(plan)));
}

} // namespace

// The page's state as a plan and back: its plan of values and choices, the question shown, each
// question's table by name, whether the tables allow for dropout, and the simulation.
mp::Plan planFromState(const val &state)
{
    mp::Plan plan;
    plan.inputs = inputsOf(state["plan"]);
    plan.question = mp::questionOfName(textOf(state["question"])).value_or(mp::Question::Test);
    // The page holds a table for every question; its ranges are checked as a file's are.
    const val tables = state["tables"];
    for (const mp::QuestionSpec &question : mp::questions())
        plan.tables.push_back(tableSetupOf(question, tables[std::string(question.name)]));
    plan.tablesRecruit = state["recruit"].isTrue();
    plan.simulation = simulationSetupOf(state["simulation"]);
    return plan;
}

namespace {

val stateOf(const mp::Plan &plan)
{
    val tables = val::object();
    for (const mp::QuestionSpec &question : mp::questions())
        tables.set(std::string(question.name),
                   tableOf(plan.tables[std::size_t(question.question)]));
    val state = val::object();
    state.set("plan", planOf(plan.inputs));
    state.set("question", text(mp::nameOf(plan.question)));
    state.set("tables", tables);
    state.set("recruit", plan.tablesRecruit);
    state.set("simulation", simulationStateOf(plan.simulation));
    return state;
}

// The page's state with the Two alphas question's design chosen, its table moved to match.
val withDesign(const val &state, const val &design)
{
    return stateOf(mp::withDesign(planFromState(state), choiceNamed(mp::designNames, design)));
}

// What plans and links named the Two alphas question before it took two designs, and the name it
// has now.
val twoGroups()
{
    val names = val::object();
    names.set("name", text(mp::twoGroupsName));
    names.set("question", text(mp::specOf(mp::Question::TwoAlphas).name));
    return names;
}

// A page's plan as such a link meant it, opening on the question named.
val fromTwoGroups(const val &plan, const std::string &shown)
{
    return planOf(
        mp::fromTwoGroups(inputsOf(plan), mp::questionOfName(shown).value_or(mp::Question::Test)));
}

// The input such a link's table ran over, by the name it has now.
std::string twoGroupsTableInput(const std::string &name)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    return input ? std::string(mp::specOf(mp::twoGroupsTableInput(*input)).name) : name;
}

// A plan file of the page's state, as the desktop writes one.
std::string planFile(const val &state)
{
    return mp::planFile(planFromState(state), TARNIK_SHORT_VERSION);
}

// The state a plan file gives, or why it gives none: {state, problem}.
val readPlan(const std::string &file)
{
    mp::PlanReading read = mp::readPlan(file);
    val reading = val::object();
    reading.set("state", read.plan ? stateOf(*read.plan) : val::null());
    reading.set("problem", read.problem);
    return reading;
}

// Why a file of that many bytes is no plan to read, or nothing.
std::string planFileRefusal(double bytes)
{
    return model::planfiles::refusal(model::planfiles::Kind::Regular,
                                     static_cast<std::int64_t>(bytes));
}

// Why a file of that many bytes is not read as item scores, or nothing.
std::string scoresFileRefusal(double bytes)
{
    return model::planfiles::refusal(model::planfiles::Kind::Regular,
                                     static_cast<std::int64_t>(bytes),
                                     model::scores::largestScoresFile, model::scores::scoresWords);
}

// Why the scores in a file cannot be read, with its name.
std::string cannotReadScores(const std::string &name, const std::string &problem)
{
    return model::scores::cannotRead(name, problem);
}

// Why a plan file cannot be opened, with its name, text from the file quoted as the desktop does.
std::string cannotOpenPlan(const std::string &name, const std::string &problem)
{
    return model::planfiles::cannotOpen(name, problem);
}

// The description of a box over the input, or of a table's range box over it (`table`).
std::optional<mp::InputSpec> boxSpec(const std::string &name, bool table)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    if (!input)
        return std::nullopt;
    return table ? mp::tableRangeSpec(*input) : mp::specOf(*input);
}

std::string keptText(const std::string &name, bool table, const std::string &typed, double kept)
{
    const std::optional<mp::InputSpec> spec = boxSpec(name, table);
    return spec ? mp::keptText(*spec, typed, kept) : std::string();
}

double steppedValue(const std::string &name, bool table, double value, int steps)
{
    const std::optional<mp::InputSpec> spec = boxSpec(name, table);
    return spec ? mp::steppedValue(*spec, value, steps) : notANumber;
}

// Whether the question shown takes a value in the input's box.
bool isEnabled(const std::string &questionName, const std::string &name, const val &plan)
{
    const std::optional<mp::Question> question = mp::questionOfName(questionName);
    const std::optional<mp::Input> input = mp::inputNamed(name);
    return question && input && mp::isEnabled(*question, *input, inputsOf(plan));
}

// Whether a page shows the input's box with the plan's choices.
bool isShown(const std::string &name, const val &plan)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    return input && mp::isShown(*input, inputsOf(plan));
}

// The calculator's sliders at the page's positions { k, r, o, type1, power }, numbered as the
// sliders number them, or nothing for a position no slider has.
std::optional<model::SliderPosition> sliderPosition(const val &positions)
{
    if (positions.isNull() || positions.isUndefined())
        return std::nullopt;
    bool onSliders = true;
    const auto position = [&](const char *name, int lowest, int highest) {
        const double value = numberOf(positions[name]);
        if (!(value >= lowest && value <= highest && value == std::floor(value))) {
            onSliders = false;
            return lowest;
        }
        return int(value);
    };
    const auto slider = [&](std::size_t i) {
        const model::SliderSpec &spec = model::sliderSpecs[i];
        return position(spec.key.data(), spec.minimum, spec.maximum);
    };
    const model::SliderPosition at{
        .k = slider(0), .r = slider(1), .o = slider(2), .type1 = slider(3), .power = slider(4)};
    return onSliders ? std::optional(at) : std::nullopt;
}

// The note speaks of the calculator, so it is given only while the calculator, at the page's
// slider positions, asks the same question.
val answer(const std::string &name, const val &plan, const val &calculatorPositions)
{
    val object = val::object();
    const mp::QuestionSpec *question = mp::questionNamed(name);
    if (!question)
        return val::null();
    const mp::Inputs inputs = inputsOf(plan);
    const std::optional<model::SliderPosition> calculator = sliderPosition(calculatorPositions);
    const mp::Answer answer = question->answer(inputs);
    object.set("answer", mp::answerText(answer));
    object.set("recruit", mp::recruitText(mp::recruitOf(answer, inputs)));
    object.set("details", array(mp::detailsOf(question->question, inputs)));
    object.set("note",
               calculator
                       && mp::calculatorQuestion(calculator->inputs()) == mp::testQuestion(inputs)
                   ? question->note(inputs)
                   : std::string());
    object.set("report", question->report(inputs));
    object.set("problem", mp::inputsProblem(question->question, inputs));
    return object;
}

// The chart of the question's answer with the plan's choices: {along, name, xTitle, yTitle}.
val chartOf(const std::string &name, const val &plan)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    if (!question)
        return val::null();
    const mp::ChartSpec &spec = mp::chartOf(*question, inputsOf(plan));
    val chart = val::object();
    chart.set("along", text(mp::specOf(spec.along).name));
    chart.set("name", text(spec.name));
    chart.set("xTitle", text(spec.xTitle));
    chart.set("yTitle", text(spec.yTitle));
    return chart;
}

// The chart: its x values and axis, and the current answer. The heights come from heights(), a
// slice at a time, so that the page never waits for the whole curve at once.
val sweep(const std::string &name, const val &plan)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    if (!question)
        return val::null();
    const mp::Inputs inputs = inputsOf(plan);
    const mp::ChartSpec &chart = mp::chartOf(*question, inputs);
    const mp::Sweep sweep = chart.sweep(inputs);
    val xs = val::array();
    for (const double x : sweep.values)
        xs.call<void>("push", x);
    val object = val::object();
    object.set("xs", xs);
    object.set("axisFrom", sweep.axisFrom);
    object.set("axisTo", sweep.axisTo);
    if (const std::optional<double> current = mp::plotted(question->answer(inputs))) {
        val point = val::object();
        point.set("x", inputs[chart.along]);
        point.set("y", *current);
        object.set("current", point);
    } else {
        object.set("current", val::null());
    }
    return object;
}

// The curve's heights at the sweep's points from `from` up to `to`, null where there is none.
val heights(const std::string &name, const val &plan, int from, int to)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    if (!question)
        return val::null();
    mp::Inputs at = inputsOf(plan);
    const mp::ChartSpec &chart = mp::chartOf(*question, at);
    const std::vector<double> xs = chart.sweep(at).values;
    val ys = val::array();
    for (int i = std::max(from, 0); i < std::min(to, int(xs.size())); ++i) {
        at[chart.along] = xs[std::size_t(i)];
        const std::optional<double> y = mp::plotted(question->answer(at));
        ys.call<void>("push", y ? val(*y) : val::null());
    }
    return ys;
}

// How high the y axis reaches for the curve's heights and the current answer.
double answerTickStep(const std::string &name, double top)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    return question ? mp::answerTickStep(*question, top) : notANumber;
}

// The method the question answers by whatever the choice, or the empty text where it offers one.
std::string fixedMethod(const std::string &name, const val &plan)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    const std::optional<mp::Method> fixed
        = question ? mp::fixedMethod(question->question, inputsOf(plan)) : std::nullopt;
    return fixed ? std::string(mp::nameOf(mp::methodNames, *fixed)) : std::string();
}

// Whether the choice of method changes what the question shows.
bool readsMethod(const std::string &name)
{
    const std::optional<mp::Question> question = mp::questionOfName(name);
    return question && mp::readsMethod(*question);
}

bool recruits(const std::string &name)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    return question && mp::recruits(*question);
}

// A page's table after choosing the input for an axis ("rows" or "columns").
val withAxisInput(const std::string &name, const val &table, const std::string &axis,
                  const std::string &input)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    const std::optional<mp::Input> chosen = mp::inputNamed(input);
    if (!question || !chosen)
        return table;
    return tableOf(mp::withAxisInput(tableSetupOf(*question, table),
                                     axis == "rows" ? mp::Axis::Rows : mp::Axis::Columns, *chosen));
}

// The value a box over the input holds for x: the chart's points are read in its decimals.
double heldValue(const std::string &name, double x)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    return input ? mp::heldValue(mp::specOf(*input), x) : notANumber;
}

double chartTop(const std::string &name, const val &heights, const val &current)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    if (!question)
        return notANumber;
    std::vector<double> values;
    const int count = heights["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        if (heights[i].isNumber())
            values.push_back(heights[i].as<double>());
    }
    return mp::chartTop(*question, values,
                        current.isNumber() ? std::optional(current.as<double>()) : std::nullopt);
}

std::string pointText(const std::string &name, const val &plan, double x)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    return question ? mp::pointText(*question, inputsOf(plan), x) : std::string();
}

// A table over two of a question's inputs, as the page asks for it.
struct TableQuestion
{
    const mp::QuestionSpec *question = nullptr;
    mp::Inputs inputs;
    mp::Input rows{};
    mp::Input columns{};
    mp::RangeProblem problem = mp::RangeProblem::Empty;
    std::vector<double> rowValues;
    std::vector<double> columnValues;
};

std::optional<TableQuestion> tableQuestion(const std::string &name, const val &plan,
                                           const std::string &rowsName, const val &rowsRange,
                                           const std::string &columnsName, const val &columnsRange)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    const std::optional<mp::Input> rows = mp::inputNamed(rowsName);
    const std::optional<mp::Input> columns = mp::inputNamed(columnsName);
    if (!question || !rows || !columns)
        return std::nullopt;
    TableQuestion table{question, inputsOf(plan), *rows, *columns, mp::RangeProblem::Empty, {}, {}};
    const mp::Range rowRange = rangeFrom(rowsRange);
    const mp::Range columnRange = rangeFrom(columnsRange);
    const mp::InputSpec &rowSpec = mp::specOf(*rows);
    const mp::InputSpec &columnSpec = mp::specOf(*columns);
    table.problem = mp::checkTable(rowRange, rowSpec.minimum, rowSpec.maximum, columnRange,
                                   columnSpec.minimum, columnSpec.maximum);
    if (table.problem == mp::RangeProblem::None) {
        table.rowValues = mp::values(rowRange);
        table.columnValues = mp::values(columnRange);
    }
    return table;
}

// The table's shape: why it cannot be made, or its corner and headers. Its cells come from
// tableRows(), a slice at a time, and the whole of it as CSV from tableCsv().
val tableLayout(const std::string &name, const val &plan, const std::string &rowsName,
                const val &rowsRange, const std::string &columnsName, const val &columnsRange)
{
    const std::optional<TableQuestion> table
        = tableQuestion(name, plan, rowsName, rowsRange, columnsName, columnsRange);
    if (!table)
        return val::null();
    val object = val::object();
    object.set("problem", mp::tableProblemText(table->problem, table->rows, table->columns));
    if (table->problem != mp::RangeProblem::None)
        return object;
    const auto texts = [](mp::Input input, const std::vector<double> &values) {
        val list = val::array();
        for (const double value : values)
            list.call<void>("push", mp::valueText(input, value));
        return list;
    };
    object.set("corner",
               std::string(mp::specOf(table->rows).caption) + " \\ "
                   + std::string(mp::specOf(table->columns).caption));
    object.set("rows", texts(table->rows, table->rowValues));
    object.set("columns", texts(table->columns, table->columnValues));
    return object;
}

std::vector<mp::Answer> cellsOf(const TableQuestion &table, std::size_t fromRow, std::size_t toRow,
                                bool toRecruit)
{
    std::vector<mp::Answer> cells;
    for (std::size_t row = fromRow; row < std::min(toRow, table.rowValues.size()); ++row) {
        for (const double column : table.columnValues) {
            cells.push_back(mp::tableCell(*table.question, table.inputs, table.rows,
                                          table.rowValues[row], table.columns, column, toRecruit));
        }
    }
    return cells;
}

// The cells' texts of the rows from `from` up to `to`, a list for each row.
val tableRows(const std::string &name, const val &plan, const std::string &rowsName,
              const val &rowsRange, const std::string &columnsName, const val &columnsRange,
              bool toRecruit, int from, int to)
{
    const std::optional<TableQuestion> table
        = tableQuestion(name, plan, rowsName, rowsRange, columnsName, columnsRange);
    if (!table || table->problem != mp::RangeProblem::None || from < 0 || to < from)
        return val::null();
    const std::vector<mp::Answer> cells
        = cellsOf(*table, std::size_t(from), std::size_t(to), toRecruit);
    val rows = val::array();
    const std::size_t width = table->columnValues.size();
    for (std::size_t start = 0; start < cells.size(); start += width) {
        val line = val::array();
        for (std::size_t i = start; i < start + width; ++i)
            line.call<void>("push", mp::cellText(cells[i]));
        rows.call<void>("push", line);
    }
    return rows;
}

// The whole table as CSV, as the desktop saves it; empty where it cannot be made.
std::string tableCsv(const std::string &name, const val &plan, const std::string &rowsName,
                     const val &rowsRange, const std::string &columnsName, const val &columnsRange,
                     bool toRecruit)
{
    const std::optional<TableQuestion> table
        = tableQuestion(name, plan, rowsName, rowsRange, columnsName, columnsRange);
    if (!table || table->problem != mp::RangeProblem::None)
        return {};
    const std::vector<mp::Answer> cells = cellsOf(*table, 0, table->rowValues.size(), toRecruit);
    return mp::tableText(*table->question, table->inputs, table->rows, table->rowValues,
                         table->columns, table->columnValues, cells, toRecruit,
                         mp::TableFormat::Csv);
}

// The calculator at its sliders' positions, as its fields and result line write them; null for
// a position no slider has.
val calculator(const val &positions)
{
    const std::optional<model::SliderPosition> at = sliderPosition(positions);
    if (!at)
        return val::null();
    val object = val::object();
    object.set("k", std::to_string(at->k));
    object.set("r", model::proportionText(at->r / 100.0));
    object.set("o", model::proportionText(at->o / 100.0));
    object.set("type1", text(model::type1ErrorRow(at->type1).text));
    object.set("power", text(model::powerRow(at->power).text));
    object.set("result", model::resultText(model::sampleSize(at->inputs())));
    return object;
}

// The calculator's sliders, as its window shows them: {key, caption, aside, minimum, maximum}.
val calculatorSliders()
{
    val list = val::array();
    for (const model::SliderSpec &spec : model::sliderSpecs) {
        val slider = val::object();
        slider.set("key", text(spec.key));
        slider.set("caption", text(spec.caption));
        slider.set("aside", text(spec.aside));
        slider.set("min", spec.minimum);
        slider.set("max", spec.maximum);
        list.call<void>("push", slider);
    }
    return list;
}

std::string resultCaption()
{
    return std::string(model::resultCaption);
}

// The words of the planner's groups and controls, by name.
val captions()
{
    namespace c = mp::captions;
    val object = val::object();
    for (const auto &[name, words] : {std::pair{"study", c::study},
                                      {"tails", c::tails},
                                      {"twoSided", c::twoSided},
                                      {"method", c::method},
                                      {"criterion", c::criterion},
                                      {"design", c::design},
                                      {"recruitAnswer", c::recruitAnswer},
                                      {"report", c::report},
                                      {"copyReport", c::copyReport},
                                      {"chart", c::chart},
                                      {"chartHint", c::chartHint},
                                      {"table", c::table},
                                      {"tableRows", c::tableRows},
                                      {"tableColumns", c::tableColumns},
                                      {"tableRowsName", c::tableRowsName},
                                      {"tableColumnsName", c::tableColumnsName},
                                      {"allowForDropout", c::allowForDropout},
                                      {"tableOfAnswers", c::tableOfAnswers},
                                      {"secondAlpha", c::secondAlpha},
                                      {"openScores", c::openScores},
                                      {"pasteScores", c::pasteScores},
                                      {"useForPlanning", c::useForPlanning},
                                      {"itemTable", c::itemTable},
                                      {"copyTable", c::copyTable},
                                      {"saveTable", c::saveTable},
                                      {"scoresFilter", c::scoresFilter},
                                      {"noScoresPasted", c::noScoresPasted},
                                      {"noScoresYet", c::noScoresYet},
                                      {"readingScores", c::readingScores}})
        object.set(name, text(words));
    return object;
}

// What the page says of a link it reads.
std::vector<std::string> texts(const val &array)
{
    return emscripten::vecFromJSArray<std::string>(array);
}

std::string linkIgnoredValue(const std::string &key, const std::string &typed,
                             const std::string &why)
{
    return mp::captions::linkIgnoredValue(key, typed, why);
}

std::string linkCutShort(const val &keys)
{
    return mp::captions::linkCutShort(texts(keys));
}

std::string linkIgnored(const val &each)
{
    return mp::captions::linkIgnored(texts(each));
}

std::string linkTableProblem(const std::string &name)
{
    const mp::QuestionSpec *question = mp::questionNamed(name);
    return question ? mp::captions::linkTableProblem(*question) : std::string();
}

std::string oneOf(const val &names)
{
    return mp::captions::oneOf(texts(names));
}

// What a file saved for the question is called: "test-table.csv", "obtained-items.csv".
std::string fileName(const std::string &name, const std::string &what, const std::string &extension)
{
    const std::optional<mp::Question> question = mp::questionOfName(name);
    return question ? mp::captions::fileName(*question, what, extension) : std::string();
}

// The plan with the calculator's five values and its tails, as "Use the Calculator's Values"
// takes them; the plan as it was for a position no slider has.
val withCalculator(const val &plan, const val &positions)
{
    const std::optional<model::SliderPosition> at = sliderPosition(positions);
    const mp::Inputs inputs = inputsOf(plan);
    return planOf(at ? mp::withCalculator(inputs, mp::calculatorQuestion(at->inputs())) : inputs);
}

// What is said beside a question's answer: a warning where it answers less than was asked, and
// the note on rounding once on its page.
std::string warningOf(const std::string &name, const val &plan)
{
    const std::optional<mp::Question> question = mp::questionOfName(name);
    return question ? mp::warningOf(*question, inputsOf(plan)) : std::string();
}

std::string roundingNoteOf(const std::string &name, const val &plan)
{
    const std::optional<mp::Question> question = mp::questionOfName(name);
    return question ? std::string(mp::roundingNoteOf(*question, inputsOf(plan))) : std::string();
}

// What the commands that replace much of a plan at once call their step.
val steps()
{
    val object = val::object();
    object.set("newPlan", text(mp::newPlanStep));
    object.set("openPlan", text(mp::openPlanStep));
    object.set("calculator", text(mp::calculatorStep));
    object.set("planning", text(mp::planningStep));
    object.set("scores", text(mp::scoresStep));
    return object;
}

std::string undoCaption(const std::string &step)
{
    return mp::undoCaption(step);
}

std::string redoCaption(const std::string &step)
{
    return mp::redoCaption(step);
}

// The page's states as steps to undo and redo, kept by the model.
class PageHistory
{
public:
    explicit PageHistory(const val &state)
        : m_history(planFromState(state))
    { }

    // A step named `step`, or as the model names the change where it is empty.
    void record(const val &state, const std::string &step)
    {
        m_history.record(planFromState(state), step);
    }

    std::string undoText() const { return m_history.undoText(); }
    std::string redoText() const { return m_history.redoText(); }
    // The state a step back or forth, or null where there is none.
    val undo() { return stateOr(m_history.undo()); }
    val redo() { return stateOr(m_history.redo()); }

private:
    static val stateOr(const std::optional<mp::Plan> &plan)
    {
        return plan ? stateOf(*plan) : val::null();
    }

    mp::PlanHistory m_history;
};

val rowsOf(const std::vector<mp::SheetRow> &rows)
{
    val list = val::array();
    for (const mp::SheetRow &row : rows) {
        val object = val::object();
        object.set("caption", row.caption);
        object.set("text", row.text);
        list.call<void>("push", object);
    }
    return list;
}

// The plan shown on paper, as the desktop prints it, from the file it came from (empty for none)
// on the day given.
val planSheet(const val &state, const std::string &fileName, int year, int month, int day)
{
    const mp::PlanSheet sheet = mp::planSheet(planFromState(state), fileName, TARNIK_SHORT_VERSION,
                                              {.year = year, .month = month, .day = day});
    val object = val::object();
    object.set("title", sheet.title);
    object.set("source", sheet.source);
    object.set("inputs", rowsOf(sheet.inputs));
    object.set("answers", rowsOf(sheet.answers));
    object.set("notes", array(sheet.notes));
    object.set("chartTitle", sheet.chartTitle);
    object.set("tableTitle", sheet.tableTitle);
    object.set("report", sheet.report);
    object.set("simulation", sheet.simulation);
    object.set("referencesHtml", sheet.referencesHtml);
    object.set("footer", sheet.footer);
    return object;
}

// The headings of a sheet's parts.
val sheetHeadings()
{
    namespace sheet = mp::sheet;
    val object = val::object();
    for (const auto &[name, words] : {std::pair{"inputs", sheet::inputs},
                                      {"answer", sheet::answer},
                                      {"chart", sheet::chart},
                                      {"table", sheet::table},
                                      {"report", sheet::report},
                                      {"simulation", sheet::simulation},
                                      {"references", sheet::references}})
        object.set(name, text(words));
    return object;
}

// The controls with an explanation of their own, by the names the page gives them.
namespace help = mp::help;
constexpr std::array<mp::Named<help::Control>, 18> controlNames{{
    {help::Control::Tails, "tails"},
    {help::Control::Method, "method"},
    {help::Control::Criterion, "criterion"},
    {help::Control::Design, "design"},
    {help::Control::Comparison, "comparison"},
    {help::Control::AllowForDropout, "allowForDropout"},
    {help::Control::TableRows, "tableRows"},
    {help::Control::TableColumns, "tableColumns"},
    {help::Control::Chart, "chart"},
    {help::Control::Replications, "replications"},
    {help::Control::SimulationItems, "simulationItems"},
    {help::Control::Seed, "seed"},
    {help::Control::Simulate, "simulate"},
    {help::Control::IncludeInReport, "includeInReport"},
    {help::Control::OpenScores, "openScores"},
    {help::Control::PasteScores, "pasteScores"},
    {help::Control::UseForPlanning, "useForPlanning"},
    {help::Control::Report, "report"},
}};
static_assert(controlNames.size() == std::size_t(help::lastControl) + 1);

val explanationOf(const help::Explanation &explanation)
{
    val object = val::object();
    object.set("tip", explanation.tip);
    object.set("whatsThis", explanation.whatsThis);
    return object;
}

// What an input's box is for, as a tip and a longer text; empty texts for a name that is none.
val explainInput(const std::string &name)
{
    const std::optional<mp::Input> input = mp::inputNamed(name);
    return explanationOf(input ? help::explain(*input) : help::Explanation{});
}

val explainControl(const std::string &name)
{
    const std::optional<help::Control> control = mp::choiceNamed(controlNames, name);
    return explanationOf(control ? help::explain(*control) : help::Explanation{});
}

std::string helpTitle()
{
    return std::string(help::title);
}

std::string references()
{
    return std::string(mp::referencesHtml());
}

// The number texts on their own, for the cases both builds are checked against.
std::string decimalText(double value, int most, int least)
{
    return model::decimalText(value, most, least);
}

std::string proportionText(double value, int most)
{
    return model::proportionText(value, most);
}

std::string resultText(double n)
{
    return model::resultText(n);
}

std::string groupedText(double n)
{
    return model::groupedText(std::int64_t(n));
}

val readNumber(const std::string &typed)
{
    const std::optional<double> value = model::readNumber(typed);
    return value ? val(*value) : val::null();
}

} // namespace

EMSCRIPTEN_BINDINGS(tarnik)
{
    using emscripten::function;
    function("inputs", &inputs);
    function("questions", &questions);
    function("methods", &methods);
    function("criteria", &criteria);
    function("tails", &tails);
    function("designs", &designs);
    function("comparisons", &comparisons);
    function("obtained", &obtained);
    function("obtainedAnswer", &obtainedAnswer);
    function("confidenceText", &confidenceText);
    function("readScores", &readScores);
    function("withScores", &withScores);
    function("usedForPlanning", &usedForPlanning);
    function("readsMethod", &readsMethod);
    function("waitingText", &waitingText);
    function("example", &example);
    function("readInput", &readInput);
    function("readTableValue", &readTableValue);
    function("valueText", &valueText);
    function("boxText", &boxText);
    function("tableBoxText", &tableBoxText);
    function("keptText", &keptText);
    function("planFile", &planFile);
    function("readPlan", &readPlan);
    function("withDesign", &withDesign);
    function("twoGroups", &twoGroups);
    function("fromTwoGroups", &fromTwoGroups);
    function("twoGroupsTableInput", &twoGroupsTableInput);
    function("planFileRefusal", &planFileRefusal);
    function("cannotOpenPlan", &cannotOpenPlan);
    function("scoresFileRefusal", &scoresFileRefusal);
    function("cannotReadScores", &cannotReadScores);
    function("steppedValue", &steppedValue);
    function("isEnabled", &isEnabled);
    function("isShown", &isShown);
    function("answer", &answer);
    function("chartOf", &chartOf);
    function("sweep", &sweep);
    function("heights", &heights);
    function("chartTop", &chartTop);
    function("tickStep", &mp::tickStep);
    function("coarserStep", &mp::coarserStep);
    function("answerTickStep", &answerTickStep);
    function("fixedMethod", &fixedMethod);
    function("recruits", &recruits);
    function("withAxisInput", &withAxisInput);
    function("heldValue", &heldValue);
    function("pointText", &pointText);
    function("tableLayout", &tableLayout);
    function("tableRows", &tableRows);
    function("tableCsv", &tableCsv);
    function("calculator", &calculator);
    function("calculatorSliders", &calculatorSliders);
    function("resultCaption", &resultCaption);
    function("references", &references);
    function("captions", &captions);
    function("withCalculator", &withCalculator);
    function("warningOf", &warningOf);
    function("roundingNoteOf", &roundingNoteOf);
    function("steps", &steps);
    function("undoCaption", &undoCaption);
    function("redoCaption", &redoCaption);
    emscripten::class_<PageHistory>("PlanHistory")
        .constructor<const val &>()
        .function("record", &PageHistory::record)
        .function("undoText", &PageHistory::undoText)
        .function("redoText", &PageHistory::redoText)
        .function("undo", &PageHistory::undo)
        .function("redo", &PageHistory::redo);
    function("planSheet", &planSheet);
    function("explainInput", &explainInput);
    function("explainControl", &explainControl);
    function("helpTitle", &helpTitle);
    function("helpHtml", &help::helpHtml);
    function("sheetHeadings", &sheetHeadings);
    function("fileName", &fileName);
    function("linkIgnoredValue", &linkIgnoredValue);
    function("linkCutShort", &linkCutShort);
    function("linkIgnored", &linkIgnored);
    function("linkCalculatorProblem", &mp::captions::linkCalculatorProblem);
    function("linkTableProblem", &linkTableProblem);
    function("oneOf", &oneOf);
    function("decimalText", &decimalText);
    function("proportionText", &proportionText);
    function("resultText", &resultText);
    function("groupedText", &groupedText);
    function("readNumber", &readNumber);
}
