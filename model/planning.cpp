/*
 * Works out how many subjects a test or a confidence interval for alpha needs, what power a given
 * number has, and how many to recruit when some drop out. The public functions sampleSize(),
 * power(), expectedWidth() and widthAssurance() check the question first, giving invalid or NaN
 * for a bad one, and the helpers behind them rely on that check. Exact answers start from a closed
 * formula, rescale that guess and end in fewestReaching(), which is given the exact criterion to
 * test. The report() functions put the same answers into sentences, while checkTable() and
 * values() judge and list table ranges in whole units.
 */
#include "model/planning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include <boost/math/tools/roots.hpp>

#include "model/distributions.h"
#include "model/numbertext.h"
#include "model/planninginternal.h"
#include "model/samplesize.h"
#include "model/twoalphas.h"
#include "model/vectorstate.h"

namespace model::planning {

namespace {

using detail::feldtF;
using detail::fewestReaching;
using detail::invalid;
using detail::invalidReport;
using detail::isMethod;
using detail::isTails;
using detail::isWithin;
using detail::noBreakHyphen;
using detail::noBreakSpace;
using detail::normalPower;
using detail::wholeSubjects;

using distributions::FisherF;
using distributions::Normal;
using distributions::Policy;
using distributions::upperQuantile;

// An enumeration can hold a value that none of its names has, after a cast for instance. Such a
// question has to be refused here, because criterionWidth() and feldtSampleSize() treat whatever
// is not ExpectedWidth as Assurance.
bool isCriterion(Criterion criterion)
{
    return criterion == Criterion::TwoStage || criterion == Criterion::ExpectedWidth
        || criterion == Criterion::Assurance;
}

bool isValid(const TestQuestion &question)
{
    return isWithin(itemLimits, question.k) && alphaLimits.contains(question.nullAlpha)
        && alphaLimits.contains(question.alternativeAlpha)
        && typeOneRateLimits.contains(question.typeOneRate) && isTails(question.tails)
        && powerLimits.contains(question.power);
}

bool isValid(const PowerQuestion &question)
{
    return isWithin(itemLimits, question.k) && alphaLimits.contains(question.nullAlpha)
        && alphaLimits.contains(question.alternativeAlpha)
        && typeOneRateLimits.contains(question.typeOneRate) && isTails(question.tails)
        && isWithin(subjectLimits, question.n);
}

// The assurance counts only under its own criterion: a question by expected width or by two stages
// stays valid with an assurance outside the limits, since its answer does not read it.
bool isValid(const PrecisionQuestion &question)
{
    return isWithin(itemLimits, question.k) && alphaLimits.contains(question.planningAlpha)
        && typeOneRateLimits.contains(question.typeOneRate) && widthLimits.contains(question.width)
        && isCriterion(question.criterion)
        && (question.criterion != Criterion::Assurance
            || assuranceLimits.contains(question.assurance));
}

// The log of the ratio of the two alphas' complements, which sets the effect's size.
double logRatio(double alpha1, double alpha2)
{
    // Positive when the second alpha is the larger: .70 against .80 gives ln(.30/.20) = .405.
    // Swapping the alphas only flips the sign, which callers lose by squaring or by taking the
    // absolute value. Equal alphas give 0, so a caller that divides by it must turn them away
    // first.
    return std::log((1.0 - alpha1) / (1.0 - alpha2));
}

// Bonett's formula for one sample (factor 2) and for each of two groups (factor 4), for
// inputs within their limits and unequal alphas, before rounding up.
double bonettSubjects(double factor, std::int64_t k, double alpha1, double alpha2,
                      double typeOneRate, Tails tails, double power)
{
    const double ratio = logRatio(alpha1, alpha2);
    const double items = static_cast<double>(k);
    // For 5 items, .70 against .80, a two-tailed rate of .05 and power .85, the deviates add up to
    // 1.960 + 1.036 = 2.996. With factor 2 that gives 2 × 5/4 × 8.978/.1644 + 2 = 138.5. The far
    // tail of a two-tailed test is not counted here; effectFor() does count it.
    const double z = criticalDeviate(typeOneRate, tails) + powerDeviate(power);
    return factor * items / (items - 1.0) * (z * z) / (ratio * ratio) + 2.0;
}

SampleSize testSampleSize(double factor, std::int64_t k, double alpha1, double alpha2,
                          double typeOneRate, Tails tails, double power)
{
    // Equal alphas would make the formula divide by zero, so they get an outcome of their own,
    // which the reports word differently from a sample that is merely too large.
    if (logRatio(alpha1, alpha2) == 0.0)
        return {.outcome = SampleSize::Outcome::EqualAlphas};
    return wholeSubjects(bonettSubjects(factor, k, alpha1, alpha2, typeOneRate, tails, power));
}

// W = (1 − ρ₀) / (1 − α̂) is F under H0 and λF under H1, so H1 moves each critical value of F
// by 1/λ.
double feldtPower(std::int64_t n, std::int64_t k, double nullAlpha, double alternativeAlpha,
                  double typeOneRate, Tails tails)
{
    const FisherF f = feldtF(n, k);
    // For .70 against .80 this is .30/.20 = 1.5. A larger true alpha pushes W up, so the upper
    // critical value is divided by 1.5 and the upper tail beyond it grows, while the lower tail
    // shrinks.
    const double ratio = (1.0 - nullAlpha) / (1.0 - alternativeAlpha);
    const double tail = tails == Tails::Two ? typeOneRate / 2.0 : typeOneRate;
    double power = 0.0;
    if (tails == Tails::Two || alternativeAlpha >= nullAlpha)
        power += boost::math::cdf(boost::math::complement(f, upperQuantile(f, tail) / ratio));
    if (tails == Tails::Two || alternativeAlpha < nullAlpha)
        power += boost::math::cdf(f, boost::math::quantile(f, tail) / ratio);
    return power;
}

// The effect on the deviate's scale at which the normal approximation has this power, its far
// tail counted when two-tailed: Φ(d − z) + Φ(−d − z) rises from the rate at d = 0 and passes
// the power by d = z + Φ⁻¹(power). NaN for a power the effect cannot give.
double effectFor(double power, double z, Tails tails)
{
    // The computed powers that exactSampleSize() passes in can round to 0 or 1 in a double, where
    // the normal quantile is infinite. The NaN tells that caller to stop rescaling.
    if (!(power > 0.0 && power < 1.0))
        return std::numeric_limits<double>::quiet_NaN();
    const double oneTail = z + boost::math::quantile(Normal(), power);
    if (tails == Tails::One)
        return oneTail;
    const auto shortfall = [power, z](double d) {
        return boost::math::cdf(Normal(), d - z) + boost::math::cdf(Normal(), -d - z) - power;
    };
    if (!(shortfall(0.0) < 0.0))
        return 0.0;
    if (!(oneTail > 0.0))
        return std::numeric_limits<double>::quiet_NaN();
    // A far tail too thin to count in a double leaves the near tail's effect.
    if (!(shortfall(oneTail) > 0.0))
        return oneTail;
    // The checks above have shown that the shortfall is negative at 0 and positive at oneTail,
    // which is the bracket the solver requires. It stops when the ends agree to about 40 bits or
    // after 60 evaluations, and sets iterations to the number it used. Since the result only
    // steers a guess, the midpoint is precise enough.
    std::uintmax_t iterations = 60;
    const auto [low, high] = boost::math::tools::toms748_solve(
        shortfall, 0.0, oneTail, boost::math::tools::eps_tolerance<double>(40), iterations,
        Policy());
    return (low + high) / 2.0;
}

// Where the exact power at Bonett's answer falls short of or passes the target, the same
// effect on the deviate's scale moves the guess nearly to the answer.
SampleSize exactSampleSize(const TestQuestion &question)
{
    if (logRatio(question.nullAlpha, question.alternativeAlpha) == 0.0)
        return {.outcome = SampleSize::Outcome::EqualAlphas};
    // Both the rescaling steps and the final search ask this one function, so the guess and the
    // answer rest on the same exact power.
    const auto powerAt = [&question](std::int64_t n) {
        return feldtPower(n, question.k, question.nullAlpha, question.alternativeAlpha,
                          question.typeOneRate, question.tails);
    };
    // The target is the effect the asked power stands for on the normal scale. Each step below
    // compares it with the effect that the exact power at the current size stands for, so the far
    // tail must be counted alike in both, as effectFor() does.
    const double z = criticalDeviate(question.typeOneRate, question.tails);
    const double target = effectFor(question.power, z, question.tails);
    const double items = static_cast<double>(question.k);
    const double ratio = logRatio(question.nullAlpha, question.alternativeAlpha);
    double guess = 2.0 * items / (items - 1.0) * (target * target) / (ratio * ratio) + 2.0;
    // Twice, since past the cap a first step may still land far off, where each evaluation
    // costs tens of microseconds.
    for (int step = 0; step < 2; ++step) {
        // The guess can be far beyond what an integer holds when the alphas are nearly equal.
        // Clamping it as a double first keeps the conversion below defined and the power evaluated
        // at an allowed size.
        const double start = std::clamp(std::ceil(guess), static_cast<double>(smallestSampleSize),
                                        static_cast<double>(largestSampleSize));
        const double scale
            = target / effectFor(powerAt(static_cast<std::int64_t>(start)), z, question.tails);
        // effectFor() gives 0 where a two-tailed power is no more than the error rate, and NaN
        // where the power has rounded to 0 or 1. Neither can scale a guess, so the latest one
        // stands.
        if (!(std::isfinite(scale) && scale > 0.0))
            break;
        // The effect grows as √(n − 2), so the size less 2 grows with its square. From a start of
        // 50 whose effect is 2.5 where 2.8 is wanted, the scale is 1.12 and the new guess is 48 ×
        // 1.2544 + 2 = 62.2.
        guess = (start - 2.0) * (scale * scale) + 2.0;
    }
    // The guess does not decide whether a size is enough: that is the predicate's part, which
    // compares the exact power with the one asked for.
    return fewestReaching([&](std::int64_t n) { return powerAt(n) >= question.power; }, guess);
}

// F₁₋α/₂ − Fα/₂ with n subjects: Feldt's interval is (1 − α̂) times as wide.
double quantileSpread(std::int64_t n, std::int64_t k, double typeOneRate)
{
    // Both tails are used, each at half the rate, because the interval is two-sided; a precision
    // question therefore has no choice of tails.
    const FisherF f = feldtF(n, k);
    const double tail = typeOneRate / 2.0;
    return upperQuantile(f, tail) - boost::math::quantile(f, tail);
}

// With 1 − α̂ = (1 − ρ)/F, the width is (1 − ρ)D/F, and E[1/F] = (n − 1)/(n − 3).
double expectedWidthAt(const PrecisionQuestion &question, std::int64_t n)
{
    // The factor (n − 1)/(n − 3) divides by zero at 3 subjects and is negative at 2, where the
    // negative width would pass for one that is narrow enough. Infinity makes the search's
    // comparison with the wanted width fail instead.
    if (n <= 3)
        return std::numeric_limits<double>::infinity();
    const double subjects = static_cast<double>(n);
    return (1.0 - question.planningAlpha) * quantileSpread(n, question.k, question.typeOneRate)
        * (subjects - 1.0) / (subjects - 3.0);
}

// The width is at most w where F ≥ (1 − ρ)D/w.
double assuranceAt(const PrecisionQuestion &question, std::int64_t n)
{
    // The width varies from sample to sample only through F, since the spread is fixed once n is.
    // The probability of a narrow enough interval is therefore a single upper tail of F, from this
    // value on.
    const double least = (1.0 - question.planningAlpha)
        * quantileSpread(n, question.k, question.typeOneRate) / question.width;
    return boost::math::cdf(boost::math::complement(feldtF(n, question.k), least));
}

// The width that the interval keeps to at n: expected, or reached with the assurance asked for.
double criterionWidth(const PrecisionQuestion &question, std::int64_t n)
{
    if (question.criterion == Criterion::ExpectedWidth)
        return expectedWidthAt(question, n);
    const double spread
        = (1.0 - question.planningAlpha) * quantileSpread(n, question.k, question.typeOneRate);
    // F is at least its quantile at 1 − assurance with just the probability asked for, and a
    // larger F means a narrower interval. For an assurance of .90 the divisor is the .10 quantile,
    // so nine intervals in ten are no wider than the result.
    return spread / boost::math::quantile(feldtF(n, question.k), 1.0 - question.assurance);
}

// The width shrinks nearly as 1/√(n − 2), so the width at the first-stage size rescales it
// nearly to the answer.
SampleSize feldtSampleSize(const PrecisionQuestion &question, double firstStage)
{
    double guess = firstStage;
    // A first stage at the cap or past it goes to the search as it is, without being converted to
    // an integer or having a width computed at it.
    if (firstStage < static_cast<double>(largestSampleSize)) {
        // Four subjects are the fewest with a finite expected width; from a smaller start the
        // ratio would be infinite and the guess would not improve.
        const double start = std::max(firstStage, 4.0);
        const double ratio
            = criterionWidth(question, static_cast<std::int64_t>(start)) / question.width;
        // If the width at 102 subjects is 1.1 times the wanted one, the guess becomes 100 × 1.21 +
        // 2 = 123. A ratio that is not a positive finite number leaves the first-stage size as the
        // guess.
        if (std::isfinite(ratio) && ratio > 0.0)
            guess = (start - 2.0) * (ratio * ratio) + 2.0;
    }
    // Each criterion is searched by its own inequality rather than through criterionWidth(), which
    // serves only to place the guess: the width must come down to the limit, or the probability
    // must come up to the assurance.
    if (question.criterion == Criterion::ExpectedWidth)
        return fewestReaching(
            [&](std::int64_t n) { return expectedWidthAt(question, n) <= question.width; }, guess);
    return fewestReaching(
        [&](std::int64_t n) { return assuranceAt(question, n) >= question.assurance; }, guess);
}

// The dropout is read in thousandths of a percent, so that the exact cases stay exact.
inline constexpr std::int64_t dropoutScale = 100'000;

// For a dropout within its limits.
std::int64_t lostThousandths(double dropoutPercent)
{
    // 12.5 % becomes 12,500, out of a dropoutScale of 100,000 for everyone. A dropout under half a
    // thousandth of a percent rounds to 0 and counts as none.
    return std::llround(dropoutPercent * 1000.0);
}

// "an 8-item scale", "an 80 % interval": the number read aloud starts with a vowel.
std::string withArticle(const std::string &number)
{
    // Only the whole part decides the article, so the decimals of a number such as 99.5 are left
    // out of the length tested below.
    const std::string_view whole = std::string_view(number).substr(0, number.find('.'));
    const bool eight = whole.starts_with('8');
    // The length tells eleven and eighteen from longer numbers that begin with the same digits:
    // "11" has two characters and takes "an", while "110" has three and takes "a".
    const bool elevenOrEighteen
        = whole.size() % 3 == 2 && (whole.starts_with("11") || whole.starts_with("18"));
    return (eight || elevenOrEighteen ? "an " : "a ") + number;
}

std::string scale(std::int64_t k)
{
    // The hyphen that does not break keeps the number and "item" on one line wherever the report
    // is shown.
    return withArticle(groupedText(k)) + std::string(noBreakHyphen) + "item scale";
}

std::string hypotheses(double nullAlpha, double alternativeAlpha)
{
    return "H0: α = " + proportionText(nullAlpha, 6)
        + " against H1: α = " + proportionText(alternativeAlpha, 6);
}

// ", with a two-tailed Type I error rate of .05 and power of .85"
std::string errorRates(double typeOneRate, Tails tails, double power)
{
    return ", with a " + std::string(tailsText(tails)) + " Type I error rate of "
        + proportionText(typeOneRate, 6) + " and power of " + proportionText(power, 6);
}

// The end of a report's sentence about `size` subjects: "." or "; allowing for 10 % dropout,
// 155 should be recruited.".
std::string recruitClause(SampleSize size, double dropoutPercent)
{
    // The rounded dropout is used both for the test and for the text, so the percentage printed is
    // the one toRecruit() counts with. The size passed in must be a finite one; the number to
    // recruit may still pass the cap, and is then worded as "more than" the largest size.
    const std::int64_t lost = lostThousandths(dropoutPercent);
    if (lost == 0)
        return ".";
    return "; allowing for " + decimalText(static_cast<double>(lost) / 1000.0, 3, 0)
        + std::string(noBreakSpace) + "% dropout, "
        + sampleSizeText(toRecruit(size, dropoutPercent)) + " should be recruited.";
}

// The sentence around a finite or too large answer; equal alphas are worded by the caller.
std::string neededSentence(SampleSize size, const std::string &purpose, double dropoutPercent)
{
    // Whatever is not finite is worded as too large here, so a caller has to deal with an invalid
    // size, as well as equal alphas, before coming here. A second size of 0 marks a question about
    // a single sample.
    if (size.outcome != SampleSize::Outcome::Finite)
        return "More than " + groupedText(largestSampleSize) + " subjects"
            + (size.n2 == 0 ? "" : " in group 1") + " would be needed " + purpose + ".";
    if (size.n2 != 0)
        return "Samples of " + sampleSizeText(size) + " are needed " + purpose
            + recruitClause(size, dropoutPercent);
    return "A sample of " + groupedText(size.n) + " subjects is needed " + purpose
        + recruitClause(size, dropoutPercent);
}

// Hundredths in .01 to .99, as the calculator's sliders give them.
std::optional<int> hundredths(double alpha)
{
    // A product such as .07 × 100 need not be a whole number in binary, so the nearest whole
    // position is accepted within a millionth. An alpha of .705 lies half a step from either
    // neighbour and gives nothing. The comparison is negated so that a NaN gives nothing too.
    const double scaled = alpha * 100.0;
    const double position = std::round(scaled);
    if (!(std::abs(scaled - position) < 1e-6 && position >= 1.0 && position <= 99.0))
        return std::nullopt;
    return static_cast<int>(position);
}

// The value a table row's text writes, for the row of that deviate.
template<std::size_t size>
std::optional<double> tableValue(const std::array<Deviate, size> &table, double deviate)
{
    // Deviates are compared exactly: one taken from the table finds its row, and one that differs
    // in its last digit does not. The value is then read from the row's text, so the rate or power
    // is the one written there and not a number recomputed from a rounded deviate.
    const auto row = std::find_if(table.begin(), table.end(),
                                  [deviate](const Deviate &row) { return row.value == deviate; });
    return row == table.end() ? std::nullopt : readNumber(row->text);
}

// The way back from tableValue(): the row whose text writes this rate or power gives its deviate.
// The small tolerance allows for a value that reached here through arithmetic; a value the table
// does not list has no deviate.
template<std::size_t size>
std::optional<double> tableDeviate(const std::array<Deviate, size> &table, double value)
{
    const auto row = std::find_if(table.begin(), table.end(), [value](const Deviate &deviate) {
        const std::optional<double> written = readNumber(deviate.text);
        return written && std::abs(*written - value) < 1e-9;
    });
    if (row == table.end())
        return std::nullopt;
    return row->value;
}

// A probability to `decimals` decimals, rounded down, without the leading zero.
std::string roundedDownText(double probability, int decimals)
{
    // A NaN fails this test as well, so a power that could not be computed is shown as empty text.
    if (!(probability >= 0.0 && probability <= 1.0))
        return {};
    // Rounding down keeps a probability from being shown as reaching a target it misses: .7999 to
    // two decimals reads .79, not .80. Only a leading "0." loses its zero, so a probability of
    // exactly 1 keeps its digit.
    std::string text = decimalText(detail::roundedDown(probability, decimals), decimals, decimals);
    if (text.starts_with("0."))
        text.erase(0, 1);
    return text;
}

// Values of a range as a double, so that a huge range cannot overflow an integer.
double valueCount(const Range &range)
{
    // The tolerance lets .70 to .80 in steps of .01 reach .80 despite binary fractions.
    return std::floor((range.to - range.from) / range.step + 1e-9) + 1.0;
}

// Covers only ranges whose values cannot be counted: a NaN or infinite number, or a step that does
// not move forward. A range that ends before it starts is not empty in this sense, and
// checkTable() reports it separately.
bool isEmpty(const Range &range)
{
    return !(std::isfinite(range.from) && std::isfinite(range.to) && std::isfinite(range.step)
             && range.step > 0.0);
}

bool isWithin(const Range &range, double minimum, double maximum)
{
    return range.from >= minimum && range.from <= maximum && range.to >= minimum
        && range.to <= maximum;
}

bool isWithinTableValues(const Range &range)
{
    return isWithin(range, -largestTableValue, largestTableValue);
}

// A table's values in whole units: ten-thousandths.
constexpr double unitsPerOne = [] {
    double units = 1;
    for (int i = 0; i < tableDecimals; ++i)
        units *= 10;
    return units;
}();

// The tolerance takes .7 as it is meant despite binary fractions.
bool isWholeUnits(double value)
{
    // The first part of the tolerance absorbs the error of a value like .7, and the second grows
    // with the number, as the gaps between neighbouring doubles do. With ten-thousandths, .7 is
    // 7,000 units and passes, while .00005 is half a unit and does not.
    const double units = value * unitsPerOne;
    return std::abs(units - std::round(units)) <= 1e-6 + std::abs(units) * 1e-15;
}

bool hasTooManyDecimals(const Range &range)
{
    // A step far below one unit, such as 1e-11, lies within the tolerance of 0 units and would
    // pass as whole. It must be refused here, since a step of 0 would divide by zero in count()
    // and keep the loop in values() from ending.
    return !isWholeUnits(range.from) || !isWholeUnits(range.to) || !isWholeUnits(range.step)
        || std::round(range.step * unitsPerOne) < 1.0;
}

// A range in whole units, for one within the table values that has no more decimals than a
// table writes: exact integers, so that no value repeats or passes the end.
struct Units
{
    std::int64_t from;
    std::int64_t to;
    std::int64_t step;

