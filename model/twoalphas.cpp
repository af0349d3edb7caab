#include "model/twoalphas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include <boost/math/tools/roots.hpp>

#include "model/distributions.h"
#include "model/planninginternal.h"
#include "model/vectorstate.h"

namespace model::planning {

namespace {

using detail::bonettFactor;
using detail::equalAlphas;
using detail::feldtU;
using detail::fewestReaching;
using detail::invalid;
using detail::isMethod;
using detail::isTails;
using detail::isWithin;
using detail::normalPower;
using detail::tooLarge;
using detail::wholeSubjects;

using distributions::FisherF;
using distributions::Normal;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

bool areCounts(std::int64_t k1, std::int64_t n1, std::int64_t k2, std::int64_t n2)
{
    return isWithin(itemLimits, k1) && isWithin(subjectLimits, n1) && isWithin(itemLimits, k2)
        && isWithin(subjectLimits, n2);
}

// All but the power, which only a sample size reads.
bool isValidDesign(const TwoAlphaQuestion &question)
{
    if (!isWithin(itemLimits, question.k1) || !isWithin(itemLimits, question.k2)
        || !alphaLimits.contains(question.alpha1) || !alphaLimits.contains(question.alpha2)
        || !typeOneRateLimits.contains(question.typeOneRate) || !isTails(question.tails))
        return false;
    switch (question.design) {
    case Design::Independent:
        return sizeRatioLimits.contains(question.sizeRatio);
    case Design::SameSubjects:
        return correlationLimits.contains(question.correlation)
            && question.correlation <= largestCorrelation(question.alpha1, question.alpha2);
    }
    return false;
}

// c = (1 − ρ1)/(1 − ρ2): W is c times what it would be with equal alphas.
double complementRatio(const TwoAlphaQuestion &question)
{
    return (1.0 - question.alpha1) / (1.0 - question.alpha2);
}

double independentVariance(const TwoAlphaQuestion &question, std::int64_t n1, std::int64_t n2)
{
    return bonettFactor(question.k1) / (static_cast<double>(n1) - 2.0)
        + bonettFactor(question.k2) / (static_cast<double>(n2) - 2.0);
}

// The delta method's covariance of the two ln(1 − α̂), 2ρ12²/n, does not depend on k.
double sameSubjectsFactor(const TwoAlphaQuestion &question)
{
    return bonettFactor(question.k1) + bonettFactor(question.k2)
        - 4.0 * question.correlation * question.correlation;
}

// The mean and variance of ln X by the delta method, near enough to start a root-finder and
// to space the nodes; for few degrees of freedom the variance comes out small, which only
// spaces the nodes closer.
struct LogMoments
{
    double mean;
    double variance;
};

// ln F is ln(χ²₁/d1) − ln(χ²₂/d2), and ln(χ²/d) has mean near −1/d and variance near 2/d.
LogMoments logMoments(const FisherF &f)
{
    const double d1 = f.degrees_of_freedom1();
    const double d2 = f.degrees_of_freedom2();
    return {.mean = 1.0 / d2 - 1.0 / d1, .variance = 2.0 / d1 + 2.0 / d2};
}

// The trapezoid rule over s = ln Y, for a Y whose log has a smooth unimodal density highest at
// s = 0, as an F's and V's have: stepped out both ways until the density is e⁻³⁷ of its peak,
// past which a tail weighs less than rounding. The rule is exponentially accurate for such an
// integrand once the step is well under the width of both factors; the weights are scaled to
// sum to one, so that a density known up to its constant will do.
struct Nodes
{
    std::vector<double> reciprocals; // 1/Y: X·Y ≤ w where X ≤ w/Y
    std::vector<double> weights;
};

template<typename LogDensity> Nodes trapezoid(LogDensity logDensity, double step)
{
    constexpr double cutoff = 37;
    constexpr int mostPerSide = 100'000;
    Nodes nodes;
    const auto add = [&nodes](double s, double logWeight) {
        nodes.reciprocals.push_back(std::exp(-s));
        nodes.weights.push_back(std::exp(logWeight));
    };
    const double peak = logDensity(0.0);
    add(0.0, 0.0);
    for (const double direction : {-1.0, 1.0}) {
        for (int j = 1; j <= mostPerSide; ++j) {
            const double s = direction * step * j;
            const double relative = logDensity(s) - peak;
            if (!(relative > -cutoff))
                break;
            add(s, relative);
        }
    }
    double sum = 0;
    for (const double weight : nodes.weights)
        sum += weight;
    for (double &weight : nodes.weights)
        weight /= sum;
    return nodes;
}

// Steps of half the narrower factor's spread of ln put the rule's error near e^(−4π²) even
// when the two spread alike. The densities of ln F have poles π off the real axis, whose pull
// with few degrees of freedom leaves 10⁻¹⁰ at steps of a half and rounding at a quarter.
constexpr double widestStep = 0.25;

double stepFor(double narrowerSpread)
{
    return std::min(narrowerSpread / 2.0, widestStep);
}

Nodes fisherNodes(const FisherF &f, double step)
{
    return trapezoid([&f](double s) { return std::log(boost::math::pdf(f, std::exp(s))) + s; },
                     step);
}

// The distribution of X·Y for independent positive X ~ F and Y, summed over Y's nodes: smooth in
// ln Y where Y spreads no wider than X, since then X's distribution function changes slowly
// from node to node.
class Product
{
public:
    Product(FisherF x, Nodes y, LogMoments moments)
        : x_(x)
        , y_(std::move(y))
        , moments_(moments)
    { }

