#include "model/plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "model/numbertext.h"

namespace model::planning {

namespace {

// Parsed without exceptions throughout: the page's build has none.
using Json = nlohmann::json;

TableSetup firstTable(const QuestionSpec &question)
{
    return {question.tableRows, *specOf(question.tableRows).table, question.tableColumns,
            *specOf(question.tableColumns).table};
}

std::vector<TableSetup> firstTables()
{
    std::vector<TableSetup> tables;
    for (const QuestionSpec &question : questions())
        tables.push_back(firstTable(question));
    return tables;
}

// A count as a JSON integer, anything else as the shortest number that reads back as it.
Json numberJson(Input input, double value)
{
    if (specOf(input).scale == Scale::Count)
        return static_cast<std::int64_t>(std::llround(value));
    return value;
}

Json axisJson(Input input, const Range &range)
{
    return {{"input", specOf(input).name},
            {"from", numberJson(input, range.from)},
            {"to", numberJson(input, range.to)},
            {"step", numberJson(input, range.step)}};
}

// A JSON number as a box would have it typed: digits and at most one point, never an
// exponent, with as few decimals as read back as the number.
std::string typedText(const Json &number)
{
    if (number.is_number_integer())
        return number.dump();
    const double value = number.get<double>();
    for (int decimals = 0; decimals <= mostDecimals; ++decimals) {
        std::string text = decimalText(value, decimals, 0);
        if (readNumber(text) == value)
            return text;
    }
    return number.dump();
}

const Json *field(const Json &object, std::string_view key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string textOf(const Json *value)
{
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// Reads a plan field by field; the first problem found is the one reported.
class Reader
{
public:
    std::string problem;

    bool fail(std::string why)
    {
        if (problem.empty())
            problem = std::move(why);
        return false;
    }

    // As its box reads a typed value: within the limits, with at most the decimals it shows.
    enum class Flaw { None, Missing, Limits, Decimals };
    static Flaw readValue(const Json *json, const InputSpec &spec, double &value)
    {
        if (!json || !json->is_number())
            return Flaw::Missing;
        const InputReading reading = readInput(spec, typedText(*json));
        if (reading.state == ReadState::Valid) {
            value = reading.value;
            return Flaw::None;
        }
        const double number = json->get<double>();
        return number >= spec.minimum && number <= spec.maximum ? Flaw::Decimals : Flaw::Limits;
    }

    bool readInputValue(const Json &inputs, const InputSpec &spec, double &value)
    {
        const std::string caption(spec.caption);
        const Json *json = field(inputs, spec.name);
        switch (readValue(json, spec, value)) {
        case Flaw::None:
            return true;
        case Flaw::Missing:
            return fail("the value of " + caption + " is missing");
        case Flaw::Limits:
            return fail(caption + " is " + json->dump() + "; it must be from "
                        + valueText(spec.input, spec.minimum) + " to "
                        + valueText(spec.input, spec.maximum));
        case Flaw::Decimals:
            break;
        }
        return fail(caption + " is " + json->dump() + "; it must be "
                    + (spec.decimals == 0 ? std::string("a whole number")
                                          : "written with at most " + std::to_string(spec.decimals)
                               + " decimals"));
    }

    template<typename Choice, std::size_t count>
    bool readChoice(const Json &json, std::string_view key,
                    const std::array<Named<Choice>, count> &names, Choice &choice)
    {
        const std::optional<Choice> named = choiceNamed(names, textOf(field(json, key)));
        if (!named) {
            std::string known;
            for (const Named<Choice> &each : names)
                known += (known.empty() ? "\"" : ", \"") + std::string(each.name) + "\"";
            return fail("its " + std::string(key) + " is none of " + known);
        }
        choice = *named;
        return true;
    }

    bool readAxis(const Json &table, std::string_view axis, const QuestionSpec &question,
                  Input &input, Range &range, bool twoGroups)
    {
        const std::string where
            = "the " + std::string(axis) + " of the " + std::string(question.tab) + " table";
        const Json *json = field(table, axis);
        std::optional<Input> named
            = json && json->is_object() ? inputNamed(textOf(field(*json, "input"))) : std::nullopt;
        if (twoGroups && named)
            named = twoGroupsTableInput(*named);
        if (!named
            || std::find(question.inputs.begin(), question.inputs.end(), *named)
                == question.inputs.end())
            return fail(where + " run over no input of that question");
        input = *named;
        const InputSpec spec = tableRangeSpec(input);
        for (const auto &[key, value] : {std::pair{"from", &range.from}, std::pair{"to", &range.to},
                                         std::pair{"step", &range.step}}) {
            switch (readValue(field(*json, key), spec, *value)) {
            case Flaw::None:
                continue;
            case Flaw::Missing:
            case Flaw::Limits:
                return fail(where + " have no " + key + " from 0 to "
                            + valueText(input, spec.maximum));
            case Flaw::Decimals:
                break;
            }
            return fail(where + " have a " + key + " with more decimals than "
                        + std::string(specOf(input).caption) + " takes");
        }
        return true;
    }

    // Plans saved before the simulation was kept check with its first settings.
    bool readSimulation(const Json *json, SimulationSetup &setup)
    {
        if (!json)
            return true;
        const auto whole
            = [](const Json *number, planning::Limits limits) -> std::optional<double> {
            if (!number || !number->is_number())
                return std::nullopt;
            const double value = number->get<double>();
            return limits.contains(value) && value == std::floor(value) ? std::optional(value)
                                                                        : std::nullopt;
        };
        const auto limitsOf = [](planning::Limits limits) {
            return "a whole number from " + groupedText(std::int64_t(limits.minimum)) + " to "
                + groupedText(std::int64_t(limits.maximum));
        };
        if (!json->is_object())
            return fail("its simulation is damaged");
        const std::optional<double> replications
            = whole(field(*json, "replications"), simulation::replicationLimits);
        if (!replications)
            return fail("its simulation's replications are not "
                        + limitsOf(simulation::replicationLimits));
        const std::optional<double> seed = whole(field(*json, "seed"), simulation::seedLimits);
        if (!seed)
            return fail("its simulation's seed is not " + limitsOf(simulation::seedLimits));
        setup.replications = static_cast<std::int64_t>(*replications);
        setup.seed = static_cast<std::uint64_t>(*seed);
        if (!readChoice(*json, "items", simulation::itemsNames, setup.items))
            return false;
        // Plans saved before format 5 kept no result.
        const Json *inReport = field(*json, "inReport");
        if (inReport && !inReport->is_boolean())
            return fail("it does not say whether the report gives the simulation's result");
        setup.inReport = inReport && inReport->get<bool>();
        const Json *result = field(*json, "result");
        if (!result)
            return true;
        setup.result = readRun(*result);
        return setup.result.has_value();
    }

    // A result as a run would give it: a question that can run, and counts it could count.
    std::optional<simulation::SimulationRun> readRun(const Json &json)
    {
        const auto damaged = [this](std::string_view why) {
            fail("its simulation's result is damaged: " + std::string(why));
            return std::nullopt;
        };
        if (!json.is_object())
            return damaged("it is no object");
        const auto number = [](const Json &object, std::string_view key) -> std::optional<double> {
            const Json *value = field(object, key);
            if (!value || !value->is_number())
                return std::nullopt;
            return value->get<double>();
        };
        const auto whole
            = [&number](const Json &object, std::string_view key) -> std::optional<std::int64_t> {
            const std::optional<double> value = number(object, key);
            // Within the doubles that hold every whole number exactly.
            if (!value || *value != std::floor(*value) || std::abs(*value) > 0x1p53)
                return std::nullopt;
            return static_cast<std::int64_t>(*value);
        };
        simulation::SimulationQuestion question;
        const auto k = whole(json, "k");
        const auto n = whole(json, "n");
        const auto nullAlpha = number(json, "nullAlpha");
        const auto alternativeAlpha = number(json, "alternativeAlpha");
        const auto typeOneRate = number(json, "typeOneRate");
        const auto replications = whole(json, "replications");
        const auto seed = whole(json, "seed");
        const std::string tails = textOf(field(json, "tails"));
        const std::optional<simulation::Items> items
            = choiceNamed(simulation::itemsNames, textOf(field(json, "items")));
        if (!k || !n || !nullAlpha || !alternativeAlpha || !typeOneRate || !replications || !seed
            || *seed < 0 || !items
            || (tails != tailsText(Tails::Two) && tails != tailsText(Tails::One)))
            return damaged("a value of its question is missing or none it can have");
        question = {.k = *k,
                    .n = *n,
                    .nullAlpha = *nullAlpha,
                    .alternativeAlpha = *alternativeAlpha,
                    .typeOneRate = *typeOneRate,
                    .tails = tails == tailsText(Tails::One) ? Tails::One : Tails::Two,
                    .items = *items,
                    .replications = *replications,
                    .seed = static_cast<std::uint64_t>(*seed)};
        if (field(json, "width")) {
            question.width = number(json, "width");
            if (!question.width)
                return damaged("its width is no number");
        }
        if (const Json *second = field(json, "second")) {
            const auto secondK = second->is_object() ? whole(*second, "k") : std::nullopt;
            const auto secondN = second->is_object() ? whole(*second, "n") : std::nullopt;
            const auto alpha = second->is_object() ? number(*second, "alpha") : std::nullopt;
            const auto correlation
                = second->is_object() ? number(*second, "correlation") : std::nullopt;
            const auto design = second->is_object()
                ? choiceNamed(designNames, textOf(field(*second, "design")))
                : std::nullopt;
            const auto method = second->is_object()
                ? choiceNamed(methodNames, textOf(field(*second, "method")))
                : std::nullopt;
            if (!secondK || !secondN || !alpha || !correlation || !design || !method)
                return damaged("a value of its second group or scale is missing or none it can "
                               "have");
            question.second = simulation::SecondAlpha{.design = *design,
                                                      .k = *secondK,
                                                      .n = *secondN,
                                                      .alpha = *alpha,
                                                      .correlation = *correlation,
                                                      .method = *method};
        }
        if (const simulation::Preparation prepared = simulation::prepare(question);
            !prepared.simulation)
            return damaged(prepared.reason);
        const Json *counts = field(json, "counts");
        if (!counts || !counts->is_object())
            return damaged("it has no counts");
        simulation::SimulationCounts counted{.replications = question.replications};
        for (const auto &[key, count] :
             {std::pair{"rejections", &counted.rejections},
              {"falseRejections", &counted.falseRejections},
              {"covered", &counted.covered},
              {"narrow", &counted.narrow},
              {"commonRejections", &counted.commonRejections},
              {"commonFalseRejections", &counted.commonFalseRejections}}) {
            const std::optional<std::int64_t> read = whole(*counts, key);
            if (!read || *read < 0 || *read > question.replications)
                return damaged("a count is missing or more than its replications");
            *count = *read;
        }
        return simulation::SimulationRun{question, counted};
    }

    bool readTable(const Json *tables, const QuestionSpec &question, TableSetup &setup,
                   bool twoGroups)
    {
        const std::string_view name = twoGroups ? twoGroupsName : question.name;
        const Json *table = tables && tables->is_object() ? field(*tables, name) : nullptr;
        // A plan from before this question was asked starts its table afresh.
        if (!table) {
            setup = firstTable(question);
            return true;
        }
        if (!table->is_object())
            return fail("the " + std::string(question.tab) + " table is damaged");
        if (!readAxis(*table, "rows", question, setup.rowInput, setup.rows, twoGroups)
            || !readAxis(*table, "columns", question, setup.columnInput, setup.columns, twoGroups))
            return false;
        if (setup.rowInput == setup.columnInput) {
            return fail("the rows and the columns of the " + std::string(question.tab)
                        + " table run over one input");
        }
        return true;
    }
};

// Where and why a text is no JSON, from the parser's own words without its prefix.
class DamageFinder final : public nlohmann::json_sax<Json>
{
public:
    std::string damage;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t &) override { return true; }
    bool string(string_t &) override { return true; }
    bool binary(binary_t &) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t &) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string &,
                     const nlohmann::detail::exception &error) override
    {
        const std::string what = error.what();
        const std::size_t words = what.find(": ");
        damage = (words == std::string::npos ? what : what.substr(words + 2)) + " at character "
            + std::to_string(position);
        return false;
    }
};

std::string damageOf(std::string_view file)
{
    DamageFinder finder;
    Json::sax_parse(file, &finder, nlohmann::detail::input_format_t::json, true);
    return finder.damage.empty() ? std::string("no JSON") : finder.damage;
}

Json runJson(const simulation::SimulationRun &run)
{
    const simulation::SimulationQuestion &question = run.question;
    const simulation::SimulationCounts &counts = run.counts;
    Json json{
        {"k", question.k},
        {"n", question.n},
        {"nullAlpha", question.nullAlpha},
        {"alternativeAlpha", question.alternativeAlpha},
        {"typeOneRate", question.typeOneRate},
        {"tails", tailsText(question.tails)},
        {"items", nameOf(simulation::itemsNames, question.items)},
        {"replications", question.replications},
        {"seed", question.seed},
        {"counts",
         {{"rejections", counts.rejections},
          {"falseRejections", counts.falseRejections},
          {"covered", counts.covered},
          {"narrow", counts.narrow},
          {"commonRejections", counts.commonRejections},
          {"commonFalseRejections", counts.commonFalseRejections}}},
    };
    if (question.width)
        json["width"] = *question.width;
    if (const auto &second = question.second) {
        json["second"] = {{"design", nameOf(designNames, second->design)},
                          {"k", second->k},
                          {"n", second->n},
                          {"alpha", second->alpha},
                          {"correlation", second->correlation},
                          {"method", nameOf(methodNames, second->method)}};
    }
    return json;
}

Json simulationJson(const SimulationSetup &setup)
{
    Json json{{"replications", setup.replications},
              {"items", nameOf(simulation::itemsNames, setup.items)},
              {"seed", setup.seed},
              {"inReport", setup.inReport}};
    if (setup.result)
        json["result"] = runJson(*setup.result);
    return json;
}

} // namespace

