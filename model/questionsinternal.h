#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/questions.h"
#include "model/twoalphas.h"

// What the files behind questions.h share. The inputs' descriptions live here, not in
// inputs.cpp, so that the questions' compile-time check in questions.cpp can read them.
namespace model::planning::detail {

// clang-format off
inline constexpr std::array<InputSpec, inputCount> inputSpecs{{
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
    {.input = Input::Items1, .name = "items1", .caption = "Items in group 1",
     .accessibleName = "Items in group 1", .unit = "", .symbol = "k₁", .scale = Scale::Count,
     .minimum = itemLimits.minimum, .maximum = itemLimits.maximum, .step = 1, .decimals = 0,
     .starting = 5, .shared = false, .takesTails = false, .table = Range{5, 20, 5}},
    {.input = Input::Items2, .name = "items2", .caption = "Items in group 2",
     .accessibleName = "Items in group 2", .unit = "", .symbol = "k₂", .scale = Scale::Count,
     .minimum = itemLimits.minimum, .maximum = itemLimits.maximum, .step = 1, .decimals = 0,
     .starting = 5, .shared = false, .takesTails = false, .table = Range{5, 20, 5}},
    {.input = Input::SizeRatio, .name = "sizeRatio", .caption = "Group 2 size relative to group 1",
     .accessibleName = "Group 2 size relative to group 1", .unit = "", .symbol = "R",
     .scale = Scale::Ratio, .minimum = sizeRatioLimits.minimum,
     .maximum = sizeRatioLimits.maximum, .step = 0.1, .decimals = 2, .starting = 1,
     .shared = false, .takesTails = false, .table = Range{0.5, 2, 0.5}},
    {.input = Input::ScaleItems1, .name = "scaleItems1", .caption = "Items in scale 1",
     .accessibleName = "Items in scale 1", .unit = "", .symbol = "k₁", .scale = Scale::Count,
     .minimum = itemLimits.minimum, .maximum = itemLimits.maximum, .step = 1, .decimals = 0,
     .starting = 5, .shared = false, .takesTails = false, .table = Range{5, 20, 5}},
    {.input = Input::ScaleItems2, .name = "scaleItems2", .caption = "Items in scale 2",
     .accessibleName = "Items in scale 2", .unit = "", .symbol = "k₂", .scale = Scale::Count,
     .minimum = itemLimits.minimum, .maximum = itemLimits.maximum, .step = 1, .decimals = 0,
     .starting = 5, .shared = false, .takesTails = false, .table = Range{5, 20, 5}},
    {.input = Input::ScaleAlpha1, .name = "scaleAlpha1", .caption = "Alpha of scale 1",
     .accessibleName = "Alpha of scale 1", .unit = "", .symbol = "ρ₁",
     .scale = Scale::Proportion, .minimum = alphaLimits.minimum, .maximum = alphaLimits.maximum,
     .step = 0.01, .decimals = 3, .starting = 0.7, .shared = false, .takesTails = false,
     .table = Range{0.6, 0.8, 0.05}},
    {.input = Input::ScaleAlpha2, .name = "scaleAlpha2", .caption = "Alpha of scale 2",
     .accessibleName = "Alpha of scale 2", .unit = "", .symbol = "ρ₂",
     .scale = Scale::Proportion, .minimum = alphaLimits.minimum, .maximum = alphaLimits.maximum,
     .step = 0.01, .decimals = 3, .starting = 0.8, .shared = false, .takesTails = false,
     .table = Range{0.75, 0.95, 0.05}},
    {.input = Input::Correlation, .name = "correlation",
     .caption = "Correlation of the scale totals",
     .accessibleName = "Correlation of the scale totals", .unit = "", .symbol = "ρ₁₂",
     .scale = Scale::Proportion, .minimum = correlationLimits.minimum,
     .maximum = correlationLimits.maximum, .step = 0.01, .decimals = 3, .starting = 0.5,
     .shared = false, .takesTails = false, .table = Range{0.3, 0.7, 0.1}},
}};
// clang-format on

// A count that is not finite, or far past any count's limits, reads as 0, which no question
// takes.
std::int64_t whole(double value);

// The largest correlation of the totals its box holds that the alphas allow: largestCorrelation()
// rounded down to the box's decimals.
double largestCorrelationHeld(double alpha1, double alpha2);

} // namespace model::planning::detail
