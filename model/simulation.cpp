/*
 * Checks a planned study of coefficient alpha by drawing random item scores and counting how often
 * its test rejects, or how often its interval covers the true alpha and is narrow enough. checkOf
 * turns a plan into a question, prepare refuses it with a reason or fixes the latent correlations
 * and rejection bounds once, and simulate runs a range of replications against that setup. Each
 * replication reseeds the generator from the seed and its own number, so blocks can run in any
 * order and their counts be added. The counts then go to resultText and reportSentence, while
 * sampleAlpha and sampleEstimates redraw one replication.
 */
#include "model/simulation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/owens_t.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <boost/random/mersenne_twister.hpp>
#include <boost/random/normal_distribution.hpp>

#include "model/distributions.h"
#include "model/numbertext.h"
#include "model/vectorstate.h"

namespace model::simulation {

namespace {

using distributions::FisherF;
using distributions::Normal;
using distributions::Policy;

using planning::Design;
using planning::Tails;
using StudentsT = boost::math::students_t_distribution<double, Policy>;

// Marks a sample alpha that is undefined or was left unfinished. It compares false with
// everything, so callers must ask std::isnan before they count it.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// The quantiles of F(numerator, denominator) that cut off `tail` below and `tail` above.
struct FQuantiles
{
    double lower;
    double upper;
};

// The upper quantile is asked for by its own small tail, not as the quantile at 1 - tail, where a
// tiny tail would lose digits in the subtraction.
FQuantiles fQuantiles(double numerator, double denominator, double tail)
{
    const FisherF f(numerator, denominator);
    return {.lower = boost::math::quantile(f, tail),
            .upper = distributions::upperQuantile(f, tail)};
}

// The latent cuts between the five categories.
std::array<double, 4> thresholds(Items items)
{
    const std::array<double, 5> shares = categoryShares(items);
    std::array<double, 4> cuts{};
    double below = 0;
    for (std::size_t category = 0; category < cuts.size(); ++category) {
        below += shares[category];
        cuts[category] = boost::math::quantile(Normal(), below);
    }
    return cuts;
}

double normalCdf(double x)
{
    return boost::math::cdf(Normal(), x);
}

// P(X <= h, Y <= k) for standard normals of correlation r, by Owen's T, for cuts that are
// never zero (no category share makes one) and r below one.
double bivariateNormalCdf(double h, double k, double r)
{
    // (1 - r)(1 + r) keeps its digits for r near one, where 1 - r * r would cancel. At r = 1 the
    // root is zero and the divisions below fail, which is why scoreCovariance handles that case
    // itself.
    const double root = std::sqrt((1.0 - r) * (1.0 + r));
    // Owen's formula takes off another half when the cuts have opposite signs. For the cuts of .40
    // and .70 at r = 0, the two T terms sum to -.23, so the result is .55 + .23 - .5 = .28, which
    // is .40 times .70.
    const double beyond = h * k < 0.0 ? 0.5 : 0.0;
    return 0.5 * (normalCdf(h) + normalCdf(k))
        - boost::math::owens_t(h, (k - r * h) / (h * root), Policy())
        - boost::math::owens_t(k, (h - r * k) / (k * root), Policy()) - beyond;
}

// The covariance of two items' scores whose latent correlation is r, from Hoeffding's formula:
// a score is one plus the cuts its latent value passes. At r = 1 the items are one, and this is
// their variance.
double scoreCovariance(const std::array<double, 4> &cuts, double r)
{
    double covariance = 0;
    for (const double h : cuts) {
        for (const double k : cuts) {
            // With r = 1 both items share one latent value, which lies below both cuts exactly
            // when it lies below the smaller.
            const double joint = r >= 1.0 ? normalCdf(std::min(h, k)) : bivariateNormalCdf(h, k, r);
            covariance += joint - normalCdf(h) * normalCdf(k);
        }
    }
    return covariance;
}

// The items' correlation that gives k items of equal correlation the given alpha.
double itemCorrelation(double alpha, double k)
{
    return alpha / (k - (k - 1.0) * alpha);
}

// The latent correlation up to `most` whose five-point scores have the given covariance;
// nothing when none has.
std::optional<double> latentForCovariance(const std::array<double, 4> &cuts, double target,
                                          double most)
{
    const auto gap = [&cuts, target](double r) {
        return scoreCovariance(cuts, r) - target;
    };
    const double atZero = gap(0.0);
    const double atMost = gap(most);
    // The solver needs a sign change between the ends. Written as a negation, the test also
    // refuses NaN. It refuses a target of zero and one met exactly at `most` as well, so a caller
    // for whom these are valid must deal with them first, as latentTrueCorrelation does.
    if (!(atZero < 0.0 && atMost > 0.0))
        return std::nullopt;
    // The solver reads this as its limit and writes back the number of steps it used, so it cannot
    // be a constant.
    boost::uintmax_t iterations = 200;
    const std::pair<double, double> bracket = boost::math::tools::toms748_solve(
        gap, 0.0, most, atZero, atMost, boost::math::tools::eps_tolerance<double>(), iterations,
        Policy());
    return 0.5 * (bracket.first + bracket.second);
}

// The latent correlation whose five-point scores have the given alpha; nothing when none has.
std::optional<double> latentCorrelation(const std::array<double, 4> &cuts, double alpha, double k)
{
    const double variance = scoreCovariance(cuts, 1.0);
    const std::optional<double> r
        = latentForCovariance(cuts, itemCorrelation(alpha, k) * variance, 1.0);
    // Keeps the result strictly between the ends, even if the root rounds onto one.
    // latentTrueCorrelation later divides by a root of this value, so zero must not pass.
    if (!r || !(*r > 0.0 && *r < 1.0))
        return std::nullopt;
    return r;
}

// The correlation of the latent true scores behind two scales of five-point items, with latent
// correlations r1 and r2 within each, that gives their totals the correlation asked for;
// nothing when none up to one does. Items of different scales correlate as their true scores
// do times the square roots of r1 and r2.
std::optional<double> latentTrueCorrelation(const std::array<double, 4> &cuts, double r1, double k1,
                                            double r2, double k2, double correlation)
{
    // Answered at once, since latentForCovariance finds no sign change for a target of zero.
    if (correlation == 0.0)
        return 0.0;
    const double variance = scoreCovariance(cuts, 1.0);
    // A total's variance is k item variances plus k(k - 1) covariances between different items of
    // the scale.
    const double total1 = k1 * variance + k1 * (k1 - 1.0) * scoreCovariance(cuts, r1);
    const double total2 = k2 * variance + k2 * (k2 - 1.0) * scoreCovariance(cuts, r2);
    // The totals' covariance is the sum of k1·k2 equal covariances between items of different
    // scales, so dividing by k1·k2 gives what one such pair must have.
    const double target = correlation * std::sqrt(total1 * total2) / (k1 * k2);
    // The latent correlation across the scales when the true scores are the same. With r1 = .5 and
    // r2 = .32 it is .4, and a solved cross correlation of .2 would then mean true scores
    // correlated .5.
    const double most = std::sqrt(r1 * r2);
    // Equal latent correlations reach the largest correlation exactly at true scores that are
    // one.
    if (scoreCovariance(cuts, most) == target)
        return 1.0;
    const std::optional<double> cross = latentForCovariance(cuts, target, most);
    if (!cross)
        return std::nullopt;
    // Undoes the factor √(r1·r2). The minimum stops rounding from carrying the quotient past one,
    // which would make the root in Sampler::drawPair NaN.
    return std::min(1.0, *cross / most);
}

// SplitMix64's mixing: nearby seeds and replications give unrelated generator seeds.
std::uint64_t mixed(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBU;
    return z ^ (z >> 31);
}

// The replication's value in a SplitMix64 sequence started from the seed.
std::uint64_t replicationSeed(std::uint64_t seed, std::int64_t replication)
{
    constexpr std::uint64_t golden = 0x9E3779B97F4A7C15U;
    return mixed(mixed(seed + golden) + golden * (static_cast<std::uint64_t>(replication) + 1U));
}

using Engine = boost::random::mt19937_64;

// The slots a sample's sums take: each item's and the total's, or for the same subjects both
// scales' items and both totals.
std::size_t slotsOf(const SimulationQuestion &question)
{
    const auto k = static_cast<std::size_t>(question.k);
    if (!question.second)
        return k + 1;
    const auto k2 = static_cast<std::size_t>(question.second->k);
    if (question.second->design == Design::SameSubjects)
        return k + k2 + 2;
    return std::max(k, k2) + 1;
}

// A replication's generator and the sums of one sample, reused so that no replication
// allocates.
class Sampler
{
public:
    // Keeps references to the question and the cuts and a pointer to the cancel, so all of them
    // must outlive the sampler. A cancel that holds no function is stored as null, which leaves a
    // single pointer test per subject.
    Sampler(const SimulationQuestion &question, const std::array<double, 4> &cuts,
            const Cancelled *cancelled = nullptr)
        : m_question(question)
        , m_cuts(cuts)
        , m_cancelled(cancelled && *cancelled ? cancelled : nullptr)
        , m_means(slotsOf(question))
        , m_squares(slotsOf(question))
    { }