TableSetup withAxisInput(TableSetup setup, Axis axis, Input input)
{
    const bool rows = axis == Axis::Rows;
    if (input == (rows ? setup.columnInput : setup.rowInput)) {
        std::swap(setup.rowInput, setup.columnInput);
        std::swap(setup.rows, setup.columns);
        return setup;
    }
    const Range first = specOf(input).table.value_or(Range{});
    if (rows)
        setup = {input, first, setup.columnInput, setup.columns};
    else
        setup = {setup.rowInput, setup.rows, input, first};
    return setup;
}

Plan withDesign(Plan plan, Design design)
{
    // Each input of one design and the one in its place in the other.
    constexpr std::array<std::pair<Input, Input>, 5> counterparts{{
        {Input::Items1, Input::ScaleItems1},
        {Input::Items2, Input::ScaleItems2},
        {Input::Alpha1, Input::ScaleAlpha1},
        {Input::Alpha2, Input::ScaleAlpha2},
        {Input::SizeRatio, Input::Correlation},
    }};
    plan.inputs.design = design;
    const auto index = std::size_t(Question::TwoAlphas);
    if (index >= plan.tables.size())
        return plan;
    TableSetup &table = plan.tables[index];
    for (auto [input, range] :
         {std::pair{&table.rowInput, &table.rows}, {&table.columnInput, &table.columns}}) {
        for (const auto &[group, scale] : counterparts) {
            const Input other = design == Design::Independent ? scale : group;
            if (*input == other) {
                *input = design == Design::Independent ? group : scale;
                *range = *specOf(*input).table;
            }
        }
    }
    return plan;
}

