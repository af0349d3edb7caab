#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/questions.h"
#include "model/simulation.h"

// A plan: everything the user chose for the planning questions, kept from one run to the next
// and moved between the desktop and the page in .tarnikplan files, which are read and written
// here alone.
namespace model::planning {

// A table's two inputs and the range each runs through.
struct TableSetup
{
    Input rowInput;
    Range rows;
    Input columnInput;
    Range columns;
    friend bool operator==(const TableSetup &, const TableSetup &) = default;
};

// How the simulation checks an answer, so that a check can be run again as it was, and its last
// result with the question it ran on.
struct SimulationSetup
{
    std::int64_t replications = 10'000;
    simulation::Items items = simulation::Items::Normal;
    std::uint64_t seed = simulation::defaultSeed;
    bool inReport = false; // the report ends with the result, while it is for the inputs shown
    std::optional<simulation::SimulationRun> result;
    friend bool operator==(const SimulationSetup &, const SimulationSetup &) = default;
};

struct Plan
{
    Inputs inputs;
    Question question = Question::Test;
    std::vector<TableSetup> tables; // one for each question, in their order
    bool tablesRecruit = false; // the tables show the subjects to recruit
    SimulationSetup simulation;
    friend bool operator==(const Plan &, const Plan &) = default;
};

enum class Axis { Rows, Columns };
// The table after choosing an input for one axis: the input of the other axis swaps the two,
// ranges and all; any other starts at its own first range. Takes an input the question reads.
TableSetup withAxisInput(TableSetup setup, Axis axis, Input input);

// The plan with the Two alphas question's design chosen: its table, where it ran over inputs of
// the other design, runs over those in their place, from their first ranges.
Plan withDesign(Plan plan, Design design);

// The calculator's question on the first tab, every table at its first inputs and ranges.
Plan startingPlan(const TestQuestion &start);
// What the planner starts from when the calculator has not been touched: k 5, .70 against .80,
// a two-tailed .05 and power .85.
Plan examplePlan();

// Raised whenever the file's layout changes; a newer file is refused rather than misread.
// Format 2 added the method, the criterion and the assurance; format 3 the Two alphas question,
// in place of Two groups, with its design and inputs; format 4 the Obtained alpha question, with
// its comparison and inputs; format 5 the simulation's last result and whether the report gives
// it.
inline constexpr int planFormat = 5;

// A plan file: JSON in UTF-8 with its format and the version of Tarnik that wrote it. Takes a
// plan whose values its inputs hold, as readPlan() gives them.
std::string planFile(const Plan &plan, std::string_view version);

struct PlanReading
{
    std::optional<Plan> plan;
    std::string problem; // why there is no plan, in words
};
// The plan a file holds, or why it holds none: damage, a format this Tarnik does not read, or
// a value its box would not take (outside its limits, or with more decimals than it shows).
// Takes any bytes.
PlanReading readPlan(std::string_view file);

// The simulation that checks the answer shown with the plan's replications, items and seed;
// none where the question shown has no answer to check.
std::optional<simulation::SimulationQuestion> simulationCheck(const Plan &plan);
// The same for the question shown with those inputs and that setup.
std::optional<simulation::SimulationQuestion> simulationCheck(Question shown, const Inputs &inputs,
                                                              const SimulationSetup &setup);
// The plan's last simulation result, where it ran on the check of the inputs shown.
bool resultIsCurrent(const Plan &plan);

// The report of the question shown, as the window shows, copies and prints it: the question's
// own, then the simulation's result where the plan includes it and it is current.
std::string planReport(const Plan &plan);

} // namespace model::planning
