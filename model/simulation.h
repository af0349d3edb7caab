#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/planning.h"
#include "model/questions.h"
#include "model/twoalphas.h"

// A check of the planning answers by simulation: samples drawn with a known population alpha,
// tested and bounded with Feldt's F test and interval, or pairs of samples, two groups or two
// scales, tested as the Two alphas answer plans and as is commonly done; the outcomes counted.
//
// Replication i always draws from a generator of its own, seeded from the seed and i, so the
// counts depend only on the inputs, never on how the replications are split or on how many
// threads run the pieces. Nothing here throws, and no text reads "nan" or "inf".
namespace model::simulation {

// What each item's scores are: normal, or five categories scored 1 to 5 from a normal variable
// cut at fixed shares.
enum class Items { Normal, FivePointSymmetric, FivePointSkewed };
inline constexpr std::array<Items, 3> allItems{Items::Normal, Items::FivePointSymmetric,
                                               Items::FivePointSkewed};
// "Normal", "Five-point, symmetric", "Five-point, skewed": the choice texts.
std::string_view itemsText(Items items);
// As plan files name them.
inline constexpr std::array<planning::Named<Items>, 3> itemsNames{
    {{Items::Normal, "normal"},
     {Items::FivePointSymmetric, "five-point symmetric"},
     {Items::FivePointSkewed, "five-point skewed"}}};
// The share of each category, 1 to 5, of five-point items.
std::array<double, 5> categoryShares(Items items);

inline constexpr planning::Limits replicationLimits{1'000, 1'000'000};
inline constexpr std::uint64_t defaultSeed = 1;
// The seeds a window takes.
inline constexpr planning::Limits seedLimits{0, 2'147'483'647};

// The second group or scale of a check of the Two alphas answer; the question's k, n and
// alternativeAlpha are group or scale 1's. Each replication draws the pair with both alphas,
// then with both at group or scale 1's alpha, the null hypothesis.
struct SecondAlpha
{
    planning::Design design = planning::Design::Independent;
    std::int64_t k; // items
    std::int64_t n; // independent groups: group 2's subjects; the same subjects: not read
    double alpha;
    double correlation = 0; // the same subjects: of the two totals
    // Independent groups: the exact test, or Bonett's z test; the same subjects always run the
    // log-ratio z test.
    planning::Method method = planning::Method::Exact;
    friend bool operator==(const SecondAlpha &, const SecondAlpha &) = default;
};

struct SimulationQuestion
{
    std::int64_t k; // items
    std::int64_t n; // subjects
    double nullAlpha;
    double alternativeAlpha; // the planning alpha of a precision check
    double typeOneRate;
    planning::Tails tails = planning::Tails::Two;
    // Given, a precision check: the share of intervals no wider than this, and no test, so
    // that the null alpha and the tails are not read.
    std::optional<double> width = std::nullopt;
    // Given, a check of two alphas, which reads neither the null alpha nor a width.
    std::optional<SecondAlpha> second = std::nullopt;
    Items items = Items::Normal;
    std::int64_t replications = 10'000;
    std::uint64_t seed = defaultSeed; // any value
    friend bool operator==(const SimulationQuestion &, const SimulationQuestion &) = default;
};

// The simulation that checks a question's answer with these inputs: the test with the Test
// answer's subjects or the Power question's, the interval with the Precision answer's. Normal
// items, 10,000 replications and the default seed, which the caller may change. Two alphas with
// the answer's groups, or its subjects answering both scales, and the planned test. Nothing for
// an answer that is not a number of subjects.
std::optional<SimulationQuestion> checkOf(planning::Question question,
                                          const planning::Inputs &inputs);

struct Preparation;
struct SimulationCounts;
struct SampleEstimates;

// A question ready to run, with what every replication shares worked out once.
class Simulation
{
public:
    const SimulationQuestion &question() const { return m_question; }
    // The correlation of the normal variables behind the items, which gives the items' scores
    // exactly the question's alpha in the population.
    double latentCorrelation() const { return m_latentCorrelation; }
    // With two alphas, group or scale 2's, and for the same subjects the correlation of the two
    // normal true scores behind the scales, which gives the totals the question's correlation.
    double secondLatentCorrelation() const { return m_secondCorrelation; }
    double trueCorrelation() const { return m_trueCorrelation; }

private:
    friend Preparation prepare(const SimulationQuestion &question);
    friend std::optional<SimulationCounts> simulate(const Simulation &, std::int64_t, std::int64_t,
                                                    const std::function<bool()> &);
    friend double sampleAlpha(const Simulation &, std::int64_t);
    friend SampleEstimates sampleEstimates(const Simulation &, std::int64_t);

    Simulation() = default;

    SimulationQuestion m_question{};
    double m_latentCorrelation = 0;
    double m_nullCorrelation = 0;
    std::array<double, 4> m_thresholds{}; // five-point items: the latent cuts
    // Feldt's F quantiles: the test's rejection bounds, and the interval's at half the rate.
    double m_rejectBelow = 0;
    double m_rejectAbove = 0;
    double m_intervalLower = 0;
    double m_intervalUpper = 0;
    // Two alphas: group or scale 2's latent correlations with its alpha and with group 1's,
    // and the tests' rejection bounds, on W for independent groups, on z and t for the same
    // subjects.
    double m_secondCorrelation = 0;
    double m_secondNullCorrelation = 0;
    double m_trueCorrelation = 0;
    std::array<double, 2> m_plannedBounds{};
    std::array<double, 2> m_commonBounds{};
};

struct Preparation
{
    std::optional<Simulation> simulation; // empty when the question cannot run
    std::string reason; // why not, a sentence: "No simulation: …."
};

// Takes any question: replications within replicationLimits, k, alphas, rate and n within
// planning's limits, tails One or Two, a width within planning's limits when given. Five-point
// items must reach the alpha. Two alphas: a known design and method, group 2's items and alpha
// within their limits; independent groups of smallestGroup subjects or more; for the same
// subjects a correlation within correlationLimits and largestCorrelation(), which five-point
// items must reach.
Preparation prepare(const SimulationQuestion &question);

// What the replications counted. Counts of pieces add up to the count of the whole.
struct SimulationCounts
{
    std::int64_t replications = 0;
    std::int64_t rejections = 0; // of the null alpha when alpha is the alternative: power
    std::int64_t falseRejections = 0; // when alpha is the null alpha: Type I errors
    std::int64_t covered = 0; // Feldt's interval holds the alternative alpha
    std::int64_t narrow = 0; // the interval is no wider than the question's width
    // Two alphas: the rejections and false rejections of the test commonly run instead of the
    // planned one, Feldt's (1969) F test for independent groups, his (1980) t test for the same
    // subjects. The planned test's are counted above; no interval is.
    std::int64_t commonRejections = 0;
    std::int64_t commonFalseRejections = 0;
    // A sample whose totals do not vary has no estimate: it rejects nothing, covers nothing
    // and is not counted narrow.

    SimulationCounts &operator+=(const SimulationCounts &other);
    friend SimulationCounts operator+(SimulationCounts sum, const SimulationCounts &other)
    {
        return sum += other;
    }
    friend bool operator==(const SimulationCounts &, const SimulationCounts &) = default;
};

// Replications first to first + count - 1, those outside 0 to replications - 1 left out. Safe
// to run in several threads at once on one setup.
SimulationCounts simulate(const Simulation &setup, std::int64_t first, std::int64_t count);
// Every replication.
SimulationCounts simulate(const Simulation &setup);

// Asked while the replications run, inside a sample as well as between them: true stops them.
// Asked again after at most scoresBetweenLooks scores, so that even a sample of millions of
// subjects stops within milliseconds. From any thread, as the caller's flag allows.
using Cancelled = std::function<bool()>;
inline constexpr std::int64_t scoresBetweenLooks = 65'536;

// The counts of simulate(setup, first, count), or nothing once cancelled() has answered true.
// Without a cancel, or never cancelled, the same counts.
std::optional<SimulationCounts> simulate(const Simulation &setup, std::int64_t first,
                                         std::int64_t count, const Cancelled &cancelled);

// Scores drawn a second on one core, lower than any machine Tarnik was timed on draws them, so
// that a run takes no longer than expected.
inline constexpr double scoresPerSecond = 50e6;
// A run that would take longer than this is started only when the user has agreed.
inline constexpr double longRunSeconds = 60;

// The seconds a run is expected to take: every score it draws, at scoresPerSecond. A test
// draws two samples a replication, under each alpha; a precision check one; two alphas two
// pairs.
double expectedSeconds(const SimulationQuestion &question);

// Before a run expected to take longer than longRunSeconds, the question the window asks: "The
// simulation is expected to take about 5 days: 10,000 replications of 10,000,000 subjects × 1000
// items. Start it?"; with two alphas "… of 164 × 10 and 328 × 10 items" or "… of 108 subjects
// × 10 and 10 items". The empty text for a shorter run.
std::string longRunQuestion(const SimulationQuestion &question);
// The title of the window that asks it.
inline constexpr std::string_view longRunTitle = "Long simulation";

// The sample alpha of the sample a replication draws with the alternative alpha, group or
// scale 1's with two alphas; NaN for a replication outside 0 to replications - 1, or where the
// totals do not vary.
double sampleAlpha(const Simulation &setup, std::int64_t replication);

// What a replication's first pair of samples estimates with two alphas: each sample alpha and,
// for the same subjects, the correlation of the totals. NaN for what is not estimated, where
// the totals do not vary, for a replication outside 0 to replications - 1, and without two
// alphas.
struct SampleEstimates
{
    double alpha1;
    double alpha2;
    double correlation;
};
SampleEstimates sampleEstimates(const Simulation &setup, std::int64_t replication);

// The share's Monte Carlo standard error, sqrt(p(1 - p)/R), for counts with replications.
double standardError(std::int64_t count, std::int64_t replications);

// The "Simulation" label's text: each share with its standard error and the inputs it ran on,
// "Power .853 (SE .004), Type I error rate .051 (SE .002), coverage of Feldt's interval .949 (SE
// .002); 10,000 replications of 135 subjects × 5 normal items, ρ₀ = .70, ρ₁ = .80, seed 1.".
// With two alphas the planned test's, then the common test's: "Power .803 (SE .004), Type I
// error rate .050 (SE .002) of the exact test; Feldt's (1969) F test: power .812 (SE .004), Type
// I error rate .059 (SE .002); 10,000 replications of 164 × 10 and 328 × 10 normal items, ρ₁ =
// .70, ρ₂ = .80, seed 1.", for the same subjects "… of 108 subjects × 10 and 10 normal items,
// ρ₁ = .80, ρ₂ = .70, ρ₁₂ = .748, seed 1.". Takes counts of at least one replication from that
// setup; the empty text for none.
std::string resultText(const Simulation &setup, const SimulationCounts &counts);
// The result as one sentence of a report: "By simulation: power .853 (SE .004), …, seed 1.".
// The empty text where resultText() gives none.
std::string reportSentence(const Simulation &setup, const SimulationCounts &counts);

// A finished run: what it counted and the question it ran on, so that it can be shown, kept and
// reported with its inputs after they have changed.
struct SimulationRun
{
    SimulationQuestion question;
    SimulationCounts counts;
    friend bool operator==(const SimulationRun &, const SimulationRun &) = default;
};
// The result text of a run, or the empty text for one that cannot run or whose counts do not
// fit its question.
std::string resultText(const SimulationRun &run);
std::string reportSentence(const SimulationRun &run);

// How many replications a run does between two reports of its progress: about a fiftieth of a
// second's work, or one replication of large samples, and at most 1000. Takes any question.
std::int64_t progressBlock(const SimulationQuestion &question);

} // namespace model::simulation
