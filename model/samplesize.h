#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace model {

// A slider position as the user reads it and the normal deviate it stands for.
struct Deviate
{
    std::string_view text;
    double value;
};

// Two-tailed Type I error rates, slider positions 1 to 6.
inline constexpr std::array<Deviate, 6> type1ErrorTable{{
    {".20", 1.282},
    {".10", 1.645},
    {".05", 1.96},
    {".025", 2.24},
    {".01", 2.576},
    {".001", 3.2905},
}};

// Power, slider positions 1 to 8.
inline constexpr std::array<Deviate, 8> powerTable{{
    {".60", 0.253},
    {".65", 0.385},
    {".70", 0.524},
    {".75", 0.674},
    {".80", 0.842},
    {".85", 1.036},
    {".90", 1.282},
    {".95", 1.645},
}};

// Rows are numbered from 1, as the slider positions are.
const Deviate &type1ErrorRow(int position);
const Deviate &powerRow(int position);

struct SliderInputs
{
    double r; // coefficient alpha under the null hypothesis
    std::int64_t k; // parts or items in the scale
    double o; // likely coefficient alpha under the alternative hypothesis
    double Type1; // deviate of the two-tailed Type I error rate
    double Type2; // deviate of the power
};

// What the sliders' starting positions stand for.
inline constexpr SliderInputs startingInputs{
    .r = 0.01,
    .k = 2,
    .o = 0.01,
    .Type1 = type1ErrorTable.front().value,
    .Type2 = powerTable.front().value,
};

// Subjects needed; positive infinity when the two alpha values are equal. Takes any inputs:
// off the sliders' values an answer may be NaN, which resultText() writes as nothing.
double sampleSize(const SliderInputs &inputs);

} // namespace model
