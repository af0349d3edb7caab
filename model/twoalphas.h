#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/planning.h"

// Two alphas compared: two independent groups, each with its own items and size, or two scales
// answered by the same subjects. Under Feldt's model, for normal items with equal variances and
// covariances, U = (1 − α̂)/(1 − ρ) follows F((n − 1)(k − 1), n − 1) whatever ρ is, so the
// power of both designs' tests is a single integral.
//
// Nothing here throws, and nothing reads "nan" or "inf": inputs outside their limits give NaN
// or the Invalid sample size.
namespace model::planning {

enum class Design { Independent, SameSubjects };

// The works the same subjects' answers rest on: Feldt's model and the distribution of the ratio
// of two correlated sample variances.
inline constexpr std::string_view sameSubjectsReference = "(Feldt, 1965; Finney, 1938)";

// Group 2's size relative to group 1's, in hundredths.
inline constexpr Limits sizeRatioLimits{0.1, 10};
// The correlation of two scales' totals, which the model further bounds by √(ρ₁ρ₂).
inline constexpr Limits correlationLimits{0, 0.999};
// No group is smaller than this.
inline constexpr std::int64_t smallestGroup = 4;

struct TwoAlphaQuestion
{
    Design design = Design::Independent;
    std::int64_t k1; // items in group or scale 1
    std::int64_t k2;
    double alpha1;
    double alpha2;
    double typeOneRate;
    Tails tails = Tails::Two;
    double power;
    double sizeRatio = 1; // Independent: read to hundredths
    double correlation = 0; // SameSubjects: of the two scales' totals
    friend bool operator==(const TwoAlphaQuestion &, const TwoAlphaQuestion &) = default;
};

// The most the totals can correlate under the model, √(ρ₁ρ₂); NaN for alphas outside their
// limits.
double largestCorrelation(double alpha1, double alpha2);

// Group 2's subjects: ⌈R·n1⌉ counted in whole hundredths of R, and at least smallestGroup.
// Takes n1 within subjectLimits and R within sizeRatioLimits; 0 for anything else.
std::int64_t groupTwoSize(std::int64_t n1, double sizeRatio);

// The fewest subjects whose power reaches the question's: for independent groups n1, with
// groupTwoSize(n1, R) in group 2 as n2, by the exact test (Method::Exact) or by Bonett's normal
// approximation, whose near tail alone counts, as in his formula for equal groups; for the same
// subjects n, by the delta method's formula whatever the method. TooLarge where either group
// would pass largestSampleSize, EqualAlphas for equal alphas, Invalid for inputs outside their
// limits, a correlation above largestCorrelation() among them.
SampleSize sampleSize(const TwoAlphaQuestion &question, Method method);

// The power with n1 subjects in group 1 (or n in all, the same subjects): the exact test's for
// Method::Exact, the normal approximation's Φ(|ln c|/σ − z) otherwise, with the far tail's
// Φ(−|ln c|/σ − z) when two-tailed, so that equal alphas give the Type I error rate. For the same
// subjects the exact power is that of the test with the correlation known. The question's power
// is not read. NaN for inputs outside their limits.
double power(const TwoAlphaQuestion &question, std::int64_t n1, Method method);

// Independent groups: the distribution function of W = (1 − α̂1)/(1 − α̂2) when the alphas are
// equal, G(q) = P(U1 ≤ q·U2); 0 for q ≤ 0. NaN for counts outside their limits or q NaN.
double ratioNullDistribution(std::int64_t k1, std::int64_t n1, std::int64_t k2, std::int64_t n2,
                             double q);
// G(q) and 1 − G(q), each summed from its own tail, so that a small upper tail keeps the digits
// that 1 − G would lose. NaN for what G refuses.
std::array<double, 2> ratioNullTails(std::int64_t k1, std::int64_t n1, std::int64_t k2,
                                     std::int64_t n2, double q);
// The exact test's rejection bounds on W, q_lo = G⁻¹(a/2) and q_hi = G⁻¹(1 − a/2) two-tailed;
// one-tailed G⁻¹(a) and G⁻¹(1 − a), the test using the one toward the alternative. NaN for
// inputs outside their limits.
std::array<double, 2> ratioRejectionBounds(std::int64_t k1, std::int64_t n1, std::int64_t k2,
                                           std::int64_t n2, double typeOneRate, Tails tails);

// The exact Type I error rate, under the model, of Feldt's (1969) F test, which compares W with
// F(n2 − 1, n1 − 1) and so ignores the item counts: both tails at a/2 each, or one-tailed the
// upper tail's 1 − G(F₁₋ₐ). NaN for inputs outside their limits.
double feldtFTestSize(std::int64_t k1, std::int64_t n1, std::int64_t k2, std::int64_t n2,
                      double typeOneRate, Tails tails);

// One paragraph for a methods section: the design, the inputs, the answer with the number to
// recruit in each group, the test to run after the study and its references, and for
// independent groups the exact Type I error rate of Feldt's (1969) F test at the answer, which
// it warns against. Takes any question, method and dropout; the sentence of invalidText for
// those sampleSize() refuses or a dropout outside its limits.
std::string report(const TwoAlphaQuestion &question, double dropoutPercent, Method method);

} // namespace model::planning
