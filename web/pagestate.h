#pragma once

#include <emscripten/val.h>

#include "model/plan.h"

// The page's state as a plan, for the bindings in each file: { plan, question, tables, recruit,
// simulation }, as bindings.cpp describes it.
model::planning::Plan planFromState(const emscripten::val &state);

// The page's simulation and back: { replications, items, seed, inReport, result }, the result
// null or { question, counts } as the model has them, inputs and choices by name. Settings
// outside their limits give the starting ones; a result the model could not have counted,
// none.
model::planning::SimulationSetup simulationSetupOf(const emscripten::val &simulation);
emscripten::val simulationStateOf(const model::planning::SimulationSetup &setup);
