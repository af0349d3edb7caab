#pragma once

#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <limits>
#include <string>

#include "model/plan.h"
#include "model/questions.h"

// A string of the page's, or the empty text for anything else.
inline std::string textOf(const emscripten::val &value)
{
    return value.isString() ? value.as<std::string>() : std::string();
}

// A number of the page's, or NaN for anything else, which the model answers in words.
inline double numberOf(const emscripten::val &value)
{
    return value.isNumber() ? value.as<double>() : std::numeric_limits<double>::quiet_NaN();
}

// The page's choice, or the starting one for a name that is none of them.
template<typename Choice, std::size_t count>
Choice choiceNamed(const std::array<model::planning::Named<Choice>, count> &names,
                   const emscripten::val &name)
{
    return model::planning::choiceNamed(names, textOf(name)).value_or(names.front().choice);
}

// The page's state as a plan, for the bindings in each file: { plan, question, tables, recruit,
// simulation }, as bindings.cpp describes it.
model::planning::Plan planFromState(const emscripten::val &state);

// The page's simulation and back: { replications, items, seed, inReport, result }, the result
// null or { question, counts } as the model has them, inputs and choices by name. Settings
// outside their limits give the starting ones; a result the model could not have counted,
// none.
model::planning::SimulationSetup simulationSetupOf(const emscripten::val &simulation);
emscripten::val simulationStateOf(const model::planning::SimulationSetup &setup);