    // Must come before a replication's first draw. The reset drops any value the normal
    // distribution may have kept from the last replication, so the draws depend on the seed and
    // the replication's number alone and not on what ran before.
    void start(std::int64_t replication)
    {
        m_engine.seed(replicationSeed(m_question.seed, replication));
        m_normal.reset();
    }

    // The sample alpha of n subjects' scores on k items, each item the common part plus a part
    // of its own; NaN where the totals do not vary. Item and total variances in one pass, by
    // Welford's updates, which keep their accuracy where the sums of squares would not.
    double alpha(std::int64_t n, std::int64_t k, double correlation)
    {
        const auto items = static_cast<std::size_t>(k);
        return m_question.items == Items::Normal ? draw<false>(n, items, correlation)
                                                 : draw<true>(n, items, correlation);
    }

    // The same subjects' two scales, the first of k1 items, the second of the rest: each item
    // its scale's true score's part plus a part of its own, the true scores correlated.
    SampleEstimates pair(double correlation1, double correlation2, double trueCorrelation)
    {
        const auto items1 = static_cast<std::size_t>(m_question.k);
        return m_question.items == Items::Normal
            ? drawPair<false>(items1, correlation1, correlation2, trueCorrelation)
            : drawPair<true>(items1, correlation1, correlation2, trueCorrelation);
    }

    // The cancel answered true: the last sample was left unfinished, its alpha meaningless.
    bool stopped() const { return m_stopped; }

private:
    // A latent value has variance one: the shared part brings `correlation` and the item's own
    // part the rest. A correlation of .444 gives factors .667 and .745. The correlation must lie
    // from zero to one, or a root is NaN.
    template<bool fivePoint> double draw(std::int64_t n, std::size_t items, double correlation)
    {
        const double common = std::sqrt(correlation);
        const double own = std::sqrt(1.0 - correlation);
        // The slots still hold the last sample's sums. They are all cleared, whichever of them
        // this sample uses.
        std::fill(m_means.begin(), m_means.end(), 0.0);
        std::fill(m_squares.begin(), m_squares.end(), 0.0);
        for (std::int64_t subject = 1; subject <= n; ++subject) {
            // Asked before the subject's draws. The NaN returned looks like that of a sample
            // without variance, so callers must ask stopped() to tell the two apart.
            if (m_cancelled && lookedAndCancelled(items))
                return notANumber;
            // Welford's updates divide by the number of subjects so far. That number is the same
            // for all of a subject's slots, so the division is done once.
            const double weight = 1.0 / static_cast<double>(subject);
            // The order of draws, first the shared part and then the items from left to right, is
            // part of what a seed means. Another order gives other samples.
            const double shared = common * m_normal(m_engine);
            double total = 0;
            for (std::size_t item = 0; item < items; ++item) {
                const double latent = shared + own * m_normal(m_engine);
                const double score = fivePoint ? category(latent) : latent;
                total += score;
                add(item, score, weight);
            }
            add(items, total, weight);
        }
        return alphaOf(0, items, items);
    }