    double cdf(double w) const
    {
        double sum = 0;
        for (std::size_t j = 0; j < y_.weights.size(); ++j) {
            const double at = w * y_.reciprocals[j];
            sum += y_.weights[j] * (std::isinf(at) ? 1.0 : boost::math::cdf(x_, at));
        }
        return sum;
    }

    // 1 − cdf(w) from the upper tails themselves, which keep their digits where cdf rounds to 1.
    double survival(double w) const
    {
        double sum = 0;
        for (std::size_t j = 0; j < y_.weights.size(); ++j) {
            const double at = w * y_.reciprocals[j];
            if (std::isfinite(at))
                sum += y_.weights[j] * boost::math::cdf(boost::math::complement(x_, at));
        }
        return sum;
    }

    double pdf(double w) const
    {
        double sum = 0;
        for (std::size_t j = 0; j < y_.weights.size(); ++j) {
            const double at = w * y_.reciprocals[j];
            if (std::isfinite(at))
                sum += y_.weights[j] * boost::math::pdf(x_, at) * y_.reciprocals[j];
        }
        return sum;
    }

    // Newton's method from the log-normal approximation, which is a small part of a spread
    // off, so that a few steps reach rounding. The derivative never reads zero, which keeps
    // every step toward the root and the root bracketed.
    double quantile(double p) const
    {
        const double spread = std::sqrt(moments_.variance);
        const double start = std::exp(moments_.mean + spread * boost::math::quantile(Normal(), p));
        const double reach = std::exp(12.0 * spread + 5.0);
        const auto shortfall = [this, p](double q) {
            return std::pair(cdf(q) - p, std::max(pdf(q), std::numeric_limits<double>::min()));
        };
        // Stops once a step is about 10⁻⁷ of the spread, the next step's error its square.
        const int digits = std::clamp(24 + static_cast<int>(std::ceil(-std::log2(spread))), 24,
                                      std::numeric_limits<double>::digits);
        std::uintmax_t iterations = 100;
        return boost::math::tools::newton_raphson_iterate(shortfall, start, start / reach,
                                                          start * reach, digits, iterations);
    }

private:
    FisherF x_;
    Nodes y_;
    LogMoments moments_; // of ln(X·Y)
};

// W = U1/U2 with equal alphas, as U1 times 1/U2 ~ F(n2 − 1, (n2 − 1)(k2 − 1)), summed over the
// narrower's nodes.
Product equalAlphaRatio(std::int64_t k1, std::int64_t n1, std::int64_t k2, std::int64_t n2)
{
    const FisherF u1 = feldtU(n1, k1);
    const FisherF u2 = feldtU(n2, k2);
    const FisherF inverse2(u2.degrees_of_freedom2(), u2.degrees_of_freedom1());
    const LogMoments one = logMoments(u1);
    const LogMoments two = logMoments(inverse2);
    const LogMoments both{.mean = one.mean + two.mean, .variance = one.variance + two.variance};
    if (one.variance < two.variance)
        return Product(inverse2, fisherNodes(u1, stepFor(std::sqrt(one.variance))), both);
    return Product(u1, fisherNodes(inverse2, stepFor(std::sqrt(two.variance))), both);
}

// W = (R1/R2)·V with equal alphas, summed over the nodes of V, whose distribution function no
// library has. Its log-density, cosh(s/2)/(sinh²(s/2) + 1 − ρ²)^((m+1)/2) up to a constant, has
// its poles at ±2i·acos ρ rather than ±iπ, nearer the real axis as ρ nears 1, which narrows the
// widest step in proportion; and the F factor may be the narrower, so the step keeps under both.
Product equalAlphaSameSubjects(std::int64_t k1, std::int64_t k2, std::int64_t n, double correlation)
{
    const double m = static_cast<double>(n) - 1.0;
    const FisherF items(m * (static_cast<double>(k1) - 1.0), m * (static_cast<double>(k2) - 1.0));
    const LogMoments f = logMoments(items);
    const double unexplained = 1.0 - correlation * correlation;
    const double vVariance = 4.0 * unexplained / m;
    const double step = std::min(stepFor(std::sqrt(std::min(f.variance, vVariance))),
                                 widestStep * 2.0 * std::acos(correlation) / std::numbers::pi);
    const auto logDensity = [m, unexplained](double s) {
        const double half = s / 2.0;
        const double sinh = std::sinh(half);
        return std::log(std::cosh(half)) - (m + 1.0) / 2.0 * std::log1p(sinh * sinh / unexplained);
    };
    return Product(items, trapezoid(logDensity, step),
                   {.mean = f.mean, .variance = f.variance + vVariance});
}

// The test rejects W beyond the null distribution's quantiles; with the alphas apart W is c
// times the null's variable, which moves each bound by 1/c.
double exactPower(const Product &null, double c, double typeOneRate, Tails tails)
{
    if (tails == Tails::Two) {
        const double lower = null.quantile(typeOneRate / 2.0);
        const double upper = null.quantile(1.0 - typeOneRate / 2.0);
        return 1.0 - null.cdf(upper / c) + null.cdf(lower / c);
    }
    if (c < 1.0)
        return null.cdf(null.quantile(typeOneRate) / c);
    return 1.0 - null.cdf(null.quantile(1.0 - typeOneRate) / c);
}

double independentPower(const TwoAlphaQuestion &question, std::int64_t n1, Method method)
{
    const std::int64_t n2 = groupTwoSize(n1, question.sizeRatio);
    const double c = complementRatio(question);
    if (method == Method::Exact)
        return exactPower(equalAlphaRatio(question.k1, n1, question.k2, n2), c,
                          question.typeOneRate, question.tails);
    return normalPower(std::abs(std::log(c)) / std::sqrt(independentVariance(question, n1, n2)),
                       question.typeOneRate, question.tails);
}

double sameSubjectsPower(const TwoAlphaQuestion &question, std::int64_t n, Method method)
{
    const double c = complementRatio(question);
    if (method == Method::Exact)
        return exactPower(equalAlphaSameSubjects(question.k1, question.k2, n, question.correlation),
                          c, question.typeOneRate, question.tails);
    const double variance = sameSubjectsFactor(question) / (static_cast<double>(n) - 2.0);
    return normalPower(std::abs(std::log(c)) / std::sqrt(variance), question.typeOneRate,
                       question.tails);
}

// The fewest n1 whose approximate variance of ln W is at most `budget`; group 2 grows with
// group 1, so n2 − 2 near R(n1 − 2) starts the search close.
SampleSize withinBudget(const TwoAlphaQuestion &question, double budget)
{
    const double guess = 2.0
        + (bonettFactor(question.k1) + bonettFactor(question.k2) / question.sizeRatio) / budget;
    return fewestReaching(
        [&](std::int64_t n1) {
            return independentVariance(question, n1, groupTwoSize(n1, question.sizeRatio))
                <= budget;
        },
        guess);
}

// Bonett's power Φ(|ln c|/σ − z) reaches the target where σ² ≤ ln²c/(z + z_β)², his formula's
// answer for equal groups.
SampleSize approximateIndependentSize(const TwoAlphaQuestion &question)
{
    const double logRatio = std::log(complementRatio(question));
    const double deviates
        = criticalDeviate(question.typeOneRate, question.tails) + powerDeviate(question.power);
    return withinBudget(question, (logRatio * logRatio) / (deviates * deviates));
}

// Where the exact power at the approximation's answer falls short or passes, the effect it
// stands for on the deviate's scale rescales the variance allowed nearly to the answer.
SampleSize exactIndependentSize(const TwoAlphaQuestion &question)
{
    const double z = criticalDeviate(question.typeOneRate, question.tails);
    const double target = z + powerDeviate(question.power);
    const SampleSize approximate = approximateIndependentSize(question);
    double guess = static_cast<double>(
        approximate.outcome == SampleSize::Outcome::Finite ? approximate.n : largestSampleSize);
    const auto start = static_cast<std::int64_t>(guess);
    const double reached
        = z + boost::math::quantile(Normal(), independentPower(question, start, Method::Exact));
    if (std::isfinite(reached) && reached > 0.0) {
        const double ratio = reached / target;
        const double budget
            = independentVariance(question, start, groupTwoSize(start, question.sizeRatio))
            * (ratio * ratio);
        const SampleSize rescaled = withinBudget(question, budget);
        if (rescaled.outcome == SampleSize::Outcome::Finite)
            guess = static_cast<double>(rescaled.n);
    }
    return fewestReaching(
        [&question](std::int64_t n1) {
            return independentPower(question, n1, Method::Exact) >= question.power;
        },
        guess);
}

SampleSize sameSubjectsSize(const TwoAlphaQuestion &question)
{
    const double logRatio = std::log(complementRatio(question));
    const double deviates
        = criticalDeviate(question.typeOneRate, question.tails) + powerDeviate(question.power);
    return wholeSubjects(
        2.0 + (deviates * deviates) * sameSubjectsFactor(question) / (logRatio * logRatio));
}

} // namespace

double largestCorrelation(double alpha1, double alpha2)
{
    if (!alphaLimits.contains(alpha1) || !alphaLimits.contains(alpha2))
        return notANumber;
    return std::sqrt(alpha1 * alpha2);
}

std::int64_t groupTwoSize(std::int64_t n1, double sizeRatio)
{
    if (!isWithin(subjectLimits, n1) || !sizeRatioLimits.contains(sizeRatio))
        return 0;
    const std::int64_t hundredths = std::llround(sizeRatio * 100.0);
    return std::max((n1 * hundredths + 99) / 100, smallestGroup);
}

SampleSize sampleSize(const TwoAlphaQuestion &question, Method method)
{
    clearUpperVectorState();
    if (!isValidDesign(question) || !powerLimits.contains(question.power) || !isMethod(method))
        return invalid;
    if (complementRatio(question) == 1.0)
        return equalAlphas;
    if (question.design == Design::SameSubjects)
        return sameSubjectsSize(question);
    SampleSize size = method == Method::Exact ? exactIndependentSize(question)
                                              : approximateIndependentSize(question);
    if (size.outcome != SampleSize::Outcome::Finite)
        return size;
    size.n2 = groupTwoSize(size.n, question.sizeRatio);
    return size.n2 > largestSampleSize ? tooLarge : size;
}

double power(const TwoAlphaQuestion &question, std::int64_t n1, Method method)
{
    clearUpperVectorState();
    if (!isValidDesign(question) || !isWithin(subjectLimits, n1) || !isMethod(method))
        return notANumber;
    // Both tails' sums can pass 1 by a rounding error where the power is all but certain.
    const double power = question.design == Design::SameSubjects
        ? sameSubjectsPower(question, n1, method)
        : independentPower(question, n1, method);
    return std::clamp(power, 0.0, 1.0);
}

double ratioNullDistribution(std::int64_t k1, std::int64_t n1, std::int64_t k2, std::int64_t n2,
                             double q)
{
    clearUpperVectorState();
    if (!areCounts(k1, n1, k2, n2) || std::isnan(q))
        return notANumber;
    if (q <= 0.0)
        return 0.0;
    if (std::isinf(q))
        return 1.0;
    return equalAlphaRatio(k1, n1, k2, n2).cdf(q);
}

std::array<double, 2> ratioNullTails(std::int64_t k1, std::int64_t n1, std::int64_t k2,
                                     std::int64_t n2, double q)
{
    clearUpperVectorState();
    if (!areCounts(k1, n1, k2, n2) || std::isnan(q))
        return {notANumber, notANumber};
    if (q <= 0.0)
        return {0.0, 1.0};
    if (std::isinf(q))
        return {1.0, 0.0};
    const Product null = equalAlphaRatio(k1, n1, k2, n2);
    return {null.cdf(q), null.survival(q)};
}

std::array<double, 2> ratioRejectionBounds(std::int64_t k1, std::int64_t n1, std::int64_t k2,
                                           std::int64_t n2, double typeOneRate, Tails tails)
{
    clearUpperVectorState();
    if (!areCounts(k1, n1, k2, n2) || !typeOneRateLimits.contains(typeOneRate) || !isTails(tails))
        return {notANumber, notANumber};
    const double tail = tails == Tails::Two ? typeOneRate / 2.0 : typeOneRate;
    const Product null = equalAlphaRatio(k1, n1, k2, n2);
    return {null.quantile(tail), null.quantile(1.0 - tail)};
}

double feldtFTestSize(std::int64_t k1, std::int64_t n1, std::int64_t k2, std::int64_t n2,
                      double typeOneRate, Tails tails)
{
    clearUpperVectorState();
    if (!areCounts(k1, n1, k2, n2) || !typeOneRateLimits.contains(typeOneRate) || !isTails(tails))
        return notANumber;
    const FisherF feldt(static_cast<double>(n2) - 1.0, static_cast<double>(n1) - 1.0);
    const Product null = equalAlphaRatio(k1, n1, k2, n2);
    const double tail = tails == Tails::Two ? typeOneRate / 2.0 : typeOneRate;
    const double upper = 1.0 - null.cdf(distributions::upperQuantile(feldt, tail));
    if (tails == Tails::One)
        return upper;
    return null.cdf(boost::math::quantile(feldt, tail)) + upper;
}

} // namespace model::planning