Plan startingPlan(const TestQuestion &start)
{
    return {startingInputs(start), Question::Test, firstTables(), false, {}};
}

Plan examplePlan()
{
    return startingPlan(exampleQuestion());
}

std::string planFile(const Plan &plan, std::string_view version)
{
    Json inputs = Json::object();
    for (std::size_t i = 0; i < inputCount; ++i) {
        const auto input = Input(i);
        inputs[std::string(specOf(input).name)] = numberJson(input, plan.inputs[input]);
    }
    Json tables = Json::object();
    const auto all = questions();
    for (std::size_t i = 0; i < all.size() && i < plan.tables.size(); ++i) {
        const TableSetup &table = plan.tables[i];
        tables[std::string(all[i].name)]
            = {{"rows", axisJson(table.rowInput, table.rows)},
               {"columns", axisJson(table.columnInput, table.columns)}};
    }
    const Json file{
        {"format", planFormat},
        {"tarnik", version},
        {"question", nameOf(plan.question)},
        {"tails", tailsText(plan.inputs.tails)},
        {"method", nameOf(methodNames, plan.inputs.method)},
        {"criterion", nameOf(criterionNames, plan.inputs.criterion)},
        {"design", nameOf(designNames, plan.inputs.design)},
        {"comparison", nameOf(comparisonNames, plan.inputs.comparison)},
        {"inputs", inputs},
        {"tables", tables},
        {"tablesRecruit", plan.tablesRecruit},
        {"simulation", simulationJson(plan.simulation)},
    };
    return file.dump(4) + "\n";
}

