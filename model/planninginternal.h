#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/planning.h"

// What the files that answer planning's questions share.
namespace model::planning::detail {

inline bool isWithin(const Limits &limits, std::int64_t value)
{
    return limits.contains(static_cast<double>(value));
}

inline bool isTails(Tails tails)
{
    return tails == Tails::One || tails == Tails::Two;
}

inline bool isMethod(Method method)
{
    return method == Method::Exact || method == Method::Approximation;
}

// The number at or above v and at least the smallest, unless v is past the cap or not a
// number at all.
inline SampleSize wholeSubjects(double v)
{
    const double n = std::ceil(v);
    if (!(n <= static_cast<double>(largestSampleSize)))
        return {.outcome = SampleSize::Outcome::TooLarge};
    return {.outcome = SampleSize::Outcome::Finite,
            .n = std::max(static_cast<std::int64_t>(n), smallestSampleSize)};
}

} // namespace model::planning::detail
