#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/plan.h"

// The plan's changes as steps to undo and redo, one for each value committed, named as Undo and
// Redo name them. The desktop keeps them in a QUndoStack; the page in a PlanHistory.
namespace model::planning {

// Steps kept; the oldest goes when one more is made.
inline constexpr std::size_t undoDepth = 200;

// What the commands that replace much of a plan at once call their step: their own captions.
inline constexpr std::string_view newPlanStep = "New Plan";
inline constexpr std::string_view openPlanStep = "Open Plan";
inline constexpr std::string_view calculatorStep = "Use the Calculator's Values";
inline constexpr std::string_view planningStep = "Use for Planning";
inline constexpr std::string_view scoresStep = "Item Scores";

// What a change from one plan to the other is called: the caption of the one input or choice it
// changed ("Power", "Tails", "Method", "Table", "Replications"), or "Changes" for several. The
// question shown, and the simulation's result, which runs on its own inputs, are no part of a
// step.
std::string stepText(const Plan &before, const Plan &after);
// The commands that take a step back and forth: "Undo Power", "Redo Tails"; "Undo" and "Redo"
// where there is no step.
std::string undoCaption(std::string_view step);
std::string redoCaption(std::string_view step);
// Whether going from one plan to the other changes anything a step would undo.
bool isStep(const Plan &before, const Plan &after);
// The plan a step back or forth leads to: that step's, with the simulation's latest result kept.
Plan withLatestResult(Plan stepped, const Plan &latest);

// Steps in the order made, with the one undone last at the end of those that can be redone.
class PlanHistory
{
public:
    explicit PlanHistory(Plan start);

    const Plan &current() const { return m_plans[m_at]; }
    // A new step to the plan, named `text` or as stepText() names it; the steps that could be
    // redone go. Nothing is recorded for a plan that changes nothing a step would undo, but it
    // becomes the current one.
    void record(const Plan &plan, std::string_view text = {});

    bool canUndo() const { return m_at > 0; }
    bool canRedo() const { return m_at + 1 < m_plans.size(); }
    // "Power", or the empty text where there is nothing to undo or redo.
    std::string undoText() const;
    std::string redoText() const;
    // The plan one step back or forth, with the simulation's latest result; none where there is
    // no step.
    std::optional<Plan> undo();
    std::optional<Plan> redo();

private:
    std::vector<Plan> m_plans; // m_plans[i + 1] follows m_plans[i] by m_texts[i]
    std::vector<std::string> m_texts;
    std::size_t m_at = 0;
};

} // namespace model::planning