    // Both scales are summed in one pass: the first scale's items, then the second's, then the two
    // totals in the last two slots. With 5 and 10 items these are slots 0 to 4, 5 to 14, 15 and
    // 16. The second scale's number of items is not passed but follows from the size of the
    // vectors, which slotsOf set.
    template<bool fivePoint>
    SampleEstimates drawPair(std::size_t items1, double correlation1, double correlation2,
                             double trueCorrelation)
    {
        const double common1 = std::sqrt(correlation1);
        const double own1 = std::sqrt(1.0 - correlation1);
        const double common2 = std::sqrt(correlation2);
        const double own2 = std::sqrt(1.0 - correlation2);
        // The weight of the second true score's own part. With a correlation of .6 it is .8, and
        // .36 + .64 keeps the variance at one.
        const double apart = std::sqrt((1.0 - trueCorrelation) * (1.0 + trueCorrelation));
        const std::size_t total1 = m_means.size() - 2;
        const std::size_t total2 = total1 + 1;
        std::fill(m_means.begin(), m_means.end(), 0.0);
        std::fill(m_squares.begin(), m_squares.end(), 0.0);
        double coMoment = 0;
        for (std::int64_t subject = 1; subject <= m_question.n; ++subject) {
            if (m_cancelled && lookedAndCancelled(total1))
                return {notANumber, notANumber, notANumber};
            const double weight = 1.0 / static_cast<double>(subject);
            const double trueScore1 = m_normal(m_engine);
            const double trueScore2 = trueCorrelation * trueScore1 + apart * m_normal(m_engine);
            // Draws one subject's items in the slots from `from` up to but not including `to` and
            // returns their sum. It advances the generator, so the first scale must be drawn
            // before the second for a seed to give the same sample.
            const auto scale = [&](std::size_t from, std::size_t to, double shared, double own) {
                double sum = 0;
                for (std::size_t item = from; item < to; ++item) {
                    const double latent = shared + own * m_normal(m_engine);
                    const double score = fivePoint ? category(latent) : latent;
                    sum += score;
                    add(item, score, weight);
                }
                return sum;
            };
            const double sum1 = scale(0, items1, common1 * trueScore1, own1);
            const double sum2 = scale(items1, total1, common2 * trueScore2, own2);
            // Must be read before add moves the mean: the co-moment's update takes the first
            // total's distance from its old mean times the second's from its new one. For the
            // totals (1, 2) and (3, 6) it adds 1 × 0 and then 2 × 2, giving 4, the same as the
            // products about the final means 2 and 4.
            const double before = sum1 - m_means[total1];
            add(total1, sum1, weight);
            add(total2, sum2, weight);
            coMoment += before * (sum2 - m_means[total2]);
        }
        // The number of subjects cancels between the co-moment and the root of the squares, so
        // neither is divided by it. A total that does not vary leaves the correlation undefined.
        const double squares = m_squares[total1] * m_squares[total2];
        return {.alpha1 = alphaOf(0, items1, total1),
                .alpha2 = alphaOf(items1, total1 - items1, total2),
                .correlation = squares > 0.0 ? coMoment / std::sqrt(squares) : notANumber};
    }

    // Alpha from the sums of `items` items from `first` on and of their total.
    double alphaOf(std::size_t first, std::size_t items, std::size_t total) const
    {
        const double totalSquares = m_squares[total];
        if (!(totalSquares > 0.0))
            return notANumber;
        double itemSquares = 0;
        for (std::size_t item = first; item < first + items; ++item)
            itemSquares += m_squares[item];
        const double k = static_cast<double>(items);
        return k / (k - 1.0) * (1.0 - itemSquares / totalSquares);
    }

    // Counts down the scores since the last look, so that the cancel is asked only every
    // scoresBetweenLooks scores, across samples and replications.
    bool lookedAndCancelled(std::size_t scores)
    {
        m_untilLook -= static_cast<std::int64_t>(scores);
        if (m_untilLook > 0)
            return false;
        m_untilLook = scoresBetweenLooks;
        m_stopped = (*m_cancelled)();
        return m_stopped;
    }

    // Counted in integers and converted once, without a branch on the latent value.
    double category(double latent) const
    {
        const int passed = int{latent > m_cuts[0]} + int{latent > m_cuts[1]}
            + int{latent > m_cuts[2]} + int{latent > m_cuts[3]};
        return static_cast<double>(1 + passed);
    }

    // Call it once per slot and subject with weight 1/subject, in the order of subjects. The
    // square needs the distance from the mean before and after its move: the values 2 and 4 add 2
    // × 0 and then 2 × 1, the 2 that squares about the mean 3 also give.
    void add(std::size_t at, double value, double weight)
    {
        const double before = value - m_means[at];
        m_means[at] += before * weight;
        m_squares[at] += before * (value - m_means[at]);
    }

