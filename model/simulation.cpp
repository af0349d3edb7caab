#include "model/simulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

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

using planning::Tails;

const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The quantiles of F(numerator, denominator) that cut off `tail` below and `tail` above.
struct FQuantiles
{
    double lower;
    double upper;
};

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
    const double root = std::sqrt((1.0 - r) * (1.0 + r));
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

// The latent correlation whose five-point scores have the given alpha; nothing when none has.
std::optional<double> latentCorrelation(const std::array<double, 4> &cuts, double alpha, double k)
{
    const double variance = scoreCovariance(cuts, 1.0);
    const double target = itemCorrelation(alpha, k) * variance;
    const auto gap = [&cuts, target](double r) {
        return scoreCovariance(cuts, r) - target;
    };
    const double atZero = gap(0.0);
    const double atOne = gap(1.0);
    if (!(atZero < 0.0 && atOne > 0.0))
        return std::nullopt;
    boost::uintmax_t iterations = 200;
    const std::pair<double, double> bracket = boost::math::tools::toms748_solve(
        gap, 0.0, 1.0, atZero, atOne, boost::math::tools::eps_tolerance<double>(), iterations,
        Policy());
    const double r = 0.5 * (bracket.first + bracket.second);
    if (!(r > 0.0 && r < 1.0))
        return std::nullopt;
    return r;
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

// A replication's generator and the sums of one sample, reused so that no replication
// allocates.
class Sampler
{
public:
    Sampler(const SimulationQuestion &question, const std::array<double, 4> &cuts,
            double alternativeCorrelation, double nullCorrelation,
            const Cancelled *cancelled = nullptr)
        : m_question(question)
        , m_cuts(cuts)
        , m_alternative(alternativeCorrelation)
        , m_null(nullCorrelation)
        , m_cancelled(cancelled && *cancelled ? cancelled : nullptr)
        , m_means(static_cast<std::size_t>(m_question.k) + 1)
        , m_squares(static_cast<std::size_t>(m_question.k) + 1)
    { }

    void start(std::int64_t replication)
    {
        m_engine.seed(replicationSeed(m_question.seed, replication));
        m_normal.reset();
    }

    double alternativeAlpha() { return drawAlpha(m_alternative); }
    double nullAlpha() { return drawAlpha(m_null); }
    // The cancel answered true: the last sample was left unfinished, its alpha meaningless.
    bool stopped() const { return m_stopped; }

private:
    // The sample alpha of n subjects' scores, each item the common part plus a part of its
    // own; NaN where the totals do not vary. Item and total variances in one pass, by
    // Welford's updates, which keep their accuracy where the sums of squares would not.
    double drawAlpha(double correlation)
    {
        return m_question.items == Items::Normal ? draw<false>(correlation)
                                                 : draw<true>(correlation);
    }

    template<bool fivePoint> double draw(double correlation)
    {
        const double common = std::sqrt(correlation);
        const double own = std::sqrt(1.0 - correlation);
        const std::size_t items = m_means.size() - 1;
        std::fill(m_means.begin(), m_means.end(), 0.0);
        std::fill(m_squares.begin(), m_squares.end(), 0.0);
        for (std::int64_t subject = 1; subject <= m_question.n; ++subject) {
            if (m_cancelled && lookedAndCancelled())
                return notANumber;
            const double weight = 1.0 / static_cast<double>(subject);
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
        const double totalSquares = m_squares[items];
        if (!(totalSquares > 0.0))
            return notANumber;
        double itemSquares = 0;
        for (std::size_t item = 0; item < items; ++item)
            itemSquares += m_squares[item];
        const double k = static_cast<double>(items);
        return k / (k - 1.0) * (1.0 - itemSquares / totalSquares);
    }

    // Counts down the scores since the last look, so that the cancel is asked only every
    // scoresBetweenLooks scores, across samples and replications.
    bool lookedAndCancelled()
    {
        m_untilLook -= m_question.k;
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

    void add(std::size_t at, double value, double weight)
    {
        const double before = value - m_means[at];
        m_means[at] += before * weight;
        m_squares[at] += before * (value - m_means[at]);
    }

    const SimulationQuestion &m_question;
    const std::array<double, 4> &m_cuts;
    double m_alternative;
    double m_null;
    const Cancelled *m_cancelled; // none, or one that can answer
    std::int64_t m_untilLook = 0; // a look at the first subject, then every scoresBetweenLooks
    bool m_stopped = false;
    Engine m_engine;
    boost::random::normal_distribution<double> m_normal;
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
    const bool test = !question.width.has_value();
    if (!within(replicationLimits, question.replications))
        return outsideReason("the number of replications", whole(replicationLimits.minimum),
                             whole(replicationLimits.maximum));
    if (!within(itemLimits, question.k))
        return outsideReason("the number of items", whole(itemLimits.minimum),
                             whole(itemLimits.maximum));
    if (!within(subjectLimits, question.n))
        return outsideReason("the number of subjects", whole(subjectLimits.minimum),
                             whole(subjectLimits.maximum));
    if (!alphaLimits.contains(question.alternativeAlpha)
        || (test && !alphaLimits.contains(question.nullAlpha)))
        return share(alphaLimits, "each alpha");
    if (!typeOneRateLimits.contains(question.typeOneRate))
        return share(typeOneRateLimits, "the Type I error rate");
    if (test && question.tails != Tails::One && question.tails != Tails::Two)
        return "No simulation: the test has one tail or two.";
    if (!test && !widthLimits.contains(*question.width))
        return share(widthLimits, "the width");
    if (std::find(allItems.begin(), allItems.end(), question.items) == allItems.end())
        return "No simulation: the items are of no known kind.";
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

Preparation prepare(const SimulationQuestion &question)
{
    if (std::string reason = problem(question); !reason.empty())
        return {.simulation = std::nullopt, .reason = std::move(reason)};

    Simulation setup;
    setup.m_question = question;
    const double k = static_cast<double>(question.k);
    // A precision check draws no sample under the null alpha.
    const double nullAlpha = question.width ? question.alternativeAlpha : question.nullAlpha;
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
                    .reason = "No simulation: " + std::string(itemsWords(question.items))
                        + " items cannot have an alpha of "
                        + proportionText(r ? nullAlpha : question.alternativeAlpha, 6) + "."};
        setup.m_latentCorrelation = *r;
        setup.m_nullCorrelation = *nullR;
    }

    const double between = static_cast<double>(question.n) - 1.0;
    const double within = between * (k - 1.0);
    const FQuantiles interval = fQuantiles(between, within, question.typeOneRate / 2.0);
    setup.m_intervalLower = interval.lower;
    setup.m_intervalUpper = interval.upper;
    if (!question.width) {
        const bool two = question.tails == Tails::Two;
        const FQuantiles test = two ? interval : fQuantiles(between, within, question.typeOneRate);
        const bool upwards = question.alternativeAlpha >= question.nullAlpha;
        // A bound of zero below or infinity above rejects nothing on that side.
        setup.m_rejectBelow = two || !upwards ? test.lower : 0.0;
        setup.m_rejectAbove = two || upwards ? test.upper : std::numeric_limits<double>::infinity();
    }
    if (!(std::isfinite(setup.m_intervalLower) && std::isfinite(setup.m_intervalUpper)
          && setup.m_intervalLower > 0.0 && setup.m_intervalUpper > setup.m_intervalLower))
        return {.simulation = std::nullopt,
                .reason = "No simulation: the F distribution's quantiles are out of reach."};
    return {.simulation = std::move(setup), .reason = {}};
}

SimulationCounts &SimulationCounts::operator+=(const SimulationCounts &other)
{
    replications += other.replications;
    rejections += other.rejections;
    falseRejections += other.falseRejections;
    covered += other.covered;
    narrow += other.narrow;
    return *this;
}

SimulationCounts simulate(const Simulation &setup, std::int64_t first, std::int64_t count)
{
    return *simulate(setup, first, count, Cancelled());
}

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
        const std::uint64_t before = 0U - static_cast<std::uint64_t>(first);
        if (static_cast<std::uint64_t>(count) <= before)
            return SimulationCounts{};
        count = static_cast<std::int64_t>(static_cast<std::uint64_t>(count) - before);
        first = 0;
    }
    const std::int64_t end
        = count > question.replications - first ? question.replications : first + count;

    Sampler sampler(setup.m_question, setup.m_thresholds, setup.m_latentCorrelation,
                    setup.m_nullCorrelation, &cancelled);
    const double nullSpread = 1.0 - question.nullAlpha;
    const double trueSpread = 1.0 - question.alternativeAlpha;
    const double widthFactor = setup.m_intervalUpper - setup.m_intervalLower;
    SimulationCounts counts;
    for (std::int64_t replication = first; replication < end; ++replication) {
        ++counts.replications;
        sampler.start(replication);
        // W = (1 - null alpha)/(1 - sample alpha) is compared as a product, which holds for a
        // sample alpha of one too. Rounding can carry a sample alpha a hair past one.
        const double alternative = sampler.alternativeAlpha();
        if (sampler.stopped())
            return std::nullopt;
        if (!std::isnan(alternative)) {
            const double spread = std::max(0.0, 1.0 - alternative);
            counts.covered += spread * setup.m_intervalLower <= trueSpread
                && trueSpread <= spread * setup.m_intervalUpper;
            if (question.width) {
                counts.narrow += spread * widthFactor <= *question.width;
            } else {
                counts.rejections += nullSpread > spread * setup.m_rejectAbove
                    || nullSpread < spread * setup.m_rejectBelow;
            }
        }
        if (!question.width) {
            const double null = sampler.nullAlpha();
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

double expectedSeconds(const SimulationQuestion &question)
{
    const double samples = question.width ? 1.0 : 2.0;
    return static_cast<double>(question.replications) * samples * static_cast<double>(question.n)
        * static_cast<double>(question.k) / scoresPerSecond;
}

std::string longRunQuestion(const SimulationQuestion &question)
{
    const double seconds = expectedSeconds(question);
    if (!(seconds > longRunSeconds))
        return {};
    return "The simulation is expected to take about " + durationText(seconds) + ": "
        + groupedText(question.replications) + " replications of " + groupedText(question.n)
        + " subjects × " + groupedText(question.k) + " items. Start it?";
}

double sampleAlpha(const Simulation &setup, std::int64_t replication)
{
    if (replication < 0 || replication >= setup.m_question.replications)
        return notANumber;
    Sampler sampler(setup.m_question, setup.m_thresholds, setup.m_latentCorrelation,
                    setup.m_nullCorrelation);
    sampler.start(replication);
    return sampler.alternativeAlpha();
}

double standardError(std::int64_t count, std::int64_t replications)
{
    if (replications <= 0 || count < 0 || count > replications)
        return notANumber;
    const double share = static_cast<double>(count) / static_cast<double>(replications);
    return std::sqrt(share * (1.0 - share) / static_cast<double>(replications));
}

std::string resultText(const Simulation &setup, const SimulationCounts &counts)
{
    const std::int64_t runs = counts.replications;
    const auto isCount = [runs](std::int64_t count) {
        return count >= 0 && count <= runs;
    };
    if (runs <= 0 || !isCount(counts.rejections) || !isCount(counts.falseRejections)
        || !isCount(counts.covered) || !isCount(counts.narrow))
        return {};
    const SimulationQuestion &question = setup.question();
    const std::string ran = "; " + groupedText(runs)
        + (runs == 1 ? " replication" : " replications") + " of " + groupedText(question.n)
        + " subjects × " + groupedText(question.k) + " " + std::string(itemsWords(question.items))
        + " items, ";
    const std::string seed = ", seed " + std::to_string(question.seed) + ".";
    if (question.width)
        return "Width of at most " + proportionText(*question.width, 6) + ": "
            + shareText(counts.narrow, runs) + ", coverage " + shareText(counts.covered, runs) + ran
            + "ρ = " + proportionText(question.alternativeAlpha, 6) + seed;
    return "Power " + shareText(counts.rejections, runs) + ", Type I error rate "
        + shareText(counts.falseRejections, runs) + ", coverage of Feldt's interval "
        + shareText(counts.covered, runs) + ran + "ρ₀ = " + proportionText(question.nullAlpha, 6)
        + ", ρ₁ = " + proportionText(question.alternativeAlpha, 6) + seed;
}

std::optional<SimulationQuestion> checkOf(planning::Question question,
                                          const planning::Inputs &inputs)
{
    using planning::Input;
    const auto subjects = [&]() -> std::optional<std::int64_t> {
        const planning::Answer answer = planning::specOf(question).answer(inputs);
        const auto *size = std::get_if<planning::SampleSize>(&answer);
        if (size && size->outcome == planning::SampleSize::Outcome::Finite)
            return size->n;
        return std::nullopt;
    };
    switch (question) {
    case planning::Question::Test:
    case planning::Question::Power: {
        const planning::TestQuestion test = planning::testQuestion(inputs);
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
        return SimulationQuestion{.k = precision.k,
                                  .n = *n,
                                  .nullAlpha = precision.planningAlpha,
                                  .alternativeAlpha = precision.planningAlpha,
                                  .typeOneRate = precision.typeOneRate,
                                  .width = precision.width};
    }
    case planning::Question::TwoAlphas:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace model::simulation
