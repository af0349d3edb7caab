/*
 * Turns changes between plans into steps: it tells whether two plans differ by a step, names the
 * step, and keeps a line of plans to walk back and forth. PlanHistory holds one plan more than it
 * has texts, with an index to the current plan. Recording cuts off what could be redone and
 * appends; undoing and redoing move the index and carry the simulation's latest result along.
 */
#include "model/history.h"

#include <utility>

#include "model/captions.h"

namespace model::planning {

namespace {

// What a step compares: all but the question shown and the simulation's result.
Plan stepped(Plan plan)
{
    // Both plans get the same question and no result, so two that differ in these alone compare
    // equal.
    plan.question = Question::Test;
    plan.simulation.result.reset();
    return plan;
}

} // namespace

std::string stepText(const Plan &before, const Plan &after)
{
    const Inputs &was = before.inputs;
    const Inputs &is = after.inputs;
    // A design moves its table with it: one step, named after the choice.
    if (was.design != is.design)
        return std::string(captions::design);
    std::vector<std::string_view> changed;
    for (std::size_t i = 0; i < inputCount; ++i) {
        if (was.values[i] != is.values[i])
            changed.push_back(specOf(Input(i)).caption);
    }
    const auto add = [&changed](bool differs, std::string_view caption) {
        if (differs)
            changed.push_back(caption);
    };
    add(was.tails != is.tails, captions::tails);
    add(was.method != is.method, captions::method);
    add(was.criterion != is.criterion, captions::criterion);
    add(was.comparison != is.comparison, captions::secondAlpha);
    add(before.tables != after.tables, captions::table);
    add(before.tablesRecruit != after.tablesRecruit, captions::allowForDropout);
    const SimulationSetup &ran = before.simulation;
    const SimulationSetup &runs = after.simulation;
    add(ran.replications != runs.replications, captions::replications);
    add(ran.items != runs.items, captions::simulationItems);
    add(ran.seed != runs.seed, captions::seed);
    add(ran.inReport != runs.inReport, captions::includeInReport);
    // Nothing compared above differs, as between two plans that show different questions.
    if (changed.empty())
        return {};
    return changed.size() == 1 ? std::string(changed.front()) : std::string("Changes");
}

std::string undoCaption(std::string_view step)
{
    return step.empty() ? std::string("Undo") : "Undo " + std::string(step);
}

std::string redoCaption(std::string_view step)
{
    return step.empty() ? std::string("Redo") : "Redo " + std::string(step);
}

bool isStep(const Plan &before, const Plan &after)
{
    return stepped(before) != stepped(after);
}

Plan withLatestResult(Plan stepped, const Plan &latest)
{
    stepped.simulation.result = latest.simulation.result;
    return stepped;
}

PlanHistory::PlanHistory(Plan start)
    : m_plans{std::move(start)}
{ }

void PlanHistory::record(const Plan &plan, std::string_view text)
{
    // Replaced in place, with the index untouched: a new simulation result or another question
    // shown leaves the steps to redo as they are.
    if (!isStep(current(), plan)) {
        m_plans[m_at] = plan;
        return;
    }
    const std::string name = text.empty() ? stepText(current(), plan) : std::string(text);
    // With m_at at 2, three plans and two texts stay, and the pushes make them four and three.
    m_plans.resize(m_at + 1);
    m_texts.resize(m_at);
    m_plans.push_back(plan);
    m_texts.push_back(name);
    // At 201 texts and 202 plans the oldest of each goes, which keeps m_texts[i] between
    // m_plans[i] and m_plans[i + 1].
    if (m_texts.size() > undoDepth) {
        m_plans.erase(m_plans.begin());
        m_texts.erase(m_texts.begin());
    }
    m_at = m_plans.size() - 1;
}

std::string PlanHistory::undoText() const
{
    return canUndo() ? m_texts[m_at - 1] : std::string();
}

std::string PlanHistory::redoText() const
{
    return canRedo() ? m_texts[m_at] : std::string();
}

std::optional<Plan> PlanHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    const Plan latest = current();
    --m_at;
    // Stored as well as returned, so that current() agrees with what the caller gets.
    m_plans[m_at] = withLatestResult(m_plans[m_at], latest);
    return m_plans[m_at];
}

std::optional<Plan> PlanHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    const Plan latest = current();
    ++m_at;
    m_plans[m_at] = withLatestResult(m_plans[m_at], latest);
    return m_plans[m_at];
}

} // namespace model::planning
