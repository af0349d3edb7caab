#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/distributions.h"
#include "model/planning.h"

// What the files that answer planning's questions share.
namespace model::planning::detail {

inline constexpr SampleSize invalid{.outcome = SampleSize::Outcome::Invalid};
inline constexpr SampleSize tooLarge{.outcome = SampleSize::Outcome::TooLarge};
inline constexpr SampleSize equalAlphas{.outcome = SampleSize::Outcome::EqualAlphas};

// Each number and its unit stay on one line.
inline constexpr std::string_view noBreakSpace = "\u00A0";
inline constexpr std::string_view noBreakHyphen = "\u2011";

// A chance to `decimals` decimals, rounded down so that it never overstates: rounding error
// alone can leave a power a hair below the value it reaches, such as .95.
inline double roundedDown(double chance, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::floor(chance * scale + 1e-9) / scale;
}

// A report's one sentence for inputs outside their limits.
inline std::string invalidReport()
{
    std::string text(invalidText);
    text.front() = 'N';
    return text + ".";
}

// 2k/(k − 1): with n − 2, the variance of ln(1 − α̂) by Bonett's approximation.
inline double bonettFactor(std::int64_t k)
{
    const double items = static_cast<double>(k);
    return 2.0 * items / (items - 1.0);
}

// U = (1 − α̂)/(1 − ρ) with n subjects and k items.
inline distributions::FisherF feldtU(std::int64_t n, std::int64_t k)
{
    const double between = static_cast<double>(n) - 1.0;
    return distributions::FisherF(between * (static_cast<double>(k) - 1.0), between);
}

// Its reciprocal (1 − ρ)/(1 − α̂), the exact test's statistic under H0.
inline distributions::FisherF feldtF(std::int64_t n, std::int64_t k)
{
    const double between = static_cast<double>(n) - 1.0;
    return distributions::FisherF(between, between * (static_cast<double>(k) - 1.0));
}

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

// Φ(d − z), with the far tail's Φ(−d − z) when two-tailed, so that equal alphas give the rate.
inline double normalPower(double effect, double typeOneRate, Tails tails)
{
    using distributions::Normal;
    const double z = criticalDeviate(typeOneRate, tails);
    const double power = boost::math::cdf(Normal(), effect - z);
    if (tails == Tails::One)
        return power;
    return power + boost::math::cdf(Normal(), -effect - z);
}

// The number at or above v and at least the smallest, unless v is past the cap or not a
// number at all.
inline SampleSize wholeSubjects(double v)
{
    const double n = std::ceil(v);
    if (!(n <= static_cast<double>(largestSampleSize)))
        return tooLarge;
    return {.outcome = SampleSize::Outcome::Finite,
            .n = std::max(static_cast<std::int64_t>(n), smallestSampleSize)};
}

// The fewest subjects for which `reaches` holds, given that it holds for every n past the
// first that does: stepped out from `guess` in doubling steps until the answer is bracketed,
// then halved. A good guess takes a few evaluations, a poor one a few dozen at most.
template<typename Reaches> SampleSize fewestReaching(Reaches reaches, double guess)
{
    const double clamped = std::clamp(guess, static_cast<double>(smallestSampleSize),
                                      static_cast<double>(largestSampleSize));
    std::int64_t n = std::isfinite(clamped) ? std::llround(clamped) : largestSampleSize;
    // reaches(above) holds and reaches(below) does not, or below is one short of the fewest.
    std::int64_t below = smallestSampleSize - 1;
    std::int64_t above = n;
    std::int64_t step = 1;
    if (reaches(n)) {
        while (above > smallestSampleSize) {
            const std::int64_t next = std::max(smallestSampleSize, above - step);
            if (!reaches(next)) {
                below = next;
                break;
            }
            above = next;
            step *= 2;
        }
    } else {
        below = n;
        for (;;) {
            if (below == largestSampleSize)
                return tooLarge;
            const std::int64_t next = std::min(largestSampleSize, below + step);
            if (reaches(next)) {
                above = next;
                break;
            }
            below = next;
            step *= 2;
        }
    }
    while (above - below > 1) {
        const std::int64_t middle = below + (above - below) / 2;
        (reaches(middle) ? above : below) = middle;
    }
    return {.outcome = SampleSize::Outcome::Finite, .n = above};
}

} // namespace model::planning::detail