    const SimulationQuestion &m_question;
    const std::array<double, 4> &m_cuts;
    const Cancelled *m_cancelled; // none, or one that can answer
    std::int64_t m_untilLook = 0; // a look at the first subject, then every scoresBetweenLooks
    // Set by the latest look. Once it is true the sums are incomplete, and simulate gives up the
    // whole run.
    bool m_stopped = false;
    Engine m_engine;
    boost::random::normal_distribution<double> m_normal;
    // Running means and sums of squared deviations, indexed alike: items first, then the total or
    // both totals.
    std::vector<double> m_means;
    std::vector<double> m_squares;
};

std::string outsideReason(std::string_view what, const std::string &from, const std::string &to)
{
    return "No simulation: " + std::string(what) + " must be from " + from + " to " + to + ".";
}

// Why the question cannot run, or the empty text.
std::string problem(const SimulationQuestion &question)
{
    using namespace planning;
    const auto within = [](const Limits &limits, std::int64_t value) {
        return limits.contains(static_cast<double>(value));
    };
    const auto whole = [](double value) {
        return groupedText(static_cast<std::int64_t>(value));
    };
    const auto share = [](const Limits &limits, std::string_view what) {
        return outsideReason(what, proportionText(limits.minimum, 6),
                             proportionText(limits.maximum, 6));
    };
    const std::optional<SecondAlpha> &second = question.second;
    // A second alpha makes the question a test even when a width is set, so the width is then not
    // checked. resultText looks for the second alpha first for the same reason.
    const bool test = !question.width || second;
    if (!within(replicationLimits, question.replications))
        return outsideReason("the number of replications", whole(replicationLimits.minimum),
                             whole(replicationLimits.maximum));
    if (!within(itemLimits, question.k) || (second && !within(itemLimits, second->k)))
        return outsideReason("the number of items", whole(itemLimits.minimum),
                             whole(itemLimits.maximum));
    if (second && second->design != Design::Independent && second->design != Design::SameSubjects)
        return "No simulation: the design is of no known kind.";
    // The size of each group has its own minimum, so groups are tested before the general rule for
    // subjects. The second size and the method are tested for groups alone.
    const bool groups = second && second->design == Design::Independent;
    if (groups
        && !(question.n >= smallestGroup && second->n >= smallestGroup
             && within(subjectLimits, question.n) && within(subjectLimits, second->n)))
        return outsideReason("the number of subjects in each group", whole(smallestGroup),
                             whole(subjectLimits.maximum));
    if (!within(subjectLimits, question.n))
        return outsideReason("the number of subjects", whole(subjectLimits.minimum),
                             whole(subjectLimits.maximum));
    if (!alphaLimits.contains(question.alternativeAlpha)
        || (test && !second && !alphaLimits.contains(question.nullAlpha))
        || (second && !alphaLimits.contains(second->alpha)))
        return share(alphaLimits, "each alpha");
    if (!typeOneRateLimits.contains(question.typeOneRate))
        return share(typeOneRateLimits, "the Type I error rate");
    if (test && question.tails != Tails::One && question.tails != Tails::Two)
        return "No simulation: the test has one tail or two.";
    if (!test && !widthLimits.contains(*question.width))
        return share(widthLimits, "the width");
    if (std::find(allItems.begin(), allItems.end(), question.items) == allItems.end())
        return "No simulation: the items are of no known kind.";
    if (groups && second->method != Method::Exact && second->method != Method::Approximation)
        return "No simulation: the test is of no known kind.";
    if (second && !groups) {
        if (!correlationLimits.contains(second->correlation))
            return share(correlationLimits, "the correlation of the totals");
        // The limit is rounded down to thousandths for the message: one of .84853 reads .848,
        // since .849 would name a correlation that is itself refused.
        const double most = largestCorrelation(question.alternativeAlpha, second->alpha);
        if (second->correlation > most)
            return "No simulation: the totals of scales with alphas "
                + proportionText(question.alternativeAlpha, 6) + " and "
                + proportionText(second->alpha, 6) + " correlate at most "
                + proportionText(std::floor(most * 1000.0) / 1000.0, 3) + ".";
    }
    return {};
}

// A proportion to a fixed number of decimals, no digit before the point below one: ".950".
std::string fixedProportion(double value, int decimals)
{
    std::string text = decimalText(value, decimals, decimals);
    if (text.starts_with("0."))
        text.erase(0, 1);
    return text;
}

// A share and its standard error to the standard error's first significant digit, and to
// thousandths at least: ".853 (SE .004)".
std::string shareText(std::int64_t count, std::int64_t replications)
{
    const double share = static_cast<double>(count) / static_cast<double>(replications);
    const double error = standardError(count, replications);
    const int decimals
        = error > 0.0 ? std::clamp(static_cast<int>(-std::floor(std::log10(error))), 3, 6) : 3;
    return fixedProportion(share, decimals) + " (SE " + fixedProportion(error, decimals) + ")";
}

// A duration of at least a minute: minutes below two hours, hours below two days, then days,
// "1 minute", "3 hours".
std::string durationText(double seconds)
{
    const auto rounded = [](double units, std::string_view unit) {
        const auto count = static_cast<std::int64_t>(std::llround(units));
        return groupedText(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
    };
    constexpr double minute = 60.0;
    constexpr double hour = 60.0 * minute;
    constexpr double day = 24.0 * hour;
    if (seconds < 2.0 * hour)
        return rounded(seconds / minute, "minute");
    if (seconds < 2.0 * day)
        return rounded(seconds / hour, "hour");
    return rounded(seconds / day, "day");
}

// What a replication draws, up to the items' kind: "135 subjects × 5", "164 × 10 and 328 × 10",
// "108 subjects × 10 and 10".
std::string samplesText(const SimulationQuestion &question)
{
    const std::string first = groupedText(question.n) + " subjects × " + groupedText(question.k);
    if (!question.second)
        return first;
    const SecondAlpha &second = *question.second;
    if (second.design == Design::SameSubjects)
        return first + " and " + groupedText(second.k);
    return groupedText(question.n) + " × " + groupedText(question.k) + " and "
        + groupedText(second.n) + " × " + groupedText(second.k);
}

// Words for the middle of a sentence, where itemsText gives the labels. The empty text answers a
// value outside the enumeration, which problem refuses before a run.
std::string_view itemsWords(Items items)
{
    switch (items) {
    case Items::Normal:
        return "normal";
    case Items::FivePointSymmetric:
        return "symmetric five-point";
    case Items::FivePointSkewed:
        return "skewed five-point";
    }
    return {};
}

std::string cannotHaveReason(Items items, double alpha)
{
    return "No simulation: " + std::string(itemsWords(items)) + " items cannot have an alpha of "
        + proportionText(alpha, 6) + ".";
}

// What a check of two alphas adds to its setup, or why it cannot run.
struct TwoAlphaParts
{
    double correlation = 0; // group or scale 2's latent correlation with its own alpha
    double nullCorrelation = 0; // and with group or scale 1's
    // Stays zero for independent groups, which share no true scores.
    double trueCorrelation = 0;
    std::array<double, 2> planned{}; // rejecting outside them
    std::array<double, 2> common{};
    std::string reason;
};

// Both bounds with two tails; with one, only the one the alternative lies toward, the other
// moved to where it rejects nothing.
std::array<double, 2> towardAlternative(double below, double above, Tails tails, bool low,
                                        double nothingBelow)
{
    const bool two = tails == Tails::Two;
    return {two || low ? below : nothingBelow, two || !low ? above : infinity};
}

// Works out what scale or group 2 is drawn with, then the bounds of both tests. Under the null,
// scale 2 takes alpha 1 but keeps its own number of items, so it needs a second latent
// correlation. firstCorrelation must be the one prepare found for alpha 1 with the first scale's
// items.
TwoAlphaParts twoAlphaParts(const SimulationQuestion &question, const std::array<double, 4> &cuts,
                            double firstCorrelation)
{
    const SecondAlpha &second = *question.second;
    const double alpha1 = question.alternativeAlpha;
    const double k1 = static_cast<double>(question.k);
    const double k2 = static_cast<double>(second.k);
    const bool same = second.design == Design::SameSubjects;
    TwoAlphaParts parts;
    if (question.items == Items::Normal) {
        parts.correlation = itemCorrelation(second.alpha, k2);
        parts.nullCorrelation = itemCorrelation(alpha1, k2);
        // Normal items' totals correlate as their true scores do times √(ρ₁ρ₂).
        if (same)
            parts.trueCorrelation
                = std::min(1.0, second.correlation / std::sqrt(alpha1 * second.alpha));
    } else {
        const std::optional<double> r = latentCorrelation(cuts, second.alpha, k2);
        const std::optional<double> nullR = latentCorrelation(cuts, alpha1, k2);
        // Names the alpha that failed, scale 2's own before alpha 1 on scale 2's items.
        if (!r || !nullR) {
            parts.reason = cannotHaveReason(question.items, r ? alpha1 : second.alpha);
            return parts;
        }
        parts.correlation = *r;
        parts.nullCorrelation = *nullR;
        if (same) {
            const std::optional<double> t
                = latentTrueCorrelation(cuts, firstCorrelation, k1, *r, k2, second.correlation);
            if (!t) {
                parts.reason = "No simulation: the totals of "
                    + std::string(itemsWords(question.items)) + " items with alphas "
                    + proportionText(alpha1, 6) + " and " + proportionText(second.alpha, 6)
                    + " cannot correlate " + proportionText(second.correlation, 6) + ".";
                return parts;
            }
            parts.trueCorrelation = *t;
        }
    }

    const double rate = question.typeOneRate;
    const double tail = question.tails == Tails::Two ? rate / 2.0 : rate;
    // With alpha 1 the higher, W = (1 − α̂1)/(1 − α̂2) and the z tests tend low, Feldt's t high.
    const bool low = alpha1 >= second.alpha;
    const double z = boost::math::quantile(boost::math::complement(Normal(), tail));
    // A tail of one half or more puts z at zero or below, where the bounds would meet or cross.
    // The same is asked of t.
    bool reached = std::isfinite(z) && z > 0.0;
    if (same) {
        // The n - 2 degrees of freedom belong with the factor √(n - 2) in the t statistic of
        // rejections, so the two must change together.
        const StudentsT t(static_cast<double>(question.n) - 2.0);
        const double tQuantile = boost::math::quantile(boost::math::complement(t, tail));
        reached = reached && std::isfinite(tQuantile) && tQuantile > 0.0;
        parts.planned = towardAlternative(-z, z, question.tails, low, -infinity);
        // The direction is turned round because z is the logarithm of (1 - α̂1)/(1 - α̂2) while t
        // takes α̂1 - α̂2. With alphas .9 and .8 the logarithm is -.69 and the difference +.1.
        parts.common = towardAlternative(-tQuantile, tQuantile, question.tails, !low, -infinity);
    } else {
        const double n1 = static_cast<double>(question.n);
        const double n2 = static_cast<double>(second.n);
        std::array<double, 2> planned{};
        if (second.method == planning::Method::Exact) {
            planned = planning::ratioRejectionBounds(question.k, question.n, second.k, second.n,
                                                     rate, question.tails);
        } else {
            // Bonett's z rejects where ln W lies farther than z·σ from the bias correction.
            const double centre = std::log(n1 / (n1 - 1.0)) - std::log(n2 / (n2 - 1.0));
            const double spread = z
                * std::sqrt(2.0 * k1 / ((k1 - 1.0) * (n1 - 2.0))
                            + 2.0 * k2 / ((k2 - 1.0) * (n2 - 2.0)));
            // Taken back from the logarithm, so that these bounds apply to W itself like the exact
            // ones and rejections can treat both methods alike.
            planned = {std::exp(centre - spread), std::exp(centre + spread)};
        }
        // Group 2 supplies the numerator's degrees of freedom because its 1 - α̂2 is the divisor
        // in W.
        const FQuantiles feldt = fQuantiles(n2 - 1.0, n1 - 1.0, tail);
        // Both pairs are checked while they still have two finite ends. Afterwards
        // towardAlternative may put in zero or infinity, which this check would refuse.
        for (const std::array<double, 2> bounds : {planned, std::array{feldt.lower, feldt.upper}})
            reached
                = reached && bounds[0] > 0.0 && std::isfinite(bounds[1]) && bounds[1] > bounds[0];
        parts.planned = towardAlternative(planned[0], planned[1], question.tails, low, 0.0);
        parts.common = towardAlternative(feldt.lower, feldt.upper, question.tails, low, 0.0);
    }
    if (!reached)
        parts.reason = "No simulation: the tests' bounds are out of reach.";
    return parts;
}

// One pair of samples: of the two groups, one after the other, or of the same subjects' scales.
SampleEstimates drawPair(const SimulationQuestion &question, Sampler &sampler, double correlation1,
                         double correlation2, double trueCorrelation)
{
    const SecondAlpha &second = *question.second;
    if (second.design == Design::SameSubjects)
        return sampler.pair(correlation1, correlation2, trueCorrelation);
    const double alpha1 = sampler.alpha(question.n, question.k, correlation1);
    if (sampler.stopped())
        return {notANumber, notANumber, notANumber};
    return {alpha1, sampler.alpha(second.n, second.k, correlation2), notANumber};
}

// The planned test's name and the common test's.
std::array<std::string_view, 2> testNames(const SecondAlpha &second)
{
    if (second.design == Design::SameSubjects)
        return {"the log-ratio z test", "Feldt's (1980) t test"};
    return {second.method == planning::Method::Exact ? "the exact test" : "Bonett's z test",
            "Feldt's (1969) F test"};
}

struct PairRejections
{
    bool planned;
    bool common;
};

// Where a pair's estimates lie outside the planned test's bounds and the common test's.
PairRejections rejections(const SimulationQuestion &question, const TwoAlphaParts &parts,
                          const SampleEstimates &estimates)
{
    if (std::isnan(estimates.alpha1) || std::isnan(estimates.alpha2))
        return {false, false};
    // Rounding can carry a sample alpha a hair past one.
    const double spread1 = std::max(0.0, 1.0 - estimates.alpha1);
    const double spread2 = std::max(0.0, 1.0 - estimates.alpha2);
    if (question.second->design == Design::Independent) {
        // W compared as products, which hold for a sample alpha of one too.
        const auto rejects = [spread1, spread2](const std::array<double, 2> &bounds) {
            // W < b is the same as spread1 < b × spread2, without a division by a zero spread.
            // With bounds .59 and 1.73, spreads of .1 and .2 reject, as .1 < .118. If both are
            // zero, neither side rejects.
            return spread1 < bounds[0] * spread2 || spread1 > bounds[1] * spread2;
        };
        return {rejects(parts.planned), rejects(parts.common)};
    }
    const auto outside = [](const std::array<double, 2> &bounds, double statistic) {
        return statistic < bounds[0] || statistic > bounds[1];
    };
    const double n = static_cast<double>(question.n);
    const double k1 = static_cast<double>(question.k);
    const double k2 = static_cast<double>(question.second->k);
    // The squared correlation of the totals lowers the variance of the log ratio. With 5 items
    // each, n = 102, r = .5 and sample alphas .9 and .8, z is -.693 / √(4 / 100) = -3.47 and t is
    // .1 × 10 / √.06 = 4.08. If both spreads are zero, the statistics are NaN, and a NaN lies
    // outside no bounds.
    const double r2 = estimates.correlation * estimates.correlation;
    const double z = std::log(spread1 / spread2)
        / std::sqrt((2.0 * k1 / (k1 - 1.0) + 2.0 * k2 / (k2 - 1.0) - 4.0 * r2) / (n - 2.0));
    const double t = (estimates.alpha1 - estimates.alpha2) * std::sqrt(n - 2.0)
        / std::sqrt(4.0 * spread1 * spread2 * (1.0 - r2));
    return {outside(parts.planned, z), outside(parts.common, t)};
}

} // namespace

std::string_view itemsText(Items items)
{
    switch (items) {
    case Items::Normal:
        return "Normal";
    case Items::FivePointSymmetric:
        return "Five-point, symmetric";
    case Items::FivePointSkewed:
        return "Five-point, skewed";
    }
    return {};
}

// The shares of a kind must sum to one, and no running sum may be one half: that would put a cut
// at zero, by which bivariateNormalCdf divides. The symmetric scores have mean 3 and variance
// 1.04, the skewed ones 2.1 and 1.39. Normal items have no categories and get zeros.
std::array<double, 5> categoryShares(Items items)
{
    switch (items) {
    case Items::Normal:
        break;
    case Items::FivePointSymmetric:
        return {0.07, 0.24, 0.38, 0.24, 0.07};
    case Items::FivePointSkewed:
        return {0.40, 0.30, 0.15, 0.10, 0.05};
    }
    return {};
}

// Everything a run needs beyond its random draws is worked out once here, and the question is
// copied into the setup. Exactly one of the simulation and the reason is filled.
Preparation prepare(const SimulationQuestion &question)
{
    // Comes first, as the divisions, roots and quantiles below rely on the ranges it has tested.
    if (std::string reason = problem(question); !reason.empty())
        return {.simulation = std::nullopt, .reason = std::move(reason)};

    Simulation setup;
    setup.m_question = question;
    const double k = static_cast<double>(question.k);
    // A precision check draws no sample under the null alpha, nor does group or scale 1 of two
    // alphas, whose null keeps its alpha.
    const bool oneTest = !question.width && !question.second;
    const double nullAlpha = oneTest ? question.nullAlpha : question.alternativeAlpha;
    if (question.items == Items::Normal) {
        setup.m_latentCorrelation = itemCorrelation(question.alternativeAlpha, k);
        setup.m_nullCorrelation = itemCorrelation(nullAlpha, k);
    } else {
        setup.m_thresholds = thresholds(question.items);
        const std::optional<double> r
            = latentCorrelation(setup.m_thresholds, question.alternativeAlpha, k);
        const std::optional<double> nullR = latentCorrelation(setup.m_thresholds, nullAlpha, k);
        if (!r || !nullR)
            return {.simulation = std::nullopt,
                    .reason
                    = cannotHaveReason(question.items, r ? nullAlpha : question.alternativeAlpha)};
        setup.m_latentCorrelation = *r;
        setup.m_nullCorrelation = *nullR;
    }
    // Needs the cuts and the first latent correlation set above, so it must follow them.
    if (question.second) {
        TwoAlphaParts parts
            = twoAlphaParts(question, setup.m_thresholds, setup.m_latentCorrelation);
        if (!parts.reason.empty())
            return {.simulation = std::nullopt, .reason = std::move(parts.reason)};
        setup.m_secondCorrelation = parts.correlation;
        setup.m_secondNullCorrelation = parts.nullCorrelation;
        setup.m_trueCorrelation = parts.trueCorrelation;
        setup.m_plannedBounds = parts.planned;
        setup.m_commonBounds = parts.common;
    }

    // The degrees of freedom of alpha's F distribution: n - 1 and (n - 1)(k - 1), so 49 and 196
    // for 50 subjects and 5 items.
    const double between = static_cast<double>(question.n) - 1.0;
    const double within = between * (k - 1.0);
    const FQuantiles interval = fQuantiles(between, within, question.typeOneRate / 2.0);
    setup.m_intervalLower = interval.lower;
    setup.m_intervalUpper = interval.upper;
    if (oneTest) {
        const bool two = question.tails == Tails::Two;
        // The interval has two sides whatever the test, so it takes half the rate on each. A test
        // with two tails shares its quantiles, and one with a single tail puts the whole rate on
        // its side.
        const FQuantiles test = two ? interval : fQuantiles(between, within, question.typeOneRate);
        // A sample alpha above the null makes W = (1 - null)/(1 - sample) large, so an alternative
        // at or above the null is tested at the upper bound.
        const bool upwards = question.alternativeAlpha >= question.nullAlpha;
        // A bound of zero below or infinity above rejects nothing on that side.
        setup.m_rejectBelow = two || !upwards ? test.lower : 0.0;
        setup.m_rejectAbove = two || upwards ? test.upper : std::numeric_limits<double>::infinity();
    }
    // Checking the interval is enough for the test too: its quantiles are the same or, with one
    // tail, lie less far out.
    if (!(std::isfinite(setup.m_intervalLower) && std::isfinite(setup.m_intervalUpper)
          && setup.m_intervalLower > 0.0 && setup.m_intervalUpper > setup.m_intervalLower))
        return {.simulation = std::nullopt,
                .reason = "No simulation: the F distribution's quantiles are out of reach."};
    return {.simulation = std::move(setup), .reason = {}};
}

// The counts are plain sums, so adding those of separate blocks gives what one run over all their
// replications would.
SimulationCounts &SimulationCounts::operator+=(const SimulationCounts &other)
{
    replications += other.replications;
    rejections += other.rejections;
    falseRejections += other.falseRejections;
    covered += other.covered;
    narrow += other.narrow;
    commonRejections += other.commonRejections;
    commonFalseRejections += other.commonFalseRejections;
    return *this;
}

// An empty cancel cannot stop the run, so the optional is always filled and may be read directly.
SimulationCounts simulate(const Simulation &setup, std::int64_t first, std::int64_t count)
{
    return *simulate(setup, first, count, Cancelled());
}

// Runs replications first to first + count - 1, as far as the question has them. Nothing is
// returned after a cancel, and the block's counts are dropped. A range with no replication in it
// gives zero counts instead, so callers can tell the two apart.
std::optional<SimulationCounts> simulate(const Simulation &setup, std::int64_t first,
                                         std::int64_t count, const Cancelled &cancelled)
{
    clearUpperVectorState();
    const SimulationQuestion &question = setup.m_question;
    if (count <= 0 || first >= question.replications)
        return SimulationCounts{};
    // The part before replication zero is left out, in unsigned arithmetic since -first may
    // overflow.
    if (first < 0) {
        // A first of -3 with a count of 10 leaves out 3 and runs replications 0 to 6.
        const std::uint64_t before = 0U - static_cast<std::uint64_t>(first);
        if (static_cast<std::uint64_t>(count) <= before)
            return SimulationCounts{};
        count = static_cast<std::int64_t>(static_cast<std::uint64_t>(count) - before);
        first = 0;
    }
    // Compares with what is left rather than with first + count, since that sum could overflow for
    // a very large count.
    const std::int64_t end
        = count > question.replications - first ? question.replications : first + count;

    Sampler sampler(setup.m_question, setup.m_thresholds, &cancelled);
    SimulationCounts counts;
    if (question.second) {
        const TwoAlphaParts parts{.correlation = setup.m_secondCorrelation,
                                  .nullCorrelation = setup.m_secondNullCorrelation,
                                  .trueCorrelation = setup.m_trueCorrelation,
                                  .planned = setup.m_plannedBounds,
                                  .common = setup.m_commonBounds,
                                  .reason = {}};
        for (std::int64_t replication = first; replication < end; ++replication) {
            ++counts.replications;
            // One start serves both samples: the alternative takes the first draws and the null
            // goes on from there. sampleAlpha and sampleEstimates rely on the alternative coming
            // first.
            sampler.start(replication);
            const SampleEstimates alternative
                = drawPair(question, sampler, setup.m_latentCorrelation, parts.correlation,
                           parts.trueCorrelation);
            if (sampler.stopped())
                return std::nullopt;
            const PairRejections power = rejections(question, parts, alternative);
            counts.rejections += power.planned;
            counts.commonRejections += power.common;
            // The null keeps the same subjects' true scores correlated as in the plan, not their
            // totals, which then correlate ρT·ρ₁.
            const SampleEstimates null = drawPair(question, sampler, setup.m_latentCorrelation,
                                                  parts.nullCorrelation, parts.trueCorrelation);
            if (sampler.stopped())
                return std::nullopt;
            const PairRejections size = rejections(question, parts, null);
            counts.falseRejections += size.planned;
            counts.commonFalseRejections += size.common;
        }
        return counts;
    }
    const double nullSpread = 1.0 - question.nullAlpha;
    const double trueSpread = 1.0 - question.alternativeAlpha;
    // The interval runs from 1 - spread × upper to 1 - spread × lower. With a sample spread of .2
    // and quantiles .6 and 1.5 that is .70 to .88, so its width is .2 × .9 = .18.
    const double widthFactor = setup.m_intervalUpper - setup.m_intervalLower;
    for (std::int64_t replication = first; replication < end; ++replication) {
        ++counts.replications;
        sampler.start(replication);
        // W = (1 - null alpha)/(1 - sample alpha) is compared as a product, which holds for a
        // sample alpha of one too. Rounding can carry a sample alpha a hair past one.
        const double alternative = sampler.alpha(question.n, question.k, setup.m_latentCorrelation);
        if (sampler.stopped())
            return std::nullopt;
        // A sample whose totals do not vary has no alpha. It counts as neither covering, narrow
        // nor rejecting, but its replication stays in the divisor.
        if (!std::isnan(alternative)) {
            const double spread = std::max(0.0, 1.0 - alternative);
            counts.covered += spread * setup.m_intervalLower <= trueSpread
                && trueSpread <= spread * setup.m_intervalUpper;
            if (question.width) {
                counts.narrow += spread * widthFactor <= *question.width;
            } else {
                // When a bound is infinite and the spread zero, the product is NaN and the
                // comparison false, so a side that should reject nothing still does not.
                counts.rejections += nullSpread > spread * setup.m_rejectAbove
                    || nullSpread < spread * setup.m_rejectBelow;
            }
        }
        if (!question.width) {
            const double null = sampler.alpha(question.n, question.k, setup.m_nullCorrelation);
            if (sampler.stopped())
                return std::nullopt;
            if (!std::isnan(null)) {
                const double spread = std::max(0.0, 1.0 - null);
                counts.falseRejections += nullSpread > spread * setup.m_rejectAbove
                    || nullSpread < spread * setup.m_rejectBelow;
            }
        }
    }
    return counts;
}

SimulationCounts simulate(const Simulation &setup)
{
    return simulate(setup, 0, setup.question().replications);
}

// Counts scores in floating point, so large designs do not overflow. A test draws two samples per
// replication, a precision check one. For 164 × 10 and 328 × 10 that is 2 × (1,640 + 3,280) =
// 9,840 scores per replication.
double expectedSeconds(const SimulationQuestion &question)
{
    const double n = static_cast<double>(question.n);
    const double k = static_cast<double>(question.k);
    double scores = (question.width ? 1.0 : 2.0) * n * k;
    if (question.second) {
        const double k2 = static_cast<double>(question.second->k);
        scores = question.second->design == Design::SameSubjects
            ? 2.0 * n * (k + k2)
            : 2.0 * (n * k + static_cast<double>(question.second->n) * k2);
    }
    return static_cast<double>(question.replications) * scores / scoresPerSecond;
}

// An empty text means that the run need not be asked about. The negated comparison gives it for a
// duration that is NaN as well.
std::string longRunQuestion(const SimulationQuestion &question)
{
    const double seconds = expectedSeconds(question);
    if (!(seconds > longRunSeconds))
        return {};
    return "The simulation is expected to take about " + durationText(seconds) + ": "
        + groupedText(question.replications) + " replications of " + samplesText(question)
        + " items. Start it?";
}

// Redraws the alternative sample that simulate judged under this number, without the null that
// followed it. With two alphas it goes through the pair, because scales of the same subjects take
// their draws in another order than a single sample.
double sampleAlpha(const Simulation &setup, std::int64_t replication)
{
    if (replication < 0 || replication >= setup.m_question.replications)
        return notANumber;
    if (setup.m_question.second)
        return sampleEstimates(setup, replication).alpha1;
    Sampler sampler(setup.m_question, setup.m_thresholds);
    sampler.start(replication);
    return sampler.alpha(setup.m_question.n, setup.m_question.k, setup.m_latentCorrelation);
}

// The pair drawn under the plan's alphas, as in simulate. A question with one alpha, or a number
// outside the run, gives three NaNs.
SampleEstimates sampleEstimates(const Simulation &setup, std::int64_t replication)
{
    if (!setup.m_question.second || replication < 0 || replication >= setup.m_question.replications)
        return {notANumber, notANumber, notANumber};
    Sampler sampler(setup.m_question, setup.m_thresholds);
    sampler.start(replication);
    return drawPair(setup.m_question, sampler, setup.m_latentCorrelation, setup.m_secondCorrelation,
                    setup.m_trueCorrelation);
}

// The binomial error √(p(1 - p)/n): 853 of 1,000 gives .0112. It is zero when none or all count,
// and NaN for counts that cannot be shares.
double standardError(std::int64_t count, std::int64_t replications)
{
    if (replications <= 0 || count < 0 || count > replications)
        return notANumber;
    const double share = static_cast<double>(count) / static_cast<double>(replications);
    return std::sqrt(share * (1.0 - share) / static_cast<double>(replications));
}

// Counts that do not fit the number of replications give an empty text, which reportSentence
// passes on. The sentence names only the figures its kind of question has.
std::string resultText(const Simulation &setup, const SimulationCounts &counts)
{
    const std::int64_t runs = counts.replications;
    const auto isCount = [runs](std::int64_t count) {
        return count >= 0 && count <= runs;
    };
    if (runs <= 0 || !isCount(counts.rejections) || !isCount(counts.falseRejections)
        || !isCount(counts.covered) || !isCount(counts.narrow) || !isCount(counts.commonRejections)
        || !isCount(counts.commonFalseRejections))
        return {};
    const SimulationQuestion &question = setup.question();
    // The part that all three sentences share, put between the results and the alphas.
    const std::string ran = "; " + groupedText(runs)
        + (runs == 1 ? " replication" : " replications") + " of " + samplesText(question) + " "
        + std::string(itemsWords(question.items)) + " items, ";
    const std::string seed = ", seed " + std::to_string(question.seed) + ".";
    if (question.second) {
        const SecondAlpha &second = *question.second;
        const bool same = second.design == Design::SameSubjects;
        const std::array<std::string_view, 2> tests = testNames(second);
        return "Power " + shareText(counts.rejections, runs) + ", Type I error rate "
            + shareText(counts.falseRejections, runs) + " of " + std::string(tests[0]) + "; "
            + std::string(tests[1]) + ": power " + shareText(counts.commonRejections, runs)
            + ", Type I error rate " + shareText(counts.commonFalseRejections, runs) + ran
            + "ρ₁ = " + proportionText(question.alternativeAlpha, 6)
            + ", ρ₂ = " + proportionText(second.alpha, 6)
            + (same ? ", ρ₁₂ = " + proportionText(second.correlation, 6) : std::string()) + seed;
    }
    if (question.width)
        return "Width of at most " + proportionText(*question.width, 6) + ": "
            + shareText(counts.narrow, runs) + ", coverage " + shareText(counts.covered, runs) + ran
            + "ρ = " + proportionText(question.alternativeAlpha, 6) + seed;
    return "Power " + shareText(counts.rejections, runs) + ", Type I error rate "
        + shareText(counts.falseRejections, runs) + ", coverage of Feldt's interval "
        + shareText(counts.covered, runs) + ran + "ρ₀ = " + proportionText(question.nullAlpha, 6)
        + ", ρ₁ = " + proportionText(question.alternativeAlpha, 6) + seed;
}

std::string reportSentence(const Simulation &setup, const SimulationCounts &counts)
{
    std::string text = resultText(setup, counts);
    if (text.empty())
        return text;
    // Each result begins with an ASCII capital: "Power", "Width".
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return "By simulation: " + text;
}

namespace {

// The text of a run that can be prepared again, as `text` writes it.
std::string runText(const SimulationRun &run,
                    std::string (*text)(const Simulation &, const SimulationCounts &))
{
    const Preparation prepared = prepare(run.question);
    if (!prepared.simulation || run.counts.replications != run.question.replications)
        return {};
    return text(*prepared.simulation, run.counts);
}

} // namespace

std::string resultText(const SimulationRun &run)
{
    // The lambda picks the overload that takes a setup. It captures nothing, so it converts to the
    // plain function pointer that runText expects.
    return runText(run, [](const Simulation &setup, const SimulationCounts &counts) {
        return resultText(setup, counts);
    });
}

std::string reportSentence(const SimulationRun &run)
{
    return runText(run, [](const Simulation &setup, const SimulationCounts &counts) {
        return reportSentence(setup, counts);
    });
}

// Sizes a block at about four million scores, so that progress comes at a similar pace for small
// and large designs. 9,840 scores per replication give 407 replications. A design of 1,350 would
// give 2,963 and is held to 1,000, and a huge one still runs one at a time.
std::int64_t progressBlock(const SimulationQuestion &question)
{
    // Every score a replication draws, in one sample or in two groups' pairs.
    const double scores = expectedSeconds(question) * scoresPerSecond
        / static_cast<double>(std::max<std::int64_t>(1, question.replications));
    if (!(scores > 1.0))
        return 1000;
    return std::clamp<std::int64_t>(std::llround(4e6 / scores), 1, 1000);
}

// Builds the check for a plan from its inputs and, where the plan asks for a sample size, from its
// answer. Fields not named, such as the seed and the number of replications, keep their defaults.
// Nothing is returned when the plan has no finite size to simulate.
std::optional<SimulationQuestion> checkOf(planning::Question question,
                                          const planning::Inputs &inputs)
{
    using planning::Input;
    // Solves the plan's question when called, so a case that is given its sample size does not pay
    // for it.
    const auto size = [&]() -> std::optional<planning::SampleSize> {
        const planning::Answer answer = planning::specOf(question).answer(inputs);
        const auto *size = std::get_if<planning::SampleSize>(&answer);
        if (size && size->outcome == planning::SampleSize::Outcome::Finite)
            return *size;
        return std::nullopt;
    };
    const auto subjects = [&]() -> std::optional<std::int64_t> {
        const std::optional<planning::SampleSize> answer = size();
        return answer ? std::optional(answer->n) : std::nullopt;
    };
    switch (question) {
    case planning::Question::Test:
    case planning::Question::Power: {
        const planning::TestQuestion test = planning::testQuestion(inputs);
        // A power question states its number of subjects, whereas a test question has to be solved
        // for it.
        const std::optional<std::int64_t> n = question == planning::Question::Power
            ? std::optional(planning::powerQuestion(inputs).n)
            : subjects();
        if (!n)
            return std::nullopt;
        return SimulationQuestion{.k = test.k,
                                  .n = *n,
                                  .nullAlpha = test.nullAlpha,
                                  .alternativeAlpha = test.alternativeAlpha,
                                  .typeOneRate = test.typeOneRate,
                                  .tails = test.tails};
    }
    case planning::Question::Precision: {
        const planning::PrecisionQuestion precision = planning::precisionQuestion(inputs);
        const std::optional<std::int64_t> n = subjects();
        if (!n)
            return std::nullopt;
        // There is no null in a precision plan, so the planning alpha fills both places. It is the
        // width that makes simulate draw one sample and count narrow intervals.
        return SimulationQuestion{.k = precision.k,
                                  .n = *n,
                                  .nullAlpha = precision.planningAlpha,
                                  .alternativeAlpha = precision.planningAlpha,
                                  .typeOneRate = precision.typeOneRate,
                                  .width = precision.width};
    }
    case planning::Question::TwoAlphas: {
        const planning::TwoAlphaQuestion two = planning::twoAlphaQuestion(inputs);
        const std::optional<planning::SampleSize> answer = size();
        if (!answer)
            return std::nullopt;
        const bool same = two.design == Design::SameSubjects;
        // The null of equal alphas is not in these fields: prepare expresses it by giving alpha 1
        // to scale 2. For the same subjects both sizes are one number, and for groups the
        // correlation is zero.
        return SimulationQuestion{.k = two.k1,
                                  .n = answer->n,
                                  .nullAlpha = two.alpha1,
                                  .alternativeAlpha = two.alpha1,
                                  .typeOneRate = two.typeOneRate,
                                  .tails = two.tails,
                                  .second = SecondAlpha{.design = two.design,
                                                        .k = two.k2,
                                                        .n = same ? answer->n : answer->n2,
                                                        .alpha = two.alpha2,
                                                        .correlation = same ? two.correlation : 0.0,
                                                        .method = inputs.method}};
    }
    case planning::Question::Obtained: // its coverages are exact
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace model::simulation
