#include "model/obtained.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/distributions.h"
#include "model/numbertext.h"
#include "model/planninginternal.h"
#include "model/twoalphas.h"
#include "model/vectorstate.h"

namespace model::planning {

namespace {

using detail::bonettFactor;
using detail::feldtF;
using detail::feldtU;
using detail::isTails;
using detail::isWithin;

using distributions::FisherF;
using distributions::Normal;
using distributions::upperQuantile;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

bool isValid(const ObtainedAlpha &obtained)
{
    return alphaLimits.contains(obtained.alpha) && isWithin(itemLimits, obtained.k)
        && isWithin(subjectLimits, obtained.n);
}

// P(from ≤ U ≤ to), each tail taken from its own side so that a coverage near 1 keeps its
// digits; `to` may be infinite.
double chanceBetween(const FisherF &u, double from, double to)
{
    const double below = boost::math::cdf(u, from);
    const double above = std::isinf(to) ? 0.0 : boost::math::cdf(boost::math::complement(u, to));
    return 1.0 - below - above;
}

// Feldt's limits are the pivot's own quantiles, so the level is its coverage; computed from
// them it would come back a rounding short, and read as a shortfall.
Interval feldtInterval(const ObtainedAlpha &obtained, double typeOneRate, Tails tails)
{
    const FisherF f = feldtF(obtained.n, obtained.k);
    const double complement = 1.0 - obtained.alpha;
    const double tail = tails == Tails::Two ? typeOneRate / 2.0 : typeOneRate;
    const double lower = 1.0 - complement * upperQuantile(f, tail);
    const double upper
        = tails == Tails::Two ? 1.0 - complement * boost::math::quantile(f, tail) : 1.0;
    return {.lower = lower, .upper = upper, .coverage = 1.0 - typeOneRate};
}

// The limits are 1 − (1 − α̂)·e^(−b ± zs), and α lies between them when U lies between e^(b ∓ zs).
Interval bonettInterval(const ObtainedAlpha &obtained, double typeOneRate, Tails tails)
{
    const double n = static_cast<double>(obtained.n);
    const double bias = std::log(n / (n - 1.0));
    const double spread = std::sqrt(bonettFactor(obtained.k) / (n - 2.0));
    const double reach = criticalDeviate(typeOneRate, tails) * spread;
    const double logComplement = std::log1p(-obtained.alpha);
    const double lower = -std::expm1(logComplement - bias + reach);
    const FisherF u = feldtU(obtained.n, obtained.k);
    if (tails == Tails::One)
        return {.lower = lower,
                .upper = 1.0,
                .coverage = chanceBetween(u, std::exp(bias - reach), infinity)};
    return {.lower = lower,
            .upper = -std::expm1(logComplement - bias - reach),
            .coverage = chanceBetween(u, std::exp(bias - reach), std::exp(bias + reach))};
}

// α̂ ± zg(1 − α̂) is 1 − (1 − α̂)(1 ± zg), so α lies within when 1/(1 + zg) ≤ U ≤ 1/(1 − zg);
// once zg reaches 1 no U is too large.
Interval normalTheoryInterval(const ObtainedAlpha &obtained, double typeOneRate, Tails tails)
{
    const double reach = criticalDeviate(typeOneRate, tails)
        * std::sqrt(bonettFactor(obtained.k) / static_cast<double>(obtained.n));
    const double margin = reach * (1.0 - obtained.alpha);
    const FisherF u = feldtU(obtained.n, obtained.k);
    const double from = 1.0 / (1.0 + reach);
    if (tails == Tails::One)
        return {.lower = obtained.alpha - margin,
                .upper = 1.0,
                .coverage = chanceBetween(u, from, infinity)};
    return {.lower = obtained.alpha - margin,
            .upper = obtained.alpha + margin,
            .coverage = chanceBetween(u, from, reach < 1.0 ? 1.0 / (1.0 - reach) : infinity)};
}

// Two-tailed twice the smaller tail; one-tailed the tail toward the data, which with no
// direction in the data is the larger, since neither side has any evidence.
double pValue(double lower, double upper, int towardUpper, Tails tails)
{
    if (tails == Tails::Two)
        return std::min(1.0, 2.0 * std::min(lower, upper));
    if (towardUpper == 0)
        return std::max(lower, upper);
    return towardUpper > 0 ? upper : lower;
}

// 1 toward a larger first value, −1 toward a smaller, 0 for equal ones.
int direction(double first, double second)
{
    return (first > second) - (first < second);
}

double normalP(double z, Tails tails)
{
    const double tail = boost::math::cdf(Normal(), -std::abs(z));
    return tails == Tails::Two ? 2.0 * tail : tail;
}

} // namespace

Interval interval(const ObtainedAlpha &obtained, double typeOneRate, Tails tails,
                  IntervalMethod method)
{
    clearUpperVectorState();
    if (!isValid(obtained) || !typeOneRateLimits.contains(typeOneRate) || !isTails(tails))
        return {notANumber, notANumber, notANumber};
    switch (method) {
    case IntervalMethod::Feldt:
        return feldtInterval(obtained, typeOneRate, tails);
    case IntervalMethod::Bonett:
        return bonettInterval(obtained, typeOneRate, tails);
    case IntervalMethod::NormalTheory:
        return normalTheoryInterval(obtained, typeOneRate, tails);
    }
    return {notANumber, notANumber, notANumber};
}

FTest oneAlphaTest(const ObtainedAlpha &obtained, double nullAlpha, Tails tails)
{
    clearUpperVectorState();
    if (!isValid(obtained) || !alphaLimits.contains(nullAlpha) || !isTails(tails))
        return {.f = notANumber, .df1 = 0, .df2 = 0, .p = notANumber};
    const FisherF null = feldtF(obtained.n, obtained.k);
    const double f = (1.0 - nullAlpha) / (1.0 - obtained.alpha);
    const double lower = boost::math::cdf(null, f);
    const double upper = boost::math::cdf(boost::math::complement(null, f));
    return {.f = f,
            .df1 = obtained.n - 1,
            .df2 = (obtained.n - 1) * (obtained.k - 1),
            .p = pValue(lower, upper, direction(obtained.alpha, nullAlpha), tails)};
}

IndependentTest independentTest(const ObtainedAlpha &first, const ObtainedAlpha &second,
                                Tails tails)
{
    clearUpperVectorState();
    if (!isValid(first) || !isValid(second) || !isTails(tails))
        return {notANumber, notANumber, notANumber, notANumber};
    const double w = (1.0 - first.alpha) / (1.0 - second.alpha);
    const auto [lower, upper] = ratioNullTails(first.k, first.n, second.k, second.n, w);
    // A larger first alpha makes W small, so its tail is the lower one.
    const double exactP = pValue(lower, upper, direction(second.alpha, first.alpha), tails);

    const auto bias = [](std::int64_t n) {
        const double subjects = static_cast<double>(n);
        return std::log(subjects / (subjects - 1.0));
    };
    const double variance = bonettFactor(first.k) / (static_cast<double>(first.n) - 2.0)
        + bonettFactor(second.k) / (static_cast<double>(second.n) - 2.0);
    const double z
        = (std::log1p(-first.alpha) - bias(first.n) - std::log1p(-second.alpha) + bias(second.n))
        / std::sqrt(variance);
    return {.w = w, .exactP = exactP, .z = z, .zP = normalP(z, tails)};
}

SameSubjectsTest sameSubjectsTest(const ObtainedAlpha &first, double secondAlpha,
                                  std::int64_t secondItems, double correlation, Tails tails)
{
    clearUpperVectorState();
    if (!isValid(first) || !alphaLimits.contains(secondAlpha) || !isWithin(itemLimits, secondItems)
        || !correlationLimits.contains(correlation) || !isTails(tails))
        return {notANumber, notANumber};
    // Each factor exceeds 2 and 4r² stays under 4, so the variance is always positive.
    const double variance
        = (bonettFactor(first.k) + bonettFactor(secondItems) - 4.0 * correlation * correlation)
        / (static_cast<double>(first.n) - 2.0);
    const double z = (std::log1p(-first.alpha) - std::log1p(-secondAlpha)) / std::sqrt(variance);
    return {.z = z, .p = normalP(z, tails)};
}

std::string pText(double p)
{
    if (!(p >= 0.0 && p <= 1.0))
        return {};
    const std::string text = decimalText(p, 3, 3);
    if (text == "0.000")
        return "p < .001";
    if (text == "1.000")
        return "p > .999";
    return "p = " + text.substr(1);
}

} // namespace model::planning