    // Needs a step of at least one unit and an end not before the start. The division drops a last
    // partial step: .70 to .80 in steps of .03 is 1,000/300 + 1 = 4 values, ending at .79.
    std::int64_t count() const { return (to - from) / step + 1; }
};

Units unitsOf(const Range &range)
{
    // A step past the whole range gives `from` alone, however large it is.
    const double step = std::min(range.step, 4.0 * largestTableValue);
    // The ends must already lie within the table values and the step is capped above, so that each
    // product stays small enough to round to an integer. Rounding also removes the binary error
    // the tolerance let through.
    return {.from = std::llround(range.from * unitsPerOne),
            .to = std::llround(range.to * unitsPerOne),
            .step = std::llround(step * unitsPerOne)};
}

} // namespace

// One text for the exact test and for the two criteria searched with the same F distribution, so
// that their reports cite alike.
constexpr std::string_view feldtReferences = "(Feldt, 1965; Feldt, Woodruff & Salih, 1987)";

std::string_view referenceOf(Method method)
{
    switch (method) {
    case Method::Exact:
        return feldtReferences;
    case Method::Approximation:
        return "(Bonett, 2002, eq. 5)";
    }
    return {};
}

std::string_view referenceOf(Criterion criterion)
{
    switch (criterion) {
    case Criterion::TwoStage:
        return "(Bonett & Wright, 2015; Feldt, 1965)";
    case Criterion::ExpectedWidth:
    case Criterion::Assurance:
        return feldtReferences;
    }
    return {};
}

std::string_view tailsText(Tails tails)
{
    return tails == Tails::Two ? "two-tailed" : "one-tailed";
}

// A two-tailed rate of .05 leaves .025 in the upper tail and gives 1.960; one-tailed it gives
// 1.645. Asking for the complement's quantile keeps the digits of a very small tail, which 1 −
// tail would lose.
double criticalDeviate(double typeOneRate, Tails tails)
{
    if (!typeOneRateLimits.contains(typeOneRate) || !isTails(tails))
        return std::numeric_limits<double>::quiet_NaN();
    const double tail = tails == Tails::Two ? typeOneRate / 2.0 : typeOneRate;
    return boost::math::quantile(boost::math::complement(Normal(), tail));
}

// Power .85 gives 1.036 and power .50 gives 0; below one half the deviate is negative and takes
// away from the critical one in bonettSubjects().
double powerDeviate(double power)
{
    if (!powerLimits.contains(power))
        return std::numeric_limits<double>::quiet_NaN();
    return boost::math::quantile(Normal(), power);
}

SampleSize sampleSize(const TestQuestion &question, Method method)
{
    // Done once for the whole question, before any distribution is evaluated; the helpers that the
    // search calls repeatedly do not do it again.
    clearUpperVectorState();
    if (!isValid(question) || !isMethod(method))
        return invalid;
    if (method == Method::Exact)
        return exactSampleSize(question);
    return testSampleSize(2.0, question.k, question.nullAlpha, question.alternativeAlpha,
                          question.typeOneRate, question.tails, question.power);
}

double power(const PowerQuestion &question, Method method)
{
    clearUpperVectorState();
    if (!isValid(question) || !isMethod(method))
        return std::numeric_limits<double>::quiet_NaN();
    if (method == Method::Exact)
        return feldtPower(question.n, question.k, question.nullAlpha, question.alternativeAlpha,
                          question.typeOneRate, question.tails);
    const double items = static_cast<double>(question.k);
    const double subjects = static_cast<double>(question.n);
    // Bonett's formula solved for the effect instead of the size. For 139 subjects, 5 items and
    // .70 against .80 it gives √(137 × 4/10) × .405 = 3.00, which lies 1.04 above the two-tailed
    // critical 1.96: a power of about .85, as the sample size was chosen for. The absolute value
    // makes the order of the alphas irrelevant.
    const double shift = std::sqrt((subjects - 2.0) * (items - 1.0) / (2.0 * items))
        * std::abs(logRatio(question.nullAlpha, question.alternativeAlpha));
    return normalPower(shift, question.typeOneRate, question.tails);
}

// Answers for any valid question, whatever its criterion: n comes from the argument and neither
// the width nor the assurance asked for enters the result. They must still be within their limits
// where isValid() checks them.
double expectedWidth(const PrecisionQuestion &question, std::int64_t n)
{
    clearUpperVectorState();
    if (!isValid(question) || !isWithin(subjectLimits, n))
        return std::numeric_limits<double>::quiet_NaN();
    return expectedWidthAt(question, n);
}

// Reads the question's width as the limit and gives the probability of keeping to it at n. The
// assurance asked for is not used, so the result can be compared with it.
double widthAssurance(const PrecisionQuestion &question, std::int64_t n)
{
    clearUpperVectorState();
    if (!isValid(question) || !isWithin(subjectLimits, n))
        return std::numeric_limits<double>::quiet_NaN();
    return assuranceAt(question, n);
}

SampleSize sampleSize(const PrecisionQuestion &question)
{
    clearUpperVectorState();
    if (!isValid(question))
        return invalid;
    const double items = static_cast<double>(question.k);
    const double spread = 1.0 - question.planningAlpha;
    const double z = criticalDeviate(question.typeOneRate, Tails::Two) / question.width;
    // For 5 items, a planning alpha of .80, a 95 % interval and a width of .10, this is 10 × .04 ×
    // 19.6² + 2 = 155.7, rounded up to 156. The other criteria take it as their first guess; only
    // the two-stage method builds its answer on it directly.
    const double firstStage
        = std::ceil(8.0 * items / (items - 1.0) * (spread * spread) * (z * z) + 2.0);
    if (question.criterion != Criterion::TwoStage)
        return feldtSampleSize(question, firstStage);
    // Past twice the cap the F stage cannot bring the answer back under it.
    if (!(firstStage <= 2.0 * static_cast<double>(largestSampleSize)))
        return {.outcome = SampleSize::Outcome::TooLarge};

    // Feldt's interval at the first-stage size.
    const double between = firstStage - 1.0;
    const double within = between * (items - 1.0);
    const double upperTail = 1.0 - question.typeOneRate / 2.0;
    // The upper limit needs the lower quantile of F, which is one over the upper quantile of the F
    // with its degrees of freedom swapped. That is why the second distribution has them the other
    // way round and divides where the first multiplies.
    const double lower = 1.0 - boost::math::quantile(FisherF(between, within), upperTail) * spread;
    const double upper = 1.0 - spread / boost::math::quantile(FisherF(within, between), upperTail);
    const double ratio = (upper - lower) / question.width;
    // The second stage rescales once and does not search: if the interval at 156 subjects is 1.05
    // times too wide, the size becomes 154 × 1.1025 + 2 = 171.8 before rounding. An interval
    // already narrower than asked for brings the size down.
    return wholeSubjects((firstStage - 2.0) * (ratio * ratio) + 2.0);
}

SampleSize toRecruit(SampleSize needed, double dropoutPercent)
{
    const bool finite = needed.outcome == SampleSize::Outcome::Finite;
    // A second size of 0 means there is no second group and is not held to the limits. A dropout
    // outside its limits makes the result invalid even where the size needed is not finite.
    if ((finite
         && (!isWithin(subjectLimits, needed.n)
             || (needed.n2 != 0 && !isWithin(subjectLimits, needed.n2))))
        || !dropoutLimits.contains(dropoutPercent))
        return invalid;
    if (!finite)
        return needed;
    const std::int64_t kept = dropoutScale - lostThousandths(dropoutPercent);
    // In whole numbers: the quotient is exact, so 100 at 20 % is 125, not 126.
    const auto recruited = [kept](std::int64_t n) {
        // Adding kept − 1 before the division rounds up. For 139 subjects at 10 % dropout,
        // 13,900,000/90,000 = 154.4 becomes 155, whereas 100 at 20 % divides evenly and stays 125.
        return (n * dropoutScale + kept - 1) / kept;
    };
    // Each group is rounded up on its own, so that both are left with enough subjects after the
    // dropout; the cap below then applies to the larger group and not to their sum.
    const SampleSize result{.outcome = SampleSize::Outcome::Finite,
                            .n = recruited(needed.n),
                            .n2 = needed.n2 == 0 ? 0 : recruited(needed.n2)};
    if (std::max(result.n, result.n2) > largestSampleSize)
        return {.outcome = SampleSize::Outcome::TooLarge};
    return result;
}

std::optional<std::int64_t> calculatorSampleSize(const TestQuestion &question)
{
    // Gives a size only for a question the calculator's sliders can pose: 2 to 100 items, two
    // tails, different alphas in whole hundredths, and a rate and a power listed in its tables.
    // Everything else has no calculator answer to compare with.
    if (question.k < 2 || question.k > 100 || question.tails != Tails::Two)
        return std::nullopt;
    const std::optional<int> nullPosition = hundredths(question.nullAlpha);
    const std::optional<int> alternativePosition = hundredths(question.alternativeAlpha);
    const std::optional<double> type1 = tableDeviate(type1ErrorTable, question.typeOneRate);
    const std::optional<double> type2 = tableDeviate(powerTable, question.power);
    if (!nullPosition || !alternativePosition || !type1 || !type2
        || *nullPosition == *alternativePosition)
        return std::nullopt;
    // The alphas are rebuilt from their whole positions, so that .7000000001 is passed on as
    // 70/100, the same double a slider at 70 stands for.
    const double n = model::sampleSize(SliderInputs{.r = *nullPosition / 100.0,
                                                    .k = question.k,
                                                    .o = *alternativePosition / 100.0,
                                                    .Type1 = *type1,
                                                    .Type2 = *type2});
    return static_cast<std::int64_t>(n);
}

TestQuestion calculatorQuestion(const SliderInputs &inputs)
{
    // Deviates outside the tables come from no slider; the distribution still reads them.
    const double rate
        = tableValue(type1ErrorTable, inputs.Type1)
              .value_or(2.0 * boost::math::cdf(boost::math::complement(Normal(), inputs.Type1)));
    const double power
        = tableValue(powerTable, inputs.Type2).value_or(boost::math::cdf(Normal(), inputs.Type2));
    return {.k = inputs.k,
            .nullAlpha = inputs.r,
            .alternativeAlpha = inputs.o,
            .typeOneRate = rate,
            .tails = Tails::Two,
            .power = power};
}

std::string sampleSizeText(SampleSize size)
{
    switch (size.outcome) {
    case SampleSize::Outcome::Finite:
        // A size marked finite but outside the limits gets the invalid text instead of being shown
        // as a number.
        if (!isWithin(subjectLimits, size.n) || (size.n2 != 0 && !isWithin(subjectLimits, size.n2)))
            break;
        if (size.n2 != 0)
            return groupsText(size.n, size.n2) + " (" + groupedText(size.n + size.n2)
                + " subjects)";
        return groupedText(size.n);
    case SampleSize::Outcome::EqualAlphas:
        return "no finite sample size: the two alphas are equal";
    case SampleSize::Outcome::TooLarge:
        return "more than " + groupedText(largestSampleSize);
    case SampleSize::Outcome::Invalid:
        break;
    }
    return std::string(invalidText);
}

std::string groupsText(std::int64_t n1, std::int64_t n2)
{
    return groupedText(n1) + " in group 1 and " + groupedText(n2) + " in group 2";
}

std::string powerText(double power)
{
    return roundedDownText(power, powerDecimals);
}

// Always two decimals and rounded down, so a chance of .999 reads .99 and only a certain one is
// shown as 1.
std::string chanceText(double chance)
{
    return roundedDownText(chance, 2);
}

// The checks build on each other: finite numbers before comparisons, limits before counting, and
// whole decimals before unitsOf(). Their order also settles which problem is named when a range
// has several. After None, values() gives at least one value for each range, as it applies the
// same tests to each.
RangeProblem checkTable(const Range &rows, double rowMinimum, double rowMaximum,
                        const Range &columns, double columnMinimum, double columnMaximum)
{
    if (isEmpty(rows) || isEmpty(columns) || !std::isfinite(rowMinimum)
        || !std::isfinite(rowMaximum) || !std::isfinite(columnMinimum)
        || !std::isfinite(columnMaximum))
        return RangeProblem::Empty;
    if (rows.from > rows.to || columns.from > columns.to)
        return RangeProblem::Backwards;
    if (!isWithin(rows, rowMinimum, rowMaximum) || !isWithin(columns, columnMinimum, columnMaximum)
        || !isWithinTableValues(rows) || !isWithinTableValues(columns))
        return RangeProblem::OutsideLimits;
    // Counted in doubles first, so that an astronomical count is refused before any integer.
    if (valueCount(rows) * valueCount(columns) > static_cast<double>(largestTable))
        return RangeProblem::TooManyCells;
    if (hasTooManyDecimals(rows) || hasTooManyDecimals(columns))
        return RangeProblem::TooManyDecimals;
    // Counted exactly, where the count in doubles may be one short of the last value.
    if (static_cast<double>(unitsOf(rows).count()) * static_cast<double>(unitsOf(columns).count())
        > static_cast<double>(largestTable))
        return RangeProblem::TooManyCells;
    return RangeProblem::None;
}

std::vector<double> values(const Range &range)
{
    // Repeats the tests of checkTable() that concern a single range, so it can be called without
    // it; a range that fails gives no values rather than part of them.
    if (isEmpty(range) || range.from > range.to || !isWithinTableValues(range)
        || valueCount(range) > static_cast<double>(largestTable) || hasTooManyDecimals(range))
        return {};
    const Units units = unitsOf(range);
    if (units.count() > largestTable)
        return {};
    std::vector<double> result;
    result.reserve(static_cast<std::size_t>(units.count()));
    // Counting in whole units and dividing each one separately keeps errors from adding up: 7,100
    // units give the double nearest to .71, which repeated additions of .01 might miss. The last
    // value is the end itself only where the steps reach it exactly.
    for (std::int64_t value = units.from; value <= units.to; value += units.step)
        result.push_back(static_cast<double>(value) / unitsPerOne);
    return result;
}

std::string report(const TestQuestion &question, double dropoutPercent, Method method)
{
    if (!isValid(question) || !isMethod(method) || !dropoutLimits.contains(dropoutPercent))
        return invalidReport();
    // Written once for both outcomes, so that it has to read on after "to test" as well as after
    // "No finite sample size tests".
    const std::string claim = hypotheses(question.nullAlpha, question.alternativeAlpha) + " for "
        + scale(question.k) + errorRates(question.typeOneRate, question.tails, question.power)
        + (method == Method::Exact ? " by the exact F test " : " ")
        + std::string(referenceOf(method));
    const SampleSize size = sampleSize(question, method);
    if (size.outcome == SampleSize::Outcome::EqualAlphas)
        return "No finite sample size tests " + claim + ": the two alphas are equal.";
    return neededSentence(size, "to test " + claim, dropoutPercent);
}

std::string report(const PowerQuestion &question, double dropoutPercent, Method method)
{
    if (!isValid(question) || !isMethod(method) || !dropoutLimits.contains(dropoutPercent))
        return invalidReport();
    const bool exact = method == Method::Exact;
    // The exact test is cited beside its name and the approximation after the power it gives, so
    // just one of the two places is filled.
    return "With " + groupedText(question.n) + " subjects, " + (exact ? "the " : "a ")
        + std::string(tailsText(question.tails))
        + (exact ? " exact F test " + std::string(referenceOf(method)) : std::string(" test"))
        + " of " + hypotheses(question.nullAlpha, question.alternativeAlpha) + " for "
        + scale(question.k) + " at a Type I error rate of "
        + proportionText(question.typeOneRate, 6) + " has a power of "
        + powerText(power(question, method)) + (exact ? "" : " " + std::string(referenceOf(method)))
        + recruitClause({.outcome = SampleSize::Outcome::Finite, .n = question.n}, dropoutPercent);
}

std::string report(const PrecisionQuestion &question, double dropoutPercent)
{
    if (!isValid(question) || !dropoutLimits.contains(dropoutPercent))
        return invalidReport();
    const std::string level = decimalText(100.0 * (1.0 - question.typeOneRate), 6, 0)
        + std::string(noBreakSpace) + "% confidence interval for α";
    const std::string width = proportionText(question.width, 6);
    const std::string planned = " at a planning value of "
        + proportionText(question.planningAlpha, 6) + " for " + scale(question.k) + " ";
    std::string purpose;
    // The two-stage method promises a width around the planning value, while the other two make a
    // claim about Feldt's interval over repeated samples; the wording keeps them apart. A
    // criterion outside these cases would leave the purpose empty, but isValid() has already
    // refused it.
    switch (question.criterion) {
    case Criterion::TwoStage:
        purpose = "for " + withArticle(level) + " of width " + width
            + " around a planning value of " + proportionText(question.planningAlpha, 6) + " for "
            + scale(question.k) + " by the two-stage method "
            + std::string(referenceOf(question.criterion));
        break;
    case Criterion::ExpectedWidth:
        purpose = "for Feldt's " + level + " to have an expected width of at most " + width
            + planned + std::string(referenceOf(question.criterion));
        break;
    case Criterion::Assurance:
        purpose = "for Feldt's " + level + " to have a width of at most " + width
            + " with a probability of at least " + proportionText(question.assurance, 6) + planned
            + std::string(referenceOf(question.criterion));
        break;
    }
    return neededSentence(sampleSize(question), purpose, dropoutPercent);
}

std::string report(const TwoAlphaQuestion &question, double dropoutPercent, Method method)
{
    const bool independent = question.design == Design::Independent;
    // The size is computed before anything is worded, because its outcome is also what tells
    // whether the question is valid.
    const SampleSize size = sampleSize(question, method);
    if (size.outcome == SampleSize::Outcome::Invalid || !isMethod(method)
        || !dropoutLimits.contains(dropoutPercent))
        return invalidReport();
    // Only independent groups are worded as an exact test. For scales answered by the same
    // subjects the text names the normal approximation, whichever method was passed.
    const bool exact = independent && method == Method::Exact;
    const std::string alphas = independent
        ? "H1: α = " + proportionText(question.alpha1, 6) + " in group 1, with "
            + scale(question.k1) + ", and " + proportionText(question.alpha2, 6)
            + " in group 2, with " + scale(question.k2)
            + (question.sizeRatio == 1 ? std::string()
                                       : ", group 2 being " + decimalText(question.sizeRatio, 2, 0)
                       + " times the size of group 1")
        : "H1: α = " + proportionText(question.alpha1, 6) + " for " + scale(question.k1) + " and "
            + proportionText(question.alpha2, 6) + " for " + scale(question.k2)
            + ", their totals correlating " + proportionText(question.correlation, 6);
    const std::string claim
        = (independent ? "that α differs between two independent groups ("
                       : "that the alphas of two scales answered by the same subjects "
                         "differ (")
        + alphas + ")" + errorRates(question.typeOneRate, question.tails, question.power)
        + (exact ? ", by the exact test of the ratio of the alphas' complements "
                   + std::string(referenceOf(Method::Exact))
               : independent ? ", by Bonett's z test " + std::string(twoGroupReference)
                             : std::string(", by the delta method's normal approximation"));
    if (size.outcome == SampleSize::Outcome::EqualAlphas)
        return "No finite sample size tests " + claim + ": the two alphas are equal.";
    std::string text = neededSentence(size, "to test " + claim, dropoutPercent);
    if (independent) {
        text += std::string(" After the study, run ") + (exact ? "that exact test" : "that z test")
            + " on (1 − α̂1)/(1 − α̂2), not Feldt's (1969) F test, which ignores the numbers of "
              "items";
        if (size.outcome == SampleSize::Outcome::Finite) {
            const double falseRate = feldtFTestSize(question.k1, size.n, question.k2, size.n2,
                                                    question.typeOneRate, question.tails);
            // Without a finite rate the clause is left out and the sentence still closes properly,
            // since the full stop is added after it in both cases.
            if (std::isfinite(falseRate))
                text += ": under the model it rejects equal alphas with a probability of "
                    + proportionText(falseRate, 3) + ", not "
                    + proportionText(question.typeOneRate, 6);
        }
        return text + ".";
    }
    if (size.outcome == SampleSize::Outcome::Finite) {
        // The size was worded above as the approximation's answer; this gives the power of a
        // different test at that same size, and the sentence is dropped where that power cannot be
        // computed.
        const double known = power(question, size.n, Method::Exact);
        if (std::isfinite(known))
            text += " With the correlation known, an exact test would have a power of "
                + powerText(known) + " at that size " + std::string(sameSubjectsReference) + ".";
    }
    return text
        + " After the study, run the z test of ln((1 − α̂1)/(1 − α̂2)) with the variance [2k1/(k1 − "
          "1) "
          "+ 2k2/(k2 − 1) − 4r²]/(n − 2), where r is the sample correlation of the totals, not "
          "Feldt's (1980) t test, which rejects equal alphas too often under the model.";
}

} // namespace model::planning
