#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/planning.h"

// After the study: intervals for an obtained alpha with each one's exact coverage, the exact
// test of one alpha, and the tests of the difference from a second obtained alpha.
//
// Under Feldt's model, for normal items with equal variances and covariances, U = (1 − α̂)/(1 − α)
// follows F((n − 1)(k − 1), n − 1) whatever α is, so an interval covers α exactly when U falls
// in a range that does not depend on α: each coverage below is a difference of two F
// distribution functions.
//
// Nothing here throws: inputs outside their limits give NaN limits, coverages and p values.
namespace model::planning {

enum class IntervalMethod { Feldt, Bonett, NormalTheory };
inline constexpr std::array allIntervalMethods{IntervalMethod::Feldt, IntervalMethod::Bonett,
                                               IntervalMethod::NormalTheory};

// An obtained alpha with k items and n subjects; alpha and n within alphaLimits and
// subjectLimits, k within itemLimits.
struct ObtainedAlpha
{
    double alpha;
    std::int64_t k;
    std::int64_t n;
    friend bool operator==(const ObtainedAlpha &, const ObtainedAlpha &) = default;
};

struct Interval
{
    double lower;
    double upper; // 1 for a lower limit alone
    double coverage; // exact, under the model, whatever α is
};

// The 100(1 − a) % interval by the method: two-sided with a/2 in each tail, or one-tailed a
// lower limit with the upper end at 1.
// - Feldt's (exact): 1 − (1 − α̂)·F₁₋ₐ/₂ to 1 − (1 − α̂)·Fₐ/₂, F(n − 1, (n − 1)(k − 1)).
// - Bonett's: 1 − exp(ln(1 − α̂) − ln(n/(n − 1)) ± z·√(2k/((k − 1)(n − 2)))).
// - Normal theory, with compound symmetry: α̂ ± z·(1 − α̂)·√(2k/((k − 1)n)); its limits may
//   pass 0 or 1, as the method gives them.
// NaN fields for inputs outside their limits.
Interval interval(const ObtainedAlpha &obtained, double typeOneRate, Tails tails,
                  IntervalMethod method);

// Feldt's exact F test of H0: α = ρ0. F = (1 − ρ0)/(1 − α̂) against F(n − 1, (n − 1)(k − 1)):
// large values mean α̂ lies above ρ0. Two-tailed p is twice the smaller tail (at most 1);
// one-tailed it is the tail toward α̂.
struct FTest
{
    double f;
    std::int64_t df1;
    std::int64_t df2;
    double p;
};
FTest oneAlphaTest(const ObtainedAlpha &obtained, double nullAlpha, Tails tails);

// Two obtained alphas from independent groups, W = (1 − α̂1)/(1 − α̂2).
struct IndependentTest
{
    double w;
    double exactP; // from W's null distribution G (ratioNullDistribution)
    double z; // Bonett's (2003)
    double zP;
};
// Two-tailed, the p values are twice the smaller tail (at most 1); one-tailed, the tail
// toward the data.
IndependentTest independentTest(const ObtainedAlpha &first, const ObtainedAlpha &second,
                                Tails tails);

// Two obtained alphas from the same n subjects: the log-ratio z test,
// z = ln((1 − α̂1)/(1 − α̂2)) / √([2k1/(k1 − 1) + 2k2/(k2 − 1) − 4r²]/(n − 2)), r the sample
// correlation of the two totals, within correlationLimits.
struct SameSubjectsTest
{
    double z;
    double p;
};
SameSubjectsTest sameSubjectsTest(const ObtainedAlpha &first, double secondAlpha,
                                  std::int64_t secondItems, double correlation, Tails tails);

// As APA writes a p value: "p = .013", "p < .001", "p > .999". The empty text for NaN.
std::string pText(double p);

} // namespace model::planning
