// The simulation check as the page and its worker see it: the panel's words and limits, the
// question that checks the answer shown, a run done a block at a time, and the result as it is
// shown, reported and carried in a link. The same model as the desktop's panel runs, so that a
// seed gives the same counts on both.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "model/captions.h"
#include "model/numbertext.h"
#include "model/plan.h"
#include "model/simulation.h"
#include "pagestate.h"

namespace mp = model::planning;
namespace ms = model::simulation;
using emscripten::val;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// A whole number the page handed back as the model gave it; 0, which no question or count of
// replications takes, for anything else.
std::int64_t wholeOf(const val &value)
{
    const double number = numberOf(value);
    return number == std::floor(number) && std::abs(number) <= 0x1p53 ? std::int64_t(number) : 0;
}

template<typename Choice, std::size_t count>
val nameText(const std::array<mp::Named<Choice>, count> &names, Choice choice)
{
    return val(std::string(mp::nameOf(names, choice)));
}

bool present(const val &value)
{
    return !value.isUndefined() && !value.isNull();
}

val questionState(const ms::SimulationQuestion &question)
{
    val object = val::object();
    object.set("k", double(question.k));
    object.set("n", double(question.n));
    object.set("nullAlpha", question.nullAlpha);
    object.set("alternativeAlpha", question.alternativeAlpha);
    object.set("typeOneRate", question.typeOneRate);
    object.set("tails", nameText(mp::tailsNames, question.tails));
    object.set("width", question.width ? val(*question.width) : val::null());
    if (const std::optional<ms::SecondAlpha> &second = question.second) {
        val group = val::object();
        group.set("design", nameText(mp::designNames, second->design));
        group.set("k", double(second->k));
        group.set("n", double(second->n));
        group.set("alpha", second->alpha);
        group.set("correlation", second->correlation);
        group.set("method", nameText(mp::methodNames, second->method));
        object.set("second", group);
    } else {
        object.set("second", val::null());
    }
    object.set("items", nameText(ms::itemsNames, question.items));
    object.set("replications", double(question.replications));
    object.set("seed", double(question.seed));
    return object;
}

// What is no value of a question reads as one that prepare() refuses, or as the first choice.
ms::SimulationQuestion questionOf(const val &object)
{
    ms::SimulationQuestion question{
        .k = wholeOf(object["k"]),
        .n = wholeOf(object["n"]),
        .nullAlpha = numberOf(object["nullAlpha"]),
        .alternativeAlpha = numberOf(object["alternativeAlpha"]),
        .typeOneRate = numberOf(object["typeOneRate"]),
        .tails = choiceNamed(mp::tailsNames, object["tails"]),
        .items = choiceNamed(ms::itemsNames, object["items"]),
        .replications = wholeOf(object["replications"]),
        .seed = std::uint64_t(std::max<std::int64_t>(0, wholeOf(object["seed"])))};
    if (const val width = object["width"]; present(width))
        question.width = numberOf(width);
    if (const val second = object["second"]; present(second)) {
        question.second = ms::SecondAlpha{.design = choiceNamed(mp::designNames, second["design"]),
                                          .k = wholeOf(second["k"]),
                                          .n = wholeOf(second["n"]),
                                          .alpha = numberOf(second["alpha"]),
                                          .correlation = numberOf(second["correlation"]),
                                          .method = choiceNamed(mp::methodNames, second["method"])};
    }
    return question;
}

// Each count by the name the page gives it.
constexpr std::array<std::pair<const char *, std::int64_t ms::SimulationCounts::*>, 7> countNames{
    {{"replications", &ms::SimulationCounts::replications},
     {"rejections", &ms::SimulationCounts::rejections},
     {"falseRejections", &ms::SimulationCounts::falseRejections},
     {"covered", &ms::SimulationCounts::covered},
     {"narrow", &ms::SimulationCounts::narrow},
     {"commonRejections", &ms::SimulationCounts::commonRejections},
     {"commonFalseRejections", &ms::SimulationCounts::commonFalseRejections}}};

val countsState(const ms::SimulationCounts &counts)
{
    val object = val::object();
    for (const auto &[name, count] : countNames)
        object.set(name, double(counts.*count));
    return object;
}

ms::SimulationCounts countsOf(const val &object)
{
    ms::SimulationCounts counts;
    for (const auto &[name, count] : countNames)
        counts.*count = wholeOf(object[name]);
    return counts;
}

val runState(const ms::SimulationRun &run)
{
    val object = val::object();
    object.set("question", questionState(run.question));
    object.set("counts", countsState(run.counts));
    return object;
}

// A run the model could have counted, or none.
std::optional<ms::SimulationRun> runOf(const val &object)
{
    if (!present(object) || !present(object["question"]) || !present(object["counts"]))
        return std::nullopt;
    ms::SimulationRun run{questionOf(object["question"]), countsOf(object["counts"])};
    if (ms::resultText(run).empty())
        return std::nullopt;
    return run;
}

val text(std::string_view words)
{
    return val(std::string(words));
}

