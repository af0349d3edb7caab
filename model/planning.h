#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/samplesize.h"

// The questions of study planning beyond the calculator's one: any values rather than the
// slider grid, with exact normal and F quantiles.
//
// Each function takes the inputs within the limits below and answers anything else as
// invalid, in the way its comment says: nothing here throws, and no text reads "nan" or "inf".
namespace model::planning {

enum class Tails { One, Two };
// "two-tailed", "one-tailed": the choice's words in the windows, the reports and plan files.
std::string_view tailsText(Tails tails);

// How a test's sample size and power are found: from Feldt's F distribution of the statistic
// (Feldt, 1965; Feldt, Woodruff & Salih, 1987), exact for normal items with equal variances and
// covariances, or from Bonett's (2002) normal approximation, which the calculator uses.
enum class Method { Exact, Approximation };
inline constexpr std::array allMethods{Method::Exact, Method::Approximation};

// The works a method rests on, in brackets as reports and tables cite them: "(Feldt, 1965;
// Feldt, Woodruff & Salih, 1987)", "(Bonett, 2002, eq. 5)". Empty for a value that is none of
// the named ones.
std::string_view referenceOf(Method method);
// What an interval's sample size keeps to: the width at the planning value by the published
// two-stage method (Bonett & Wright, 2015), the expected width of Feldt's interval, or the
// chance that its width is at most the one asked for.
enum class Criterion { TwoStage, ExpectedWidth, Assurance };
inline constexpr std::array allCriteria{Criterion::TwoStage, Criterion::ExpectedWidth,
                                        Criterion::Assurance};
// As referenceOf(Method): "(Bonett & Wright, 2015; Feldt, 1965)" for the two-stage width, Feldt's
// works for the others.
std::string_view referenceOf(Criterion criterion);
// Bonett's (2003) approximation for two independent groups.
inline constexpr std::string_view twoGroupReference = "(Bonett, 2003)";

// Answers past this many subjects mean nothing for planning and are reported as too large.
inline constexpr std::int64_t largestSampleSize = 10'000'000;
// No answer is smaller: with two subjects the test's statistic has no spread at all.
inline constexpr std::int64_t smallestSampleSize = 3;

// An input's limits, both included. The planning window's boxes keep to them.
struct Limits
{
    double minimum;
    double maximum;
    // False for NaN.
    constexpr bool contains(double value) const { return value >= minimum && value <= maximum; }
};
inline constexpr Limits itemLimits{2, 1000};
inline constexpr Limits alphaLimits{0.001, 0.999};
inline constexpr Limits typeOneRateLimits{0.0001, 0.5};
inline constexpr Limits powerLimits{0.5, 0.9999};
inline constexpr Limits subjectLimits{smallestSampleSize, largestSampleSize};
inline constexpr Limits widthLimits{0.01, 0.9};
inline constexpr Limits dropoutLimits{0, 90}; // percent
inline constexpr Limits assuranceLimits{0.5, 0.99};

// Decimals of a power, as typed and as computed: four tell .9499 from .95.
inline constexpr int powerDecimals = 4;

// The words of an answer to inputs outside their limits.
inline constexpr std::string_view invalidText = "no answer: an input is outside its limits";

struct SampleSize
{
    enum class Outcome { Finite, EqualAlphas, TooLarge, Invalid };
    Outcome outcome;
    std::int64_t n = 0; // only for Finite; in group 1 where there are two groups
    std::int64_t n2 = 0; // group 2's where there are two, else 0; only for Finite
    friend bool operator==(const SampleSize &, const SampleSize &) = default;
};

// H0: alpha = nullAlpha against H1: alpha = alternativeAlpha.
struct TestQuestion
{
    std::int64_t k; // items in the scale
    double nullAlpha;
    double alternativeAlpha;
    double typeOneRate;
    Tails tails = Tails::Two;
    double power;
    friend bool operator==(const TestQuestion &, const TestQuestion &) = default;
};

// The power of the same test with n subjects.
struct PowerQuestion
{
    std::int64_t k;
    double nullAlpha;
    double alternativeAlpha;
    double typeOneRate;
    Tails tails = Tails::Two;
    std::int64_t n;
};

// A two-sided 100(1 - typeOneRate) % confidence interval of the given width.
struct PrecisionQuestion
{
    std::int64_t k;
    double planningAlpha;
    double typeOneRate;
    double width;
    Criterion criterion = Criterion::TwoStage;
    double assurance = 0.8; // read for the Assurance criterion alone
};

// The standard normal deviates behind a Type I error rate and a power, each within its
// limits; NaN for anything else.
double criticalDeviate(double typeOneRate, Tails tails);
double powerDeviate(double power);

// Each question takes k, alphas, rate, power, subjects, width and assurance within their
// limits and named values of Tails, Method and Criterion. A sample size is at least
// smallestSampleSize; a question with an input outside its limits has the Invalid sample size
// and the power NaN.
//
// The exact test's power with ρ₁ above ρ₀ is P(F > F₁₋α / λ), below it P(F < Fα / λ), and both
// tails' sum at α/2 each when two-tailed, where F ~ F(n − 1, (n − 1)(k − 1)) and λ = (1 − ρ₀) /
// (1 − ρ₁); its sample size is the fewest subjects whose power reaches the target. The
// approximation's power counts both tails too, so that equal alphas give the Type I error rate.
// The method is the calculator's unless asked, so that its questions keep their answers.
SampleSize sampleSize(const TestQuestion &question, Method method = Method::Approximation);
double power(const PowerQuestion &question, Method method = Method::Approximation);
SampleSize sampleSize(const PrecisionQuestion &question);

// Feldt's interval with n subjects, 1 − (1 − α̂) F₁₋α/₂ to 1 − (1 − α̂) Fα/₂: its expected
// width (infinite with three subjects) and the chance that its width is at most the question's,
// at the question's planning value whatever its criterion. NaN for a question or n outside
// the limits.
double expectedWidth(const PrecisionQuestion &question, std::int64_t n);
double widthAssurance(const PrecisionQuestion &question, std::int64_t n);

// How many to recruit so that `needed` remain after the expected dropout, in percent, read
// to a thousandth of a percent, in each group where there are two. Takes a finite size within
// subjectLimits or any other outcome, which passes through, and a dropout within its limits;
// Invalid for anything else.
SampleSize toRecruit(SampleSize needed, double dropoutPercent);

// What the calculator shows for these inputs, when they lie on its sliders' grid (its
// Type I error and power tables, two tails, k up to 100, alphas in hundredths); its table
// deviates are rounded, so its answer may differ from sampleSize(). Takes any question:
// off the grid there is no such answer.
std::optional<std::int64_t> calculatorSampleSize(const TestQuestion &question);

// The calculator's question, with the rate and the power as its fields write them (.05, not
// the deviate 1.96). Takes any inputs; a deviate that is not finite gives a question that
// sampleSize() answers as invalid.
TestQuestion calculatorQuestion(const SliderInputs &inputs);

// "139", "12,345", "164 in group 1 and 328 in group 2 (492 subjects)", "more than 10,000,000",
// "no finite sample size: the two alphas are equal", thousands grouped from 10,000 on. A finite
// size outside subjectLimits, like the Invalid outcome, reads invalidText.
std::string sampleSizeText(SampleSize size);

// "164 in group 1 and 12,345 in group 2". Takes any counts.
std::string groupsText(std::int64_t n1, std::int64_t n2);

// ".8511": a power to powerDecimals decimals, rounded down, so that a power short of a target
// never reads as reaching it. Takes a power from 0 to 1; anything else gives the empty text.
std::string powerText(double power);
// ".48": a chance to two decimals, rounded down as a power is. Takes a chance from 0 to 1;
// anything else gives the empty text.
std::string chanceText(double chance);

// The values a table's rows or columns run through: from, from + step, … up to `to`.
struct Range
{
    double from;
    double to;
    double step;
    friend bool operator==(const Range &, const Range &) = default;
};
enum class RangeProblem { None, Empty, Backwards, OutsideLimits, TooManyCells, TooManyDecimals };
// At most this many cells in one table.
inline constexpr std::int64_t largestTable = 10'000;
// A table writes its values to this many decimals, so its ranges' ends and steps have no more:
// values counted in whole ten-thousandths never repeat.
inline constexpr int tableDecimals = 4;
// Past this size no value of a table is within limits, and ten-thousandths of it still count
// exactly in a double.
inline constexpr double largestTableValue = 1e9;
// Takes any ranges and limits; a limit that is not finite makes the table Empty.
RangeProblem checkTable(const Range &rows, double rowMinimum, double rowMaximum,
                        const Range &columns, double columnMinimum, double columnMaximum);
// from, from + step, … up to `to`, each exact to tableDecimals decimals. Takes any range: one
// that checkTable() refuses on its own (empty, backwards, past largestTableValue, with more
// decimals than a table writes, more values than a table may have) gives none, so no value
// ever repeats or passes `to`.
std::vector<double> values(const Range &range);

// One paragraph for a study's methods section: question, inputs, answer, the number to
// recruit and the method's reference. A number and its unit never break apart: "10 %" and
// "5‑item" hold a no-break space and a non-breaking hyphen. Takes what the question's
// sampleSize() or power() takes and a dropout within its limits; anything else gives the
// sentence of invalidText. The method and the criterion are named with their references.
std::string report(const TestQuestion &question, double dropoutPercent,
                   Method method = Method::Approximation);
std::string report(const PowerQuestion &question, double dropoutPercent,
                   Method method = Method::Approximation);
std::string report(const PrecisionQuestion &question, double dropoutPercent);

} // namespace model::planning