PlanReading readPlan(std::string_view file)
{
    const Json json = Json::parse(file, nullptr, false);
    if (json.is_discarded())
        return {std::nullopt, "it is damaged: " + damageOf(file)};
    const Json *format = json.is_object() ? field(json, "format") : nullptr;
    const Json *inputs = json.is_object() ? field(json, "inputs") : nullptr;
    if (!format || !format->is_number() || !inputs || !inputs->is_object())
        return {std::nullopt, "it is not a Tarnik plan"};
    const double number = format->get<double>();
    if (number > planFormat) {
        return {std::nullopt,
                "it was saved by a newer Tarnik (" + textOf(field(json, "tarnik"))
                    + ", plan format " + format->dump() + "); this one reads plan format "
                    + std::to_string(planFormat)};
    }
    if (!(number >= 1) || number != std::floor(number)) {
        return {std::nullopt,
                "its plan format, " + format->dump()
                    + ", is none this Tarnik reads: a whole number from 1 to "
                    + std::to_string(planFormat)};
    }

    Plan plan;
    Reader reader;
    const bool beforeTwoAlphas = number < 3;
    const std::string questionName = textOf(field(json, "question"));
    const std::optional<Question> question = beforeTwoAlphas && questionName == twoGroupsName
        ? Question::TwoAlphas
        : questionOfName(questionName);
    if (!question)
        reader.fail("it names no question of Tarnik's as the one shown");
    plan.question = question.value_or(Question::Test);
    const std::string tails = textOf(field(json, "tails"));
    if (tails != tailsText(Tails::Two) && tails != tailsText(Tails::One)) {
        reader.fail("its tails are neither \"" + std::string(tailsText(Tails::Two)) + "\" nor \""
                    + std::string(tailsText(Tails::One)) + "\"");
    }
    plan.inputs.tails = tails == tailsText(Tails::One) ? Tails::One : Tails::Two;

    // Plans from before the exact method answered as the calculator does, with the two-stage
    // width, and had no assurance.
    const bool first = number < 2;
    plan.inputs.method = first ? Method::Approximation : Method::Exact;
    if (!first) {
        reader.readChoice(json, "method", methodNames, plan.inputs.method);
        reader.readChoice(json, "criterion", criterionNames, plan.inputs.criterion);
    }
    if (!beforeTwoAlphas)
        reader.readChoice(json, "design", designNames, plan.inputs.design);
    const bool beforeObtained = number < 4;
    if (!beforeObtained)
        reader.readChoice(json, "comparison", comparisonNames, plan.inputs.comparison);
    for (std::size_t i = 0; i < inputCount; ++i) {
        const auto input = Input(i);
        const InputSpec &spec = specOf(input);
        const bool added = (first && input == Input::Assurance)
            || (beforeTwoAlphas && designOf(input) && input != Input::Alpha1
                && input != Input::Alpha2)
            || (beforeObtained && input >= Input::ObtainedAlpha);
        if (added)
            plan.inputs[input] = spec.starting;
        else
            reader.readInputValue(*inputs, spec, plan.inputs[input]);
    }
    if (beforeTwoAlphas)
        plan.inputs = fromTwoGroups(plan.inputs, plan.question);
    // Plans saved before the tables could show the subjects to recruit show the subjects needed.
    const Json *recruit = field(json, "tablesRecruit");
    if (recruit && !recruit->is_boolean())
        reader.fail("it does not say whether the tables allow for dropout");
    plan.tablesRecruit = recruit && recruit->is_boolean() && recruit->get<bool>();
    const Json *tables = field(json, "tables");
    for (const QuestionSpec &spec : questions()) {
        reader.readTable(tables, spec, plan.tables.emplace_back(),
                         beforeTwoAlphas && spec.question == Question::TwoAlphas);
    }
    reader.readSimulation(field(json, "simulation"), plan.simulation);
    if (!reader.problem.empty())
        return {std::nullopt, reader.problem};
    return {plan, {}};
}

std::optional<simulation::SimulationQuestion> simulationCheck(Question shown, const Inputs &inputs,
                                                              const SimulationSetup &setup)
{
    std::optional<simulation::SimulationQuestion> check = simulation::checkOf(shown, inputs);
    if (check) {
        check->replications = setup.replications;
        check->items = setup.items;
        check->seed = setup.seed;
    }
    return check;
}

std::optional<simulation::SimulationQuestion> simulationCheck(const Plan &plan)
{
    return simulationCheck(plan.question, plan.inputs, plan.simulation);
}

bool resultIsCurrent(const Plan &plan)
{
    const std::optional<simulation::SimulationRun> &result = plan.simulation.result;
    return result && result->question == simulationCheck(plan);
}

std::string planReport(const Plan &plan)
{
    if (plan.question == Question::Obtained)
        return obtainedReport(plan.inputs);
    std::string text = specOf(plan.question).report(plan.inputs);
    if (plan.simulation.inReport && resultIsCurrent(plan)) {
        if (const std::string sentence = simulation::reportSentence(*plan.simulation.result);
            !sentence.empty())
            text += " " + sentence;
    }
    return text;
}

} // namespace model::planning