// The panel's words, its items and the limits of its boxes.
val simulationPanel()
{
    namespace c = mp::captions;
    val object = val::object();
    for (const auto &[name, words] : {std::pair{"simulation", c::simulation},
                                      {"replications", c::replications},
                                      {"simulationItems", c::simulationItems},
                                      {"seed", c::seed},
                                      {"includeInReport", c::includeInReport},
                                      {"simulate", c::simulate},
                                      {"cancelSimulation", c::cancelSimulation},
                                      {"simulationProgress", c::simulationProgress},
                                      {"simulationResult", c::simulationResult},
                                      {"simulationCancelled", c::simulationCancelled},
                                      {"otherInputs", c::otherInputs}})
        object.set(name, text(words));
    val items = val::array();
    for (const ms::Items each : ms::allItems) {
        val choice = val::object();
        choice.set("name", nameText(ms::itemsNames, each));
        choice.set("text", text(ms::itemsText(each)));
        items.call<void>("push", choice);
    }
    object.set("items", items);
    return object;
}

// The box of a setting: "replications" or "seed", and how far an arrow key moves it, as the
// desktop's boxes do.
struct Setting
{
    mp::Limits limits;
    double step;
    bool grouped; // written "10,000", as every count is
};

std::optional<Setting> settingNamed(const std::string &name)
{
    if (name == "replications")
        return Setting{ms::replicationLimits, 1000, true};
    if (name == "seed")
        return Setting{ms::seedLimits, 1, false};
    return std::nullopt;
}

std::string settingText(const std::string &name, double value)
{
    const std::optional<Setting> setting = settingNamed(name);
    if (!setting || !setting->limits.contains(value))
        return {};
    const auto whole = std::int64_t(value);
    return setting->grouped ? model::groupedText(whole) : std::to_string(whole);
}

// Digits, with or without the commas of a grouped count, around them spaces: the value typed,
// or null for one the box does not take.
val readSetting(const std::string &name, const std::string &typed)
{
    const std::optional<Setting> setting = settingNamed(name);
    std::string digits;
    for (const char c : typed) {
        if (c != ',')
            digits.push_back(c);
    }
    const std::size_t first = digits.find_first_not_of(' ');
    const std::size_t last = digits.find_last_not_of(' ');
    if (!setting || first == std::string::npos)
        return val::null();
    const std::string_view trimmed = std::string_view(digits).substr(first, last - first + 1);
    std::int64_t value = 0;
    const auto [end, error]
        = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.front() == '-'
        || !setting->limits.contains(double(value)))
        return val::null();
    return val(double(value));
}

double steppedSetting(const std::string &name, double value, int steps)
{
    const std::optional<Setting> setting = settingNamed(name);
    if (!setting)
        return notANumber;
    return std::clamp(value + steps * setting->step, setting->limits.minimum,
                      setting->limits.maximum);
}

val simulationStart()
{
    return simulationStateOf(mp::examplePlan().simulation);
}

// The question that checks the answer shown with the page's settings, or null.
val simulationCheck(const val &state)
{
    const std::optional<ms::SimulationQuestion> check = mp::simulationCheck(planFromState(state));
    return check ? questionState(*check) : val::null();
}

bool resultIsCurrent(const val &state)
{
    return mp::resultIsCurrent(planFromState(state));
}

std::string resultText(const val &run)
{
    const std::optional<ms::SimulationRun> read = runOf(run);
    return read ? ms::resultText(*read) : std::string();
}

// The last result as the panel shows it, marked where it ran on other inputs than those shown.
std::string resultShown(const val &state)
{
    const mp::Plan plan = planFromState(state);
    const std::optional<ms::SimulationRun> &result = plan.simulation.result;
    if (!result)
        return {};
    const std::string shown = ms::resultText(*result);
    return mp::resultIsCurrent(plan) ? shown : std::string(mp::captions::otherInputs) + shown;
}

std::string planReport(const val &state)
{
    return mp::planReport(planFromState(state));
}

// The link's "s": replications, items, seed and the report as 1 or 0, then the counts of a
// result for the answer shown. Only for settings other than the starting ones, or a result;
// a result for other inputs is left out.
std::string simulationLink(const val &state)
{
    const mp::Plan plan = planFromState(state);
    mp::SimulationSetup setup = plan.simulation;
    if (!mp::resultIsCurrent(plan))
        setup.result.reset();
    if (setup == mp::examplePlan().simulation)
        return {};
    std::string link = std::to_string(setup.replications) + ","
        + std::string(mp::nameOf(ms::itemsNames, setup.items)) + "," + std::to_string(setup.seed)
        + (setup.inReport ? ",1" : ",0");
    if (setup.result) {
        for (const auto &[name, count] : countNames) {
            if (count != &ms::SimulationCounts::replications)
                link += "," + std::to_string(setup.result->counts.*count);
        }
    }
    return link;
}

