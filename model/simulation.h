#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/planning.h"
#include "model/questions.h"

// A check of the planning answers by simulation: samples drawn with a known population alpha,
// tested and bounded with Feldt's F test and interval, the outcomes counted.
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
    Items items = Items::Normal;
    std::int64_t replications = 10'000;
    std::uint64_t seed = defaultSeed; // any value
    friend bool operator==(const SimulationQuestion &, const SimulationQuestion &) = default;
};

// The simulation that checks a question's answer with these inputs: the test with the Test
// answer's subjects or the Power question's, the interval with the Precision answer's. Normal
// items, 10,000 replications and the default seed, which the caller may change. Nothing for Two
// groups or an answer that is not a number of subjects.
std::optional<SimulationQuestion> checkOf(planning::Question question,
                                          const planning::Inputs &inputs);

struct Preparation;
struct SimulationCounts;

// A question ready to run, with what every replication shares worked out once.
class Simulation
{
public:
    const SimulationQuestion &question() const { return m_question; }
    // The correlation of the normal variables behind the items, which gives the items' scores
    // exactly the question's alpha in the population.
    double latentCorrelation() const { return m_latentCorrelation; }

private:
    friend Preparation prepare(const SimulationQuestion &question);
    friend std::optional<SimulationCounts> simulate(const Simulation &, std::int64_t, std::int64_t,
                                                    const std::function<bool()> &);
    friend double sampleAlpha(const Simulation &, std::int64_t);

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
};

struct Preparation
{
    std::optional<Simulation> simulation; // empty when the question cannot run
    std::string reason; // why not, a sentence: "No simulation: …."
};

// Takes any question: replications within replicationLimits, k, alphas, rate and n within
// planning's limits, tails One or Two, a width within planning's limits when given. Five-point
// items must reach the alpha.
Preparation prepare(const SimulationQuestion &question);

// What the replications counted. Counts of pieces add up to the count of the whole.
struct SimulationCounts
{
    std::int64_t replications = 0;
    std::int64_t rejections = 0; // of the null alpha when alpha is the alternative: power
    std::int64_t falseRejections = 0; // when alpha is the null alpha: Type I errors
    std::int64_t covered = 0; // Feldt's interval holds the alternative alpha
    std::int64_t narrow = 0; // the interval is no wider than the question's width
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
// draws two samples a replication, under each alpha; a precision check one.
double expectedSeconds(const SimulationQuestion &question);

// Before a run expected to take longer than longRunSeconds, the question the window asks: "The
// simulation is expected to take about 5 days: 10,000 replications of 10,000,000 subjects × 1000
// items. Start it?"; the empty text for a shorter run.
std::string longRunQuestion(const SimulationQuestion &question);
// The title of the window that asks it.
inline constexpr std::string_view longRunTitle = "Long simulation";

// The sample alpha of the sample a replication draws with the alternative alpha; NaN for a
// replication outside 0 to replications - 1, or where the totals do not vary.
double sampleAlpha(const Simulation &setup, std::int64_t replication);

// The share's Monte Carlo standard error, sqrt(p(1 - p)/R), for counts with replications.
double standardError(std::int64_t count, std::int64_t replications);

// The "Simulation" label's text: each share with its standard error and the inputs it ran on,
// "Power .853 (SE .004), Type I error rate .051 (SE .002), coverage of Feldt's interval .949 (SE
// .002); 10,000 replications of 135 subjects × 5 normal items, ρ₀ = .70, ρ₁ = .80, seed 1.".
// Takes counts of at least one replication from that setup; the empty text for none.
std::string resultText(const Simulation &setup, const SimulationCounts &counts);

} // namespace model::simulation
