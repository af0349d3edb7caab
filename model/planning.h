#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/samplesize.h"

// The questions of study planning beyond the calculator's one: any values rather than the
// slider grid, with exact normal and F quantiles.
namespace model::planning {

enum class Tails { One, Two };

// Answers past this many subjects mean nothing for planning and are reported as too large.
inline constexpr std::int64_t largestSampleSize = 10'000'000;

struct SampleSize
{
    enum class Outcome { Finite, EqualAlphas, TooLarge };
    Outcome outcome;
    std::int64_t n = 0; // only for Finite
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
};

// Two independent groups whose alphas differ.
struct TwoGroupQuestion
{
    std::int64_t k;
    double alpha1;
    double alpha2;
    double typeOneRate;
    Tails tails = Tails::Two;
    double power;
};

// The standard normal deviates behind a Type I error rate and a power.
double criticalDeviate(double typeOneRate, Tails tails);
double powerDeviate(double power);

SampleSize sampleSize(const TestQuestion &question);
double power(const PowerQuestion &question);
SampleSize sampleSize(const PrecisionQuestion &question);
SampleSize sampleSize(const TwoGroupQuestion &question); // per group

// How many to recruit so that `needed` remain after the expected dropout, in percent
// (read to a thousandth of a percent; 100 % or more is TooLarge).
SampleSize toRecruit(SampleSize needed, double dropoutPercent);

// What the calculator shows for these inputs, when they lie on its sliders' grid (its
// Type I error and power tables, two tails, k up to 100, alphas in hundredths); its table
// deviates are rounded, so its answer may differ from sampleSize().
std::optional<std::int64_t> calculatorSampleSize(const TestQuestion &question);

// The calculator's question, with the rate and the power as its fields write them (.05, not
// the deviate 1.96).
TestQuestion calculatorQuestion(const SliderInputs &inputs);

// "139", "more than 10,000,000", "no finite sample size: the two alphas are equal".
// Finite answers are plain digits, as the calculator shows them; only the cap, a round
// figure in words, has its thousands grouped.
std::string sampleSizeText(SampleSize size);

// The values a table's rows or columns run through: from, from + step, … up to `to`.
struct Range
{
    double from;
    double to;
    double step;
};
enum class RangeProblem { None, Empty, Backwards, OutsideLimits, TooManyCells };
// At most this many cells in one table.
inline constexpr std::int64_t largestTable = 10'000;
RangeProblem checkTable(const Range &rows, double rowMinimum, double rowMaximum,
                        const Range &columns, double columnMinimum, double columnMaximum);
// Each value is from + i * step rounded to four decimals; a range checkTable() refuses on
// its own (empty, backwards, more values than a table may have) gives none.
std::vector<double> values(const Range &range);

// One paragraph for a study's methods section: question, inputs, answer, the number to
// recruit and the method's reference.
std::string report(const TestQuestion &question, double dropoutPercent);
std::string report(const PowerQuestion &question);
std::string report(const PrecisionQuestion &question, double dropoutPercent);
std::string report(const TwoGroupQuestion &question, double dropoutPercent);

} // namespace model::planning