// What simulationLink() wrote, read into the state's simulation, the result for the answer the
// state shows: { simulation, problem }.
val readSimulationLink(const val &state, const std::string &link)
{
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
        const std::size_t comma = link.find(',', from);
        fields.push_back(std::string_view(link).substr(from, comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    const auto whole = [](std::string_view field, mp::Limits limits) -> std::optional<double> {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (error != std::errc() || end != field.data() + field.size() || field.empty()
            || field.front() == '-' || !limits.contains(double(value)))
            return std::nullopt;
        return double(value);
    };
    val reading = val::object();
    reading.set("simulation", val::null());
    reading.set("problem", mp::captions::linkSimulationProblem());
    const std::size_t counts = countNames.size() - 1;
    if (fields.size() != 4 && fields.size() != 4 + counts)
        return reading;
    const std::optional<double> replications = whole(fields[0], ms::replicationLimits);
    const std::optional<ms::Items> items = mp::choiceNamed(ms::itemsNames, fields[1]);
    const std::optional<double> seed = whole(fields[2], ms::seedLimits);
    if (!replications || !items || !seed || (fields[3] != "1" && fields[3] != "0"))
        return reading;
    mp::Plan plan = planFromState(state);
    plan.simulation = {.replications = std::int64_t(*replications),
                       .items = *items,
                       .seed = std::uint64_t(*seed),
                       .inReport = fields[3] == "1",
                       .result = std::nullopt};
    if (fields.size() > 4) {
        const std::optional<ms::SimulationQuestion> check = mp::simulationCheck(plan);
        if (!check)
            return reading;
        ms::SimulationCounts read{.replications = check->replications};
        for (std::size_t i = 0; i < counts; ++i) {
            const std::optional<double> count
                = whole(fields[4 + i], {0, double(check->replications)});
            if (!count)
                return reading;
            read.*countNames[i + 1].second = std::int64_t(*count);
        }
        plan.simulation.result = ms::SimulationRun{*check, read};
    }
    reading.set("simulation", simulationStateOf(plan.simulation));
    reading.set("problem", std::string());
    return reading;
}

// A run of the page's or its worker's, done a block at a time so that either can say how far it
// has come between blocks and stop there.
class Runner
{
public:
    explicit Runner(const val &question)
        : m_prepared(ms::prepare(questionOf(question)))
    { }

    // Empty where the question can run; otherwise why not.
    std::string reason() const { return m_prepared.simulation ? std::string() : m_prepared.reason; }
    // Before a long run, whether to start it; empty for a shorter one.
    std::string longRunQuestion() const
    {
        return m_prepared.simulation ? ms::longRunQuestion(m_prepared.simulation->question())
                                     : std::string();
    }
    double replications() const
    {
        return m_prepared.simulation ? double(m_prepared.simulation->question().replications) : 0;
    }
    double done() const { return double(m_counts.replications); }
    // The next block of replications; the replications done so far.
    double next()
    {
        if (m_prepared.simulation) {
            const ms::Simulation &setup = *m_prepared.simulation;
            m_counts
                += ms::simulate(setup, m_counts.replications, ms::progressBlock(setup.question()));
        }
        return done();
    }
    val counts() const { return countsState(m_counts); }

private:
    ms::Preparation m_prepared;
    ms::SimulationCounts m_counts;
};

} // namespace

mp::SimulationSetup simulationSetupOf(const val &simulation)
{
    mp::SimulationSetup setup;
    if (!present(simulation))
        return setup;
    const double replications = numberOf(simulation["replications"]);
    const double seed = numberOf(simulation["seed"]);
    if (ms::replicationLimits.contains(replications) && ms::seedLimits.contains(seed)
        && replications == std::floor(replications) && seed == std::floor(seed)) {
        setup.replications = std::int64_t(replications);
        setup.seed = std::uint64_t(seed);
    }
    setup.items = choiceNamed(ms::itemsNames, simulation["items"]);
    setup.inReport = simulation["inReport"].isTrue();
    setup.result = runOf(simulation["result"]);
    return setup;
}

val simulationStateOf(const mp::SimulationSetup &setup)
{
    val simulation = val::object();
    simulation.set("replications", double(setup.replications));
    simulation.set("items", nameText(ms::itemsNames, setup.items));
    simulation.set("seed", double(setup.seed));
    simulation.set("inReport", setup.inReport);
    simulation.set("result", setup.result ? runState(*setup.result) : val::null());
    return simulation;
}

EMSCRIPTEN_BINDINGS(tarnik_simulation)
{
    using emscripten::function;
    function("simulationPanel", &simulationPanel);
    function("simulationStart", &simulationStart);
    function("simulationSettingText", &settingText);
    function("readSimulationSetting", &readSetting);
    function("steppedSimulationSetting", &steppedSetting);
    function("simulationCheck", &simulationCheck);
    function("resultIsCurrent", &resultIsCurrent);
    function("simulationResultText", &resultText);
    function("simulationShown", &resultShown);
    function("planReport", &planReport);
    function("simulationLink", &simulationLink);
    function("readSimulationLink", &readSimulationLink);
    emscripten::class_<Runner>("SimulationRunner")
        .constructor<const val &>()
        .function("reason", &Runner::reason)
        .function("longRunQuestion", &Runner::longRunQuestion)
        .function("replications", &Runner::replications)
        .function("done", &Runner::done)
        .function("next", &Runner::next)
        .function("counts", &Runner::counts);
}
