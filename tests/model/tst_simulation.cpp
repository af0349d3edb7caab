/*
 * Checks the simulation of reliability tests against answers reached by other roads: exact F
 * distributions from Boost, the planning model's exact power and size, and the tests' published
 * formulas redone by hand. Most checks build a SimulationQuestion from a few shared starting
 * questions, turn it into a Simulation through prepare, and compare the counts of simulate with an
 * expected share, allowing for sampling error. Others hold the rules callers lean on: a seed fixes
 * the counts, pieces and threads add up to the whole run, a cancel is answered inside a sample,
 * and inputs outside their limits are refused with a reason. Helpers that read the second alpha or
 * the width dereference an optional, so they may only be given questions that have it set. Qt Test
 * pairs each check with the function of the same name ending in _data, which supplies its rows.
 */
#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "model/simulation.h"

using namespace model::simulation;
namespace mp = model::planning;
using mp::Design;
using mp::Method;
using mp::Tails;
using namespace Qt::StringLiterals;

// Lets addColumn and QFETCH carry these types through a QVariant. The macro specialises a template
// at global scope, so it has to stand outside every namespace and before the first test that uses
// the type as a column.
Q_DECLARE_METATYPE(SimulationQuestion)
Q_DECLARE_METATYPE(SimulationCounts)
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(mp::Inputs)

namespace model::simulation {

// Gives QCOMPARE a readable text when two sets of counts differ. QCOMPARE finds it by
// argument-dependent lookup, so it must live in the namespace of SimulationCounts, not in the
// anonymous one below.
char *toString(const SimulationCounts &counts)
{
    // Qt Test frees the returned text with delete[], which is why it is copied by qstrdup. The
    // temporary QByteArray lives until the end of the full expression, long enough for that copy.
    return qstrdup(QByteArray("replications " + QByteArray::number(counts.replications)
                              + ", rejections " + QByteArray::number(counts.rejections)
                              + ", false rejections " + QByteArray::number(counts.falseRejections)
                              + ", covered " + QByteArray::number(counts.covered) + ", narrow "
                              + QByteArray::number(counts.narrow) + ", common rejections "
                              + QByteArray::number(counts.commonRejections)
                              + ", common false rejections "
                              + QByteArray::number(counts.commonFalseRejections))
                       .constData());
}

} // namespace model::simulation

namespace {

using FisherF = boost::math::fisher_f_distribution<double>;
using Normal = boost::math::normal_distribution<double>;
using StudentsT = boost::math::students_t_distribution<double>;

// The exact power of Feldt's test: W = (1 - null)/(1 - sample alpha) is lambda times an F
// variable when alpha is the alternative.
double exactPower(const SimulationQuestion &question)
{
    // The F variable has n - 1 and (n - 1)(k - 1) degrees of freedom: 99 and 891 for 100 subjects
    // and 10 items.
    const double between = static_cast<double>(question.n - 1);
    const FisherF f(between, between * static_cast<double>(question.k - 1));
    // Above 1 when the alternative is the higher alpha: .70 against .75 gives .30 / .25 = 1.2,
    // which pushes W upwards, while .80 against .75 gives .20 / .25 = .8 and pushes it down.
    const double lambda = (1.0 - question.nullAlpha) / (1.0 - question.alternativeAlpha);
    const double tail
        = question.tails == Tails::Two ? question.typeOneRate / 2.0 : question.typeOneRate;
    // W exceeds a critical value c just when the F variable exceeds c / lambda, so dividing the
    // quantile by lambda turns the power into a plain tail area.
    const double above = cdf(complement(f, quantile(complement(f, tail)) / lambda));
    const double below = cdf(f, quantile(f, tail) / lambda);
    if (question.tails == Tails::Two)
        return above + below;
    return question.alternativeAlpha > question.nullAlpha ? above : below;
}

// The exact share of Feldt's intervals no wider than the question's width: the width is
// (1 - sample alpha)(F upper - F lower), and 1 - sample alpha is (1 - alpha)/F.
double exactNarrowShare(const SimulationQuestion &question)
{
    // Requires question.width to be set, since it is dereferenced below. The interval has two ends
    // whatever question.tails says, so the rate is halved here without looking at the tails.
    const double between = static_cast<double>(question.n - 1);
    const FisherF f(between, between * static_cast<double>(question.k - 1));
    const double tail = question.typeOneRate / 2.0;
    const double spread = quantile(complement(f, tail)) - quantile(f, tail);
    // The width (1 - alpha) * spread / F is at most the wanted one when F is at least (1 - alpha)
    // * spread / width, hence the upper tail. For alpha .75 and width .15 the F variable must
    // reach .25 / .15, about 1.67, times the spread.
    return cdf(complement(f, (1.0 - question.alternativeAlpha) * spread / *question.width));
}

// Prepares a question that a test expects to be accepted. It returns a value, so QVERIFY, which
// leaves a function by a plain return, cannot be used here; a refusal ends the whole test program
// through qFatal and prints the reason.
Simulation prepared(const SimulationQuestion &question)
{
    Preparation preparation = prepare(question);
    if (!preparation.simulation)
        qFatal("not prepared: %s", preparation.reason.c_str());
    // Moves the Simulation out of the local optional rather than copying it. This is reached only
    // when the optional holds one.
    return *std::move(preparation.simulation);
}

// Both counts are converted before dividing, since integer division would give 0 for every share
// below one.
double share(std::int64_t count, std::int64_t replications)
{
    return static_cast<double>(count) / static_cast<double>(replications);
}

// Within four standard errors of the expected share, the error the expected share has.
bool isNear(std::int64_t count, std::int64_t replications, double expected)
{
    // An expected .05 over 20,000 replications has an error of sqrt(.05 * .95 / 20,000), about
    // .0015, so shares from about .044 to .056 pass. An expected share of exactly 0 or 1 has no
    // error and demands an exact match. The seed is fixed by the question, so a row gives the same
    // verdict on each run, but a change in how samples are drawn can move a count across the
    // limit.
    const double error = std::sqrt(expected * (1.0 - expected) / static_cast<double>(replications));
    return std::abs(share(count, replications) - expected) <= 4.0 * error;
}

const SimulationQuestion example{.k = 5,
                                 .n = 135,
                                 .nullAlpha = .70,
                                 .alternativeAlpha = .80,
                                 .typeOneRate = .05,
                                 .replications = 10'000};

// Setting the width is what turns a question into a precision check. The null alpha is filled in
// but such a check does not read it, as a row of the refusal test shows.
SimulationQuestion precisionAt(std::int64_t n)
{
    return {.k = 5,
            .n = n,
            .nullAlpha = .75,
            .alternativeAlpha = .75,
            .typeOneRate = .05,
            .width = .15,
            .replications = 20'000};
}

// Takes the question by value, so the shared constant example can be passed and stays as it is.
SimulationQuestion withReplications(SimulationQuestion question, std::int64_t replications)
{
    question.replications = replications;
    return question;
}

// Two alphas at the planned sizes: independent groups of 164 × 10 items at .70 and 328 × 10
// at .80, and 108 subjects answering 10 items at .80 and 10 at .70, their totals correlated
// .748.
SimulationQuestion independentGroups(std::int64_t replications = 10'000)
{
    // With a second alpha set, alternativeAlpha is alpha 1 and nullAlpha is not read. The sizes
    // stand in the ratio 328 / 164 = 2, which twoAlphaQuestion works back out.
    return {.k = 10,
            .n = 164,
            .nullAlpha = .70,
            .alternativeAlpha = .70,
            .typeOneRate = .05,
            .second = SecondAlpha{.design = Design::Independent, .k = 10, .n = 328, .alpha = .80},
            .replications = replications};
}

SimulationQuestion sameSubjects(std::int64_t replications = 10'000)
{
    // The second size is 0 because one group of subjects answers both scales, so only question.n
    // counts. The correlation sits just under the most these alphas allow, sqrt(.80 * .70) =
    // .7483; raising either scale's correlation to .749 is refused. Rows that lower an alpha or
    // use five-point items therefore lower the correlation too.
    return {.k = 10,
            .n = 108,
            .nullAlpha = .80,
            .alternativeAlpha = .80,
            .typeOneRate = .05,
            .second = SecondAlpha{.design = Design::SameSubjects,
                                  .k = 10,
                                  .n = 0,
                                  .alpha = .70,
                                  .correlation = .748},
            .replications = replications};
}

// The check's inputs as the planning model's question.
mp::TwoAlphaQuestion twoAlphaQuestion(const SimulationQuestion &question)
{
    // Requires the second alpha. The size of group 2 is passed only as a ratio, so the planning
    // model rounds it back to a count itself; the caller checks with groupTwoSize that 164 and a
    // ratio of 2 give 328 again. For the same subjects the ratio comes out as 0.
    const SecondAlpha &second = *question.second;
    return {.design = second.design,
            .k1 = question.k,
            .k2 = second.k,
            .alpha1 = question.alternativeAlpha,
            .alpha2 = second.alpha,
            .typeOneRate = question.typeOneRate,
            .tails = question.tails,
            .power = .80,
            .sizeRatio = static_cast<double>(second.n) / static_cast<double>(question.n),
            .correlation = second.correlation};
}

// Bounds on W that reject outside them, from a lower and an upper quantile: both with two
// tails, else the one toward the alternative, where alpha 1 the higher makes W low.
std::array<double, 2> onTheAlternativesSide(const SimulationQuestion &question, double lower,
                                            double upper)
{
    // Equal alphas count as alpha 1 the higher, so a one-tailed test then rejects on the low side.
    const bool low = question.alternativeAlpha >= question.second->alpha;
    const bool two = question.tails == Tails::Two;
    // W is a ratio of two positive numbers, so a bound of 0 or infinity is never crossed and
    // switches that side off. For .70 against .80 with one tail the result is 0 and the upper
    // quantile.
    return {two || low ? lower : 0.0,
            two || !low ? upper : std::numeric_limits<double>::infinity()};
}

// The area beyond one critical value: with a rate of .05 it is .025 for two tails and .05 for one.
// The bounds and the formulas below share it so that they agree on the critical values.
double tailOf(const SimulationQuestion &question)
{
    return question.tails == Tails::Two ? question.typeOneRate / 2.0 : question.typeOneRate;
}

// The bounds on W of Feldt's (1969) F test and of Bonett's z test of independent groups.
std::array<double, 2> feldtBounds(const SimulationQuestion &question)
{
    // Group 2 supplies the first degrees of freedom and group 1 the second, because W divides
    // group 1's 1 - alpha by group 2's and each of those is a constant over an F variable led by
    // its own n - 1. For groups of 164 and 328 they are 327 and 163; swapping them would misplace
    // the bounds whenever the sizes differ.
    const FisherF f(static_cast<double>(question.second->n - 1),
                    static_cast<double>(question.n - 1));
    const double tail = tailOf(question);
    return onTheAlternativesSide(question, quantile(f, tail), quantile(complement(f, tail)));
}

// Solves the z test for W: the statistic is ln W, less a difference of biases, over its standard
// error, so it rejects when W leaves exp(bias ± z * error). With 164 and 328 subjects, 10 items
// each and two tails at .05 the error is about .143 and the bounds are about .76 and 1.33.
std::array<double, 2> bonettBounds(const SimulationQuestion &question)
{
    // The bias and variance of ln(1 - sample alpha) for one sample. It needs at least 2 items and
    // 3 subjects, or a divisor becomes zero. For 10 items and 164 subjects the variance is 20 / (9
    // * 162), about .0137.
    const auto parts = [](std::int64_t k, std::int64_t n) {
        const double items = static_cast<double>(k);
        const double subjects = static_cast<double>(n);
        return std::pair{std::log(subjects / (subjects - 1.0)),
                         2.0 * items / ((items - 1.0) * (subjects - 2.0))};
    };
    const auto [bias1, variance1] = parts(question.k, question.n);
    const auto [bias2, variance2] = parts(question.second->k, question.second->n);
    const double z = quantile(complement(Normal(), tailOf(question)));
    const double spread = z * std::sqrt(variance1 + variance2);
    return onTheAlternativesSide(question, std::exp(bias1 - bias2 - spread),
                                 std::exp(bias1 - bias2 + spread));
}

// The chance that a test of independent groups rejects, from W's distribution with equal alphas:
// with the question's alphas W is (1 - alpha 1)/(1 - alpha 2) times that.
double ratioTestRejects(const SimulationQuestion &question, const std::array<double, 2> &bounds,
                        bool equalAlphas)
{
    // Alphas .70 and .80 give c = .30 / .20 = 1.5, so W lies below w with the chance that its
    // equal-alpha form lies below w / 1.5. With equalAlphas the same bounds give the size of the
    // test instead of its power.
    const double c
        = equalAlphas ? 1.0 : (1.0 - question.alternativeAlpha) / (1.0 - question.second->alpha);
    // The chance that W lies below a bound. The infinite bound of a one-tailed test is answered
    // here as certainty, so the model's distribution is not asked for a value at infinity.
    const auto below = [&](double w) {
        if (std::isinf(w))
            return 1.0;
        return mp::ratioNullDistribution(question.k, question.n, question.second->k,
                                         question.second->n, w / c);
    };
    // The area below the lower bound plus the area above the upper one. With one tail towards high
    // W the first term is the area below 0 and only the second is left.
    return below(bounds[0]) + 1.0 - below(bounds[1]);
}

// Whether the planned and the common test reject a pair of samples, from its estimates by the
// tests' published formulas; the exact test's bounds are the model's.
std::array<bool, 2> rejectsByFormula(const SimulationQuestion &question,
                                     const std::array<double, 2> &exactBounds,
                                     const SampleEstimates &estimates)
{
    // Requires the second alpha. It works from the estimates of one pair alone and shares no code
    // with simulate beyond the bounds handed in, so a slip in the simulation's formulas shows up
    // as a disagreement.
    const SecondAlpha &second = *question.second;
    const double a1 = estimates.alpha1;
    const double a2 = estimates.alpha2;
    const double k1 = static_cast<double>(question.k);
    const double k2 = static_cast<double>(second.k);
    const double tail = tailOf(question);
    const bool two = question.tails == Tails::Two;
    // Has to use the same >= as onTheAlternativesSide, or a one-tailed test with equal alphas
    // would look at different sides in the two places.
    const bool firstHigher = question.alternativeAlpha >= second.alpha;
    // The parameter low says that the alternative makes this statistic negative. With two tails it
    // is ignored and both ends reject; with one tail only the end it names does. A statistic equal
    // to the critical value does not reject.
    const auto outside = [two](double statistic, double critical, bool low) {
        return ((two || low) && statistic < -critical) || ((two || !low) && statistic > critical);
    };
    const double z = quantile(complement(Normal(), tail));
    if (second.design == Design::SameSubjects) {
        const double n = static_cast<double>(question.n);
        const double r2 = estimates.correlation * estimates.correlation;
        // A higher alpha 1 makes the ratio less than 1 and this statistic negative. For estimates
        // .80 and .70 correlated .748, 10 items each and 108 subjects, it is ln(.20 / .30) / .144,
        // about -2.81. The term 4 r² takes off what the two estimates share by coming from the
        // same subjects.
        const double logRatio = std::log((1.0 - a1) / (1.0 - a2))
            / std::sqrt((2.0 * k1 / (k1 - 1.0) + 2.0 * k2 / (k2 - 1.0) - 4.0 * r2) / (n - 2.0));
        // Here a higher alpha 1 gives a positive value, the opposite of the log ratio. The same
        // numbers as above give .10 * sqrt(106) / .325, about 3.17.
        const double t = (a1 - a2) * std::sqrt(n - 2.0)
            / std::sqrt(4.0 * (1.0 - a1) * (1.0 - a2) * (1.0 - r2));
        // Because the two statistics have opposite signs, the side is passed as firstHigher to one
        // and as its negation to the other. Giving both the same side would make a one-tailed row
        // look away from the alternative in one of them.
        return {outside(logRatio, z, firstHigher),
                outside(t, quantile(complement(StudentsT(n - 2.0), tail)), !firstHigher)};
    }
    const double n1 = static_cast<double>(question.n);
    const double n2 = static_cast<double>(second.n);
    const double w = (1.0 - a1) / (1.0 - a2);
    // A W equal to a bound is kept, in line with the strict comparisons used for the z and t
    // statistics.
    const auto within = [w](const std::array<double, 2> &bounds) {
        return w >= bounds[0] && w <= bounds[1];
    };
    bool planned = false;
    // The exact test's bounds come from the caller, who computes them once per question, and are
    // cut down to the alternative's side here. They are read in this branch only, so the other
    // tests may pass zeros.
    if (second.method == Method::Exact) {
        planned = !within(onTheAlternativesSide(question, exactBounds[0], exactBounds[1]));
    } else {
        // The statistic itself rather than bonettBounds, so the z test is checked in the form in
        // which it is written. The two bias terms have opposite signs because they correct the two
        // logarithms being subtracted.
        const double bonett = (std::log(1.0 - a1) - std::log(n1 / (n1 - 1.0)) - std::log(1.0 - a2)
                               + std::log(n2 / (n2 - 1.0)))
            / std::sqrt(2.0 * k1 / ((k1 - 1.0) * (n1 - 2.0))
                        + 2.0 * k2 / ((k2 - 1.0) * (n2 - 2.0)));
        planned = outside(bonett, z, firstHigher);
    }
    return {planned, !within(feldtBounds(question))};
}

// The population alpha of k five-point items with this latent correlation, by another road
// than the model's: given the common part z, the items are independent, so the covariance of
// two items is the variance over z of an item's expected score, an integral over z.
double fivePointAlpha(Items items, double r, std::int64_t k)
{
    // Meant for the five-point kinds only: normal items have shares that sum to 0 and so no cuts.
    // The correlation r must lie below 1, since the score given z divides by sqrt(1 - r).
    const std::array<double, 5> shares = categoryShares(items);
    std::array<double, 4> cuts{};
    double below = 0;
    // Five categories need four cuts, each the normal quantile of the shares added up so far. The
    // fifth share is left out because its cut would lie at infinity.
    for (std::size_t cut = 0; cut < cuts.size(); ++cut) {
        below += shares[cut];
        cuts[cut] = quantile(Normal(), below);
    }
    // An item is sqrt(r) z plus independent noise of variance 1 - r, and its score is 1 plus the
    // number of cuts it passes. The expected score is therefore 1 plus the chances of passing each
    // cut, and runs from 1 to 5 as z rises when r is above 0.
    const auto expectedScore = [&cuts, r](double z) {
        double score = 1;
        for (const double cut : cuts)
            score += cdf(Normal(), (std::sqrt(r) * z - cut) / std::sqrt(1.0 - r));
        return score;
    };
    using Integral = boost::math::quadrature::gauss_kronrod<double, 61>;
    const double infinity = std::numeric_limits<double>::infinity();
    const auto density = [](double z) {
        return pdf(Normal(), z);
    };
    // Both integrals ask for a far tighter tolerance than the 1e-9 the callers allow on alpha,
    // because the covariance is a difference of two numbers that can lie close together.
    const double mean = Integral::integrate([&](double z) { return density(z) * expectedScore(z); },
                                            -infinity, infinity, 15, 1e-14);
    const double square
        = Integral::integrate([&](double z) { return density(z) * std::pow(expectedScore(z), 2); },
                              -infinity, infinity, 15, 1e-14);
    // Items are independent once z is known, so all they have in common is the spread of the
    // expected score: the mean of its square less the square of its mean.
    const double covariance = square - mean * mean;

    // The variance of one item comes straight from the category shares, without z, because it also
    // holds the item's own noise that the covariance leaves out.
    double scoreMean = 0;
    double scoreSquare = 0;
    for (std::size_t category = 0; category < shares.size(); ++category) {
        const double score = static_cast<double>(category + 1);
        scoreMean += shares[category] * score;
        scoreSquare += shares[category] * score * score;
    }
    const double variance = scoreSquare - scoreMean * scoreMean;
    const double count = static_cast<double>(k);
    // Alpha from one variance and one covariance, which is enough because all items are alike. If
    // the covariance is 4/9 of the variance, 5 items give (5 * 4/9) / (1 + 4 * 4/9) = 2.222 /
    // 2.778 = .80.
    return count * covariance / (variance + (count - 1.0) * covariance);
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once for each row of its _data partner,
// matched by name alone, so the two must be renamed together. The slots standardError and
// resultText hide the functions of the same name in model::simulation, which is why those calls
// are written with their full namespace.
class tst_Simulation : public QObject
{
    Q_OBJECT
private slots:
    void exactAnswersMatchTheReferences();
    void testAgreesWithTheExactF_data();
    void testAgreesWithTheExactF();
    void precisionAgreesWithTheExactF_data();
    void precisionAgreesWithTheExactF();
    void twoAlphasAgreeWithTheExactTests_data();
    void twoAlphasAgreeWithTheExactTests();
    void eachRejectionFollowsFromTheEstimates_data();
    void eachRejectionFollowsFromTheEstimates();
    void twoSamplesHaveTheirAlphas_data();
    void twoSamplesHaveTheirAlphas();
    void checksTheTwoAlphaAnswer_data();
    void checksTheTwoAlphaAnswer();
    void fivePointItemsHaveTheAlpha_data();
    void fivePointItemsHaveTheAlpha();
    void sampleAlphasCentreOnTheAlpha_data();
    void sampleAlphasCentreOnTheAlpha();
    void sameSeedSameCounts_data();
    void sameSeedSameCounts();
    void piecesAddUpToTheWhole_data();
    void piecesAddUpToTheWhole();
    void threadsAddUpToTheWhole_data();
    void threadsAddUpToTheWhole();
    void seedsDiffer();
    void looksForCancelAsItDraws_data();
    void looksForCancelAsItDraws();
    void cancelStopsInsideASample_data();
    void cancelStopsInsideASample();
    void asksBeforeALongRun_data();
    void asksBeforeALongRun();
    void refusesInputsOutsideTheirLimits_data();
    void refusesInputsOutsideTheirLimits();
    void choiceTexts_data();
    void choiceTexts();
    void standardError_data();
    void standardError();
    void resultText_data();
    void resultText();
};

// The exact answers the simulations are held to, against values computed elsewhere.
void tst_Simulation::exactAnswersMatchTheReferences()
{
    // Guards the yardsticks themselves, since a wrong exactPower would make the simulation look
    // wrong or hide an error in it. Each tolerance follows the precision of its reference, such as
    // half a unit in the sixth decimal for .351177 and in the fourth for .4893.
    SimulationQuestion question{.k = 10,
                                .n = 100,
                                .nullAlpha = .70,
                                .alternativeAlpha = .75,
                                .typeOneRate = .05,
                                .tails = Tails::One};
    QVERIFY(std::abs(exactPower(question) - .351177) < 5e-7);
    question.tails = Tails::Two;
    QVERIFY(std::abs(exactPower(question) - .248619) < 5e-7);
    QVERIFY(std::abs(exactNarrowShare(precisionAt(109)) - .4893) < 5e-5);
    QVERIFY(std::abs(exactNarrowShare(precisionAt(138)) - .80) < .005);
}

void tst_Simulation::testAgreesWithTheExactF_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    const SimulationQuestion oneTailed{.k = 10,
                                       .n = 100,
                                       .nullAlpha = .70,
                                       .alternativeAlpha = .75,
                                       .typeOneRate = .05,
                                       .tails = Tails::One,
                                       .replications = 20'000};
    SimulationQuestion twoTailed = oneTailed;
    twoTailed.tails = Tails::Two;
    // Turns the alternative round, to .80 against .75, so that the one-tailed test has to reject
    // for low W instead of high.
    SimulationQuestion downwards = oneTailed;
    downwards.nullAlpha = .80;
    // Small enough to work by hand: the F variable has 2 and 2 degrees of freedom, so its upper
    // tail at x is 1 / (1 + x) and the critical values at .05 each are 19 and 1/19. With lambda =
    // .30 / .05 = 6 the power is 1 / (1 + 19/6) + 1/115, about .249.
    SimulationQuestion smallest = twoTailed;
    smallest.k = 2;
    smallest.n = 3;
    smallest.alternativeAlpha = .95;
    smallest.typeOneRate = .10;

    QTest::newRow("k 10, .70 against .75, n 100, one tail") << oneTailed;
    QTest::newRow("the same, two tails") << twoTailed;
    QTest::newRow("one tail downwards, .80 against .75") << downwards;
    QTest::newRow("the smallest sample: 3 subjects, 2 items") << smallest;
}

void tst_Simulation::testAgreesWithTheExactF()
{
    QFETCH(SimulationQuestion, question);
    const double power = exactPower(question);
    // One run feeds three independent checks: power, size and coverage. Coverage is held to 1
    // minus the rate in the one-tailed rows too, because the interval keeps two ends whatever the
    // test does.
    const SimulationCounts counts = simulate(prepared(question));
    QCOMPARE(counts.replications, question.replications);
    QVERIFY2(isNear(counts.rejections, counts.replications, power),
             qPrintable(QString::number(share(counts.rejections, counts.replications))));
    QVERIFY2(isNear(counts.falseRejections, counts.replications, question.typeOneRate),
             qPrintable(QString::number(share(counts.falseRejections, counts.replications))));
    QVERIFY2(isNear(counts.covered, counts.replications, 1.0 - question.typeOneRate),
             qPrintable(QString::number(share(counts.covered, counts.replications))));
    // Without a width there is nothing to call narrow, so this count has to stay at zero.
    QCOMPARE(counts.narrow, 0);
}

void tst_Simulation::precisionAgreesWithTheExactF_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    // The three sizes put the expected share at different heights: about .49 at 109 subjects and
    // .80 at 138, and lower still at 30, where intervals are wider.
    QTest::newRow("k 5, .75, width .15, n 109") << precisionAt(109);
    QTest::newRow("the same at n 138") << precisionAt(138);
    QTest::newRow("the same at n 30") << precisionAt(30);
}

void tst_Simulation::precisionAgreesWithTheExactF()
{
    QFETCH(SimulationQuestion, question);
    // The expected share comes from the F distribution alone, so agreement tests the drawing of
    // samples as well as the interval built on them.
    const double narrowShare = exactNarrowShare(question);
    const SimulationCounts counts = simulate(prepared(question));
    QVERIFY2(isNear(counts.narrow, counts.replications, narrowShare),
             qPrintable(QString::number(share(counts.narrow, counts.replications))));
    QVERIFY2(isNear(counts.covered, counts.replications, 1.0 - question.typeOneRate),
             qPrintable(QString::number(share(counts.covered, counts.replications))));
    // A precision check tests nothing.
    QCOMPARE(counts.rejections, 0);
    QCOMPARE(counts.falseRejections, 0);
}

void tst_Simulation::twoAlphasAgreeWithTheExactTests_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    // Replaces the second alpha as a whole, so the fields not named here go back to their defaults
    // instead of keeping those of independentGroups.
    SimulationQuestion equalGroups = independentGroups();
    equalGroups.k = 8;
    equalGroups.n = 77;
    equalGroups.alternativeAlpha = .85;
    equalGroups.second = SecondAlpha{.design = Design::Independent, .k = 8, .n = 77, .alpha = .70};
    // Half the replications widen the allowance by a factor of sqrt(2): around a power of .80 it
    // is about .023 instead of .016.
    SimulationQuestion bonett = independentGroups(5'000);
    bonett.second->method = Method::Approximation;
    SimulationQuestion oneTailed = independentGroups(5'000);
    oneTailed.tails = Tails::One;
    SimulationQuestion downwards = equalGroups;
    downwards.tails = Tails::One;
    SimulationQuestion sameOneTailed = sameSubjects();
    sameOneTailed.tails = Tails::One;

    QTest::newRow("independent, 8 and 8 items, .85 against .70, 77 and 77") << equalGroups;
    QTest::newRow("independent, 10 and 10 items, .70 against .80, 164 and 328")
        << independentGroups();
    QTest::newRow("the same, Bonett's z test") << bonett;
    QTest::newRow("the same, one tail: W high") << oneTailed;
    // Equal groups: W's null distribution is that of 1/W, so Feldt's F test has the same size
    // in either tail.
    QTest::newRow("77 and 77, one tail: W low") << downwards;
    QTest::newRow("same subjects, 10 and 10 items, .80 against .70, totals .748, 108")
        << sameSubjects();
    QTest::newRow("the same, one tail") << sameOneTailed;
}

// Under Feldt's model the exact test's power is exact, and so are the chances that Bonett's
// z test and Feldt's (1969) F test reject, from W's distribution. For the same subjects the
// power with the totals' correlation known is what the z test with the sample's correlation
// reaches, and its size the rate.
void tst_Simulation::twoAlphasAgreeWithTheExactTests()
{
    QFETCH(SimulationQuestion, question);
    const SecondAlpha &second = *question.second;
    const SimulationCounts counts = simulate(prepared(question));
    QCOMPARE(counts.replications, question.replications);
    // The interval counts belong to questions about one alpha. For two alphas neither is kept, and
    // one comparison of the sum covers both.
    QCOMPARE(counts.covered + counts.narrow, 0);

    // Starts from the expected values of the exact test and of the same-subjects test; the branch
    // below replaces them only where Bonett's z test was planned, whose size is not exactly the
    // rate.
    double power = mp::power(twoAlphaQuestion(question), question.n, Method::Exact);
    double size = question.typeOneRate;
    if (second.design == Design::Independent) {
        // The model's power is worked out from a ratio, so this makes sure that the ratio leads
        // back to the group size the simulation draws. If rounding gave another size, the two
        // would be compared for different plans.
        QCOMPARE(mp::groupTwoSize(question.n, twoAlphaQuestion(question).sizeRatio), second.n);
        if (second.method == Method::Approximation) {
            power = ratioTestRejects(question, bonettBounds(question), false);
            size = ratioTestRejects(question, bonettBounds(question), true);
        }
        // The common test is checked in every row of independent groups, whichever test is
        // planned. Its degrees of freedom ignore the numbers of items, so its size is taken from
        // feldtFTestSize and not assumed to be the rate.
        const double feldtPower = ratioTestRejects(question, feldtBounds(question), false);
        const double feldtSize = mp::feldtFTestSize(question.k, question.n, second.k, second.n,
                                                    question.typeOneRate, question.tails);
        QVERIFY2(isNear(counts.commonRejections, counts.replications, feldtPower),
                 qPrintable(QString::number(share(counts.commonRejections, counts.replications))
                            + u" against "_s + QString::number(feldtPower)));
        QVERIFY2(
            isNear(counts.commonFalseRejections, counts.replications, feldtSize),
            qPrintable(QString::number(share(counts.commonFalseRejections, counts.replications))
                       + u" against "_s + QString::number(feldtSize)));
    }
    QVERIFY2(isNear(counts.rejections, counts.replications, power),
             qPrintable(QString::number(share(counts.rejections, counts.replications))
                        + u" against "_s + QString::number(power)));
    QVERIFY2(isNear(counts.falseRejections, counts.replications, size),
             qPrintable(QString::number(share(counts.falseRejections, counts.replications))
                        + u" against "_s + QString::number(size)));
}

void tst_Simulation::eachRejectionFollowsFromTheEstimates_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    // Sizes at which each test rejects some samples and keeps others.
    SimulationQuestion exact = independentGroups(1'000);
    // Far below the planned 164 and 328, so that the power is neither near 0 nor near 1 within the
    // few replications the test looks at.
    exact.n = 60;
    exact.second->n = 90;
    SimulationQuestion bonett = exact;
    bonett.second->method = Method::Approximation;
    bonett.tails = Tails::One;
    // Alpha 1 is now the higher, which turns the rejecting side to low W, and the unequal numbers
    // of items would expose a formula that mixed up k1 and k2.
    SimulationQuestion downwards = exact;
    downwards.alternativeAlpha = .85;
    downwards.second->k = 4;
    downwards.tails = Tails::One;
    SimulationQuestion same = sameSubjects(1'000);
    same.n = 50;
    // Alpha 1 is the lower here, .60 against .70, so with one tail z has to be high and t low. The
    // correlation drops to .40, under the limit sqrt(.60 * .70), about .648.
    SimulationQuestion sameUpwards = same;
    sameUpwards.alternativeAlpha = .60;
    sameUpwards.second->k = 5;
    sameUpwards.second->correlation = .40;
    sameUpwards.tails = Tails::One;
    SimulationQuestion skewed = same;
    skewed.items = Items::FivePointSkewed;
    skewed.second->correlation = .60;

    QTest::newRow("the exact test and Feldt's F test") << exact;
    QTest::newRow("Bonett's z test, one tail: W high") << bonett;
    QTest::newRow("the exact test, one tail: W low") << downwards;
    QTest::newRow("the log-ratio z test and Feldt's t test") << same;
    QTest::newRow("the same, one tail: z high, t low") << sameUpwards;
    QTest::newRow("the same, skewed five-point items") << skewed;
}

// Replication by replication, the first pair's rejections are those the tests' formulas give
// for its estimates.
void tst_Simulation::eachRejectionFollowsFromTheEstimates()
{
    QFETCH(SimulationQuestion, question);
    // The question asks for 1,000 replications, the fewest allowed, but only the first 300 are
    // run, one at a time, so that each can be set beside its own estimates.
    const Simulation setup = prepared(question);
    constexpr std::int64_t replications = 300;
    const SecondAlpha &second = *question.second;
    // Worked out once, before the loop, because they depend on the question and not on the
    // samples. The same subjects have no such bounds; the zeros given instead are never read.
    const std::array<double, 2> exactBounds = second.design == Design::Independent
        ? mp::ratioRejectionBounds(question.k, question.n, second.k, second.n, question.typeOneRate,
                                   question.tails)
        : std::array<double, 2>{};
    std::array<std::int64_t, 2> rejected{};
    for (std::int64_t replication = 0; replication < replications; ++replication) {
        // simulate and sampleEstimates are both asked for the same replication number and must
        // draw the same first pair. If one of them drew its numbers in another order, the
        // rejections would stop matching.
        const SimulationCounts counts = simulate(setup, replication, 1);
        const std::array<bool, 2> expected
            = rejectsByFormula(question, exactBounds, sampleEstimates(setup, replication));
        // The bool is turned into a 64-bit integer because QCOMPARE wants both sides of one type.
        // A single replication can only count 0 or 1.
        QCOMPARE(counts.rejections, std::int64_t{expected[0]});
        QCOMPARE(counts.commonRejections, std::int64_t{expected[1]});
        rejected[0] += expected[0];
        rejected[1] += expected[1];
    }
    // Keeps the comparison from passing for nothing: a row in which a test rejected all samples or
    // none would not show that its critical value is right.
    for (const std::int64_t count : rejected)
        QVERIFY2(count > 0 && count < replications, qPrintable(QString::number(count)));
}

void tst_Simulation::twoSamplesHaveTheirAlphas_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    for (const Items items : allItems) {
        const QByteArray kind = itemsText(items).data();
        SimulationQuestion planned = sameSubjects(1'000);
        planned.items = items;
        planned.second->correlation = .70;
        // Pushes the two scales far apart, in number of items and in alpha. The totals could
        // correlate at most sqrt(.95 * .30), about .53, so .40 leaves room for the five-point
        // kinds as well.
        SimulationQuestion apart = planned;
        apart.k = 2;
        apart.alternativeAlpha = .95;
        apart.second->k = 20;
        apart.second->alpha = .30;
        apart.second->correlation = .40;
        // Bonett's bounds: the exact test's at 200,000 subjects are not what is checked here.
        SimulationQuestion groups = independentGroups(1'000);
        groups.items = items;
        groups.k = 3;
        groups.second->k = 40;
        groups.second->method = Method::Approximation;
        QTest::addRow("%s, same subjects, .80 and .70, totals .70", kind.constData()) << planned;
        QTest::addRow("%s, same subjects, 2 items at .95, 20 at .30, totals .40", kind.constData())
            << apart;
        QTest::addRow("%s, independent groups, 3 items at .70, 40 at .80", kind.constData())
            << groups;
    }
}

// The whole chain for two samples: one very large pair's alphas, and the same subjects' totals'
// correlation, are the population's within five of their standard errors. Five-point items'
// latent correlation gives group or scale 2 its alpha.
void tst_Simulation::twoSamplesHaveTheirAlphas()
{
    // The size is set here and not in the rows, so alphaError can use one n for both samples. For
    // the same subjects the second size plays no part.
    QFETCH(SimulationQuestion, question);
    SecondAlpha &second = *question.second;
    question.n = 200'000;
    second.n = 200'000;
    const Simulation setup = prepared(question);
    const SampleEstimates estimates = sampleEstimates(setup, 0);
    const double n = static_cast<double>(question.n);
    // The normal-theory standard error of a sample alpha. For 10 items, alpha .80 and 200,000
    // subjects it is .20 * sqrt(20 / (9 * 199,998)), about .00067, so the estimate may miss by
    // about .0033.
    const auto alphaError = [n](std::int64_t items, double alpha) {
        const double k = static_cast<double>(items);
        return (1.0 - alpha) * std::sqrt(2.0 * k / ((k - 1.0) * (n - 2.0)));
    };
    QVERIFY2(std::abs(estimates.alpha1 - question.alternativeAlpha)
                 < 5.0 * alphaError(question.k, question.alternativeAlpha),
             qPrintable(QString::number(estimates.alpha1)));
    QVERIFY2(std::abs(estimates.alpha2 - second.alpha) < 5.0 * alphaError(second.k, second.alpha),
             qPrintable(QString::number(estimates.alpha2)));
    // An exact comparison: both functions must describe the same first sample of the same
    // replication.
    QCOMPARE(sampleAlpha(setup, 0), estimates.alpha1);
    if (second.design == Design::SameSubjects) {
        // The large-sample standard error of a correlation. At .70 it is .51 / sqrt(200,000),
        // about .0011, which allows a miss of about .006.
        const double error = (1.0 - second.correlation * second.correlation) / std::sqrt(n);
        QVERIFY2(std::abs(estimates.correlation - second.correlation) < 5.0 * error,
                 qPrintable(QString::number(estimates.correlation)));
        QVERIFY(setup.trueCorrelation() > 0.0 && setup.trueCorrelation() <= 1.0);
    } else {
        // Two separate groups have no pairs of totals to correlate, and the estimate says so with
        // NaN, not with a 0 that could pass for a finding.
        QVERIFY(std::isnan(estimates.correlation));
    }
    // Only the five-point kinds need this check, where the latent correlation has to be searched
    // for so that the scores, not the latent values, have the wanted alpha.
    if (question.items != Items::Normal) {
        const double alpha2
            = fivePointAlpha(question.items, setup.secondLatentCorrelation(), second.k);
        QVERIFY2(std::abs(alpha2 - second.alpha) < 1e-9, qPrintable(QString::number(alpha2)));
    }
}

void tst_Simulation::checksTheTwoAlphaAnswer_data()
{
    QTest::addColumn<mp::Inputs>("inputs");

    using mp::Input;
    // One set of inputs holds separate fields for groups and for scales. The rows give them
    // different numbers, 8 and 12 items against 10 and 6, so a check that read the fields of the
    // wrong design would be caught.
    mp::Inputs groups = mp::startingInputs(mp::exampleQuestion());
    groups[Input::Items1] = 8;
    groups[Input::Items2] = 12;
    groups[Input::Alpha1] = .85;
    groups[Input::Alpha2] = .70;
    groups[Input::SizeRatio] = 1.5;
    mp::Inputs approximation = groups;
    approximation.method = Method::Approximation;
    approximation.tails = Tails::One;
    mp::Inputs same = groups;
    same.design = Design::SameSubjects;
    same[Input::ScaleItems1] = 10;
    same[Input::ScaleItems2] = 6;
    same[Input::ScaleAlpha1] = .80;
    same[Input::ScaleAlpha2] = .70;
    same[Input::Correlation] = .50;
    // With both alphas at .85 there is no difference to detect, so the answer is not a finite
    // number and no check may be offered.
    mp::Inputs equal = groups;
    equal[Input::Alpha2] = .85;

    QTest::newRow("independent groups, exact") << groups;
    QTest::newRow("independent groups, Bonett's z test, one tail") << approximation;
    QTest::newRow("same subjects") << same;
    QTest::newRow("equal alphas: no number of subjects") << equal;
}

// The check draws the answer's groups, or its subjects, with the inputs' items and alphas and
// runs the test the answer plans.
void tst_Simulation::checksTheTwoAlphaAnswer()
{
    QFETCH(mp::Inputs, inputs);
    const mp::Answer answer = mp::specOf(mp::Question::TwoAlphas).answer(inputs);
    const auto &size = std::get<mp::SampleSize>(answer);
    const std::optional<SimulationQuestion> check = checkOf(mp::Question::TwoAlphas, inputs);
    // A check exists exactly when the answer is a finite number of subjects. This is compared in
    // both directions before the early return, so the row without a check still tests something.
    QCOMPARE(check.has_value(), size.outcome == mp::SampleSize::Outcome::Finite);
    if (!check)
        return;
    const mp::TwoAlphaQuestion planned = mp::twoAlphaQuestion(inputs);
    const bool same = inputs.design == Design::SameSubjects;
    QVERIFY(check->second.has_value());
    const SecondAlpha &second = *check->second;
    QCOMPARE(second.design, inputs.design);
    QCOMPARE(check->k, planned.k1);
    QCOMPARE(second.k, planned.k2);
    QCOMPARE(check->alternativeAlpha, planned.alpha1);
    QCOMPARE(second.alpha, planned.alpha2);
    QCOMPARE(check->typeOneRate, planned.typeOneRate);
    QCOMPARE(check->tails, planned.tails);
    QCOMPARE(check->n, size.n);
    // Each design compares only what it uses: the correlation for the same subjects, the second
    // size and the choice of test for independent groups.
    if (same) {
        QCOMPARE(second.correlation, planned.correlation);
    } else {
        QCOMPARE(second.n, mp::groupTwoSize(size.n, planned.sizeRatio));
        QCOMPARE(second.method, inputs.method);
    }
    // An empty reason means that the question can be run as it stands, so an answer within these
    // inputs does not lead the user to a refusal.
    QCOMPARE(prepare(*check).reason, std::string());
}

void tst_Simulation::fivePointItemsHaveTheAlpha_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<qint64>("k");
    QTest::addColumn<double>("alpha");

    // These rows reach very different item correlations, alpha / (k - (k - 1) alpha): about .02
    // for 20 items at .30, .50 for 1000 items at .999, and .998 for 2 items at .999, where the
    // latent correlation is pressed towards 1.
    for (const Items items : {Items::FivePointSymmetric, Items::FivePointSkewed}) {
        const QByteArray kind = itemsText(items).data();
        QTest::addRow("%s, 5 items, .80", kind.constData()) << items << qint64(5) << .80;
        QTest::addRow("%s, 2 items, .95", kind.constData()) << items << qint64(2) << .95;
        QTest::addRow("%s, 20 items, .30", kind.constData()) << items << qint64(20) << .30;
        QTest::addRow("%s, 1000 items, .999", kind.constData()) << items << qint64(1000) << .999;
        QTest::addRow("%s, 2 items, .999", kind.constData()) << items << qint64(2) << .999;
    }
}

void tst_Simulation::fivePointItemsHaveTheAlpha()
{
    QFETCH(Items, items);
    QFETCH(qint64, k);
    QFETCH(double, alpha);
    SimulationQuestion question = example;
    question.items = items;
    question.k = k;
    question.alternativeAlpha = alpha;
    // The latent correlation that prepare found is put through fivePointAlpha, which must lead
    // back to the alpha asked for. The check for r below 1 comes first because that function
    // divides by sqrt(1 - r).
    const double r = prepared(question).latentCorrelation();
    QVERIFY(r > 0.0 && r < 1.0);
    QVERIFY2(std::abs(fivePointAlpha(items, r, k) - alpha) < 1e-9,
             qPrintable(QString::number(fivePointAlpha(items, r, k), 'g', 12)));
}

void tst_Simulation::sampleAlphasCentreOnTheAlpha_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<double>("alpha");

    for (const Items items : allItems) {
        const QByteArray kind = itemsText(items).data();
        QTest::addRow("%s, .80", kind.constData()) << items << .80;
        QTest::addRow("%s, .40", kind.constData()) << items << .40;
    }
}

// The whole chain, from the latent cuts to the scores: one very large sample's alpha, and the
// mean of many moderate ones, are the population's within five of their standard errors, as
// normal theory has them, and the estimate's small downward bias.
void tst_Simulation::sampleAlphasCentreOnTheAlpha()
{
    QFETCH(Items, items);
    QFETCH(double, alpha);
    SimulationQuestion question = example;
    question.items = items;
    question.alternativeAlpha = alpha;
    question.replications = 1'000;
    // Captures the question by reference, so each call uses the n set last. For 5 items and alpha
    // .80 it gives about .0007 at 200,000 subjects and about .010 at 1,000; capturing a copy would
    // freeze the starting size.
    const auto error = [&question, alpha] {
        const double k = static_cast<double>(question.k);
        return (1.0 - alpha)
            * std::sqrt(2.0 * k / ((k - 1.0) * static_cast<double>(question.n - 2)));
    };

    question.n = 200'000;
    const double large = sampleAlpha(prepared(question), 0);
    QVERIFY2(std::abs(large - alpha) < 5.0 * error(), qPrintable(QString::number(large)));

    // Averaging 1,000 samples shrinks the error by sqrt(1,000), to about .0003 for alpha .80, so a
    // small systematic shift shows here that a single sample would hide. The question is prepared
    // again because its size has changed.
    question.n = 1'000;
    const Simulation moderate = prepared(question);
    double sum = 0;
    for (std::int64_t replication = 0; replication < question.replications; ++replication)
        sum += sampleAlpha(moderate, replication);
    const double mean = sum / static_cast<double>(question.replications);
    // The mean of 1/F is (n - 1) / (n - 3), so 1 - sample alpha is on average too large by 2 (1 -
    // alpha) / (n - 3): about .0004 for alpha .80 and 1,000 subjects. It is added to the allowance
    // on both sides.
    const double bias = 2.0 * (1.0 - alpha) / static_cast<double>(question.n - 3);
    QVERIFY2(std::abs(mean - alpha)
                 < 5.0 * error() / std::sqrt(static_cast<double>(question.replications)) + bias,
             qPrintable(QString::number(mean)));
}

void tst_Simulation::sameSeedSameCounts_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    for (const Items items : allItems) {
        // Pairs each kind of item with both a test and a precision check, and the latter also with
        // a seed other than the default, so that repeatability does not rest on one path.
        SimulationQuestion test = withReplications(example, 2'000);
        test.items = items;
        SimulationQuestion precision = withReplications(precisionAt(109), 2'000);
        precision.items = items;
        precision.seed = 12345;
        const QByteArray kind = itemsText(items).data();
        QTest::addRow("%s, test", kind.constData()) << test;
        QTest::addRow("%s, precision", kind.constData()) << precision;
    }
}

void tst_Simulation::sameSeedSameCounts()
{
    QFETCH(SimulationQuestion, question);
    // The question is prepared afresh for each run, so equal counts show that the result depends
    // on the question and its seed alone, not on state left in a Simulation.
    const SimulationCounts first = simulate(prepared(question));
    QCOMPARE(simulate(prepared(question)), first);
    QCOMPARE(first.replications, question.replications);
    // Each count is a real count: neither nothing nor everything.
    QVERIFY(first.covered > 0 && first.covered < first.replications);
}

void tst_Simulation::piecesAddUpToTheWhole_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<QList<qint64>>("starts");

    SimulationQuestion skewed = withReplications(example, 3'001);
    skewed.items = Items::FivePointSkewed;
    // Starts must begin at 0 and rise, since each piece ends where the next begins and the last at
    // the number of replications. With 3,001 replications the pieces hold 1, 37, 962, 1, 1998, 1
    // and 1.
    const QList<qint64> uneven{0, 1, 38, 1000, 1001, 2999, 3000};
    QTest::newRow("normal items, uneven pieces") << withReplications(example, 3'001) << uneven;
    QTest::newRow("skewed five-point items, uneven pieces") << skewed << uneven;
    QTest::newRow("precision, one piece a replication at the start")
        << withReplications(precisionAt(50), 1'000) << QList<qint64>{0, 1, 2, 3, 4, 5};
    SimulationQuestion groups = independentGroups(3'001);
    groups.n = 30;
    groups.second->n = 45;
    groups.second->method = Method::Approximation;
    groups.items = Items::FivePointSkewed;
    SimulationQuestion same = sameSubjects(3'001);
    same.n = 40;
    QTest::newRow("independent groups, skewed five-point items, uneven pieces") << groups << uneven;
    QTest::newRow("same subjects, uneven pieces") << same << uneven;
}

// Each piece runs from its start to the next; the whole also from pieces that reach past
// either end, and not at all from pieces outside it.
void tst_Simulation::piecesAddUpToTheWhole()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(QList<qint64>, starts);
    // One Simulation serves all the calls, in any order and with gaps and overlaps outside the
    // range, so a call must not leave anything behind that changes the next one.
    const Simulation setup = prepared(question);
    const SimulationCounts whole = simulate(setup);

    SimulationCounts sum;
    for (qsizetype piece = 0; piece < starts.size(); ++piece) {
        const std::int64_t end
            = piece + 1 < starts.size() ? starts[piece + 1] : question.replications;
        sum += simulate(setup, starts[piece], end - starts[piece]);
    }
    QCOMPARE(sum, whole);

    // The first call covers -7 up to the middle and the second everything after it, with a count
    // so large that start plus count does not fit in 64 bits. The range therefore has to be cut to
    // its limits without forming that sum.
    const std::int64_t middle = question.replications / 2;
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    QCOMPARE(simulate(setup, -7, middle + 7) + simulate(setup, middle, most), whole);
    // Both pieces lie wholly before replication 0: the smallest start plus the largest count ends
    // at -1, and the piece of one replication from -1 ends at 0. Empty counts are expected,
    // including zero replications.
    QCOMPARE(simulate(setup, least, most) + simulate(setup, -1, 1), SimulationCounts());
    QCOMPARE(simulate(setup, question.replications, 10), SimulationCounts());
    QCOMPARE(simulate(setup, 0, 0) + simulate(setup, 0, -5), SimulationCounts());
    // Replications are numbered from 0 to one less than their number. An index outside gives NaN,
    // and the last valid one a real alpha.
    QVERIFY(std::isnan(sampleAlpha(setup, -1)));
    QVERIFY(std::isnan(sampleAlpha(setup, question.replications)));
    QVERIFY(!std::isnan(sampleAlpha(setup, question.replications - 1)));
}

void tst_Simulation::threadsAddUpToTheWhole_data()
{
    QTest::addColumn<SimulationQuestion>("question");

    SimulationQuestion groups = independentGroups(4'000);
    groups.n = 30;
    groups.second->n = 60;
    SimulationQuestion same = sameSubjects(4'000);
    same.n = 40;
    same.items = Items::FivePointSymmetric;
    QTest::newRow("one alpha") << withReplications(example, 4'000);
    QTest::newRow("independent groups") << groups;
    QTest::newRow("same subjects, symmetric five-point items") << same;
}

void tst_Simulation::threadsAddUpToTheWhole()
{
    QFETCH(SimulationQuestion, question);
    const Simulation setup = prepared(question);
    const SimulationCounts whole = simulate(setup);

    // Pieces of uneven size handed out in turn to four threads at once.
    constexpr int threads = 4;
    // One element for each thread, sized beforehand, so that threads write to separate elements
    // and the vector never grows while they run.
    std::vector<SimulationCounts> counts(threads);
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        // The Simulation is shared by reference and only read, without a lock; this is the use
        // that simulate has to allow. The thread's number is captured by value, because the loop
        // variable moves on while the thread runs.
        workers.emplace_back([&setup, &counts, thread] {
            std::int64_t start = 0;
            for (int piece = 0; start < setup.question().replications; ++piece) {
                // Sizes repeat as 97, 408 and 719. Every thread walks the same list and runs only
                // the pieces whose number leaves its own remainder, so no hand-over is needed. The
                // 4,000 replications take 11 pieces, and the last, starting at 3769, reaches past
                // the end and counts on simulate to cut it off.
                const std::int64_t size = 97 + 311 * (piece % 3);
                if (piece % threads == thread)
                    counts[static_cast<std::size_t>(thread)] += simulate(setup, start, size);
                start += size;
            }
        });
    }
    // All threads must have ended before the parts are added, as the vector is read without any
    // other synchronisation.
    for (std::thread &worker : workers)
        worker.join();
    SimulationCounts sum;
    for (const SimulationCounts &part : counts)
        sum += part;
    QCOMPARE(sum, whole);
}

void tst_Simulation::seedsDiffer()
{
    std::vector<double> alphas;
    std::vector<SimulationCounts> counts;
    // Takes in the two ends of the seed's range, 0 and the largest value, along with two
    // neighbours.
    for (const std::uint64_t seed : {std::uint64_t(1), std::uint64_t(2), std::uint64_t(0),
                                     std::numeric_limits<std::uint64_t>::max()}) {
        SimulationQuestion question = withReplications(example, 1'000);
        question.seed = seed;
        const Simulation setup = prepared(question);
        // Takes two replications from each seed. If a stream were chosen by the seed plus the
        // replication, replication 1 of seed 1 would repeat replication 0 of seed 2, and the
        // comparison of all pairs below would find it.
        alphas.push_back(sampleAlpha(setup, 0));
        alphas.push_back(sampleAlpha(setup, 1));
        counts.push_back(simulate(setup));
    }
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        for (std::size_t j = i + 1; j < alphas.size(); ++j)
            QVERIFY2(alphas[i] != alphas[j], qPrintable(QString::number(alphas[i])));
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        for (std::size_t j = i + 1; j < counts.size(); ++j)
            QVERIFY(counts[i] != counts[j]);
    }
}

void tst_Simulation::looksForCancelAsItDraws_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<qint64>("replications"); // the first ones, run

    QTest::newRow("small samples, many replications") << example << qint64(2'000);
    // One sample holds 200,000 × 50, ten million scores, so a look taken only between samples
    // would fall far short of the number asked for.
    SimulationQuestion large = withReplications(example, 1'000);
    large.k = 50;
    large.n = 200'000;
    large.items = Items::FivePointSymmetric;
    QTest::newRow("five-point items, ten million scores a sample") << large << qint64(3);
    QTest::newRow("precision, one sample a replication") << precisionAt(2'000) << qint64(1'000);
    QTest::newRow("independent groups, two pairs a replication")
        << independentGroups() << qint64(300);
    SimulationQuestion same = sameSubjects(1'000);
    same.n = 50'000;
    same.second->k = 40;
    same.second->correlation = .60;
    same.items = Items::FivePointSkewed;
    QTest::newRow("same subjects, five-point items, 2,500,000 scores a pair") << same << qint64(2);
}

// Never cancelled, the same counts as without a cancel, with a look at least every 100,000
// scores drawn.
void tst_Simulation::looksForCancelAsItDraws()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(qint64, replications);
    const Simulation setup = prepared(question);
    std::int64_t looks = 0;
    // The callback is the fourth argument; returning true asks the run to stop. With it simulate
    // returns an optional, and without it plain counts, which is why the comparison below wraps
    // them.
    const std::optional<SimulationCounts> counts = simulate(setup, 0, replications, [&looks] {
        ++looks;
        return false;
    });
    QCOMPARE(counts, std::optional(simulate(setup, 0, replications)));
    QCOMPARE(counts->replications, replications);
    // The scores drawn are worked back from the expected seconds and then scaled to the
    // replications run. The large five-point row draws 2 × 10 million scores in each of 3
    // replications, 60 million in all, so at least 600 looks are needed.
    const double scores = expectedSeconds(question) * scoresPerSecond
        * static_cast<double>(replications) / static_cast<double>(question.replications);
    QVERIFY2(static_cast<double>(looks) >= std::floor(scores / 100'000),
             qPrintable(QString::number(looks)));
}

void tst_Simulation::cancelStopsInsideASample_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<int>("looksBeforeCancel");

    // The largest sizes prepare accepts. One sample is ten billion scores, about 200 seconds at
    // the assumed 50 million a second, so a cancel that waited for the end of a sample would be
    // plain to see.
    SimulationQuestion largest = example;
    largest.n = 10'000'000;
    largest.k = 1000;
    QTest::newRow("at the first look") << largest << 0;
    QTest::newRow("10,000,000 subjects x 1000 items") << largest << 2;
    SimulationQuestion skewed = largest;
    skewed.items = Items::FivePointSkewed;
    skewed.width = .01;
    QTest::newRow("precision, skewed five-point items") << skewed << 5;
    SimulationQuestion groups = independentGroups();
    groups.n = 10'000'000;
    groups.second->n = 10'000'000;
    groups.k = 1000;
    groups.second->k = 1000;
    groups.second->method = Method::Approximation;
    QTest::newRow("independent groups of 10,000,000 x 1000") << groups << 3;
    SimulationQuestion same = sameSubjects();
    same.n = 10'000'000;
    same.k = 1000;
    same.second->k = 1000;
    same.second->correlation = .60;
    same.items = Items::FivePointSymmetric;
    QTest::newRow("the same 10,000,000 subjects x 1000 and 1000 items") << same << 3;
}

// A sample of ten billion scores takes minutes: the cancel is answered after a few looks, long
// before the first replication ends, and leaves no counts.
void tst_Simulation::cancelStopsInsideASample()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(int, looksBeforeCancel);
    int looks = 0;
    const std::optional<SimulationCounts> counts = simulate(
        prepared(question), 0, question.replications, [&] { return looks++ == looksBeforeCancel; });
    QCOMPARE(counts, std::nullopt);
    // The count must stop at the look that said yes, so simulate may neither ask again nor carry
    // on drawing after it.
    QCOMPARE(looks, looksBeforeCancel + 1);
}

// At 50 million scores a second, a test drawing two samples a replication and a precision
// check one.
void tst_Simulation::asksBeforeALongRun_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    // The seconds are the scores drawn divided by 50 million. An empty text means that the run
    // starts without a question.
    QTest::newRow("the default run is not asked about") << example << 0.27 << QString();
    // 3,000 replications of two samples of 1,000 × 500 are 3 billion scores, exactly 60 seconds.
    // The limit itself is not asked about; one more subject makes it 60.06 and brings the
    // question.
    SimulationQuestion minute = withReplications(example, 3'000);
    minute.n = 1000;
    minute.k = 500;
    QTest::newRow("exactly a minute is not asked about") << minute << 60.0 << QString();
    minute.width = .15;
    QTest::newRow("a precision check draws half as much") << minute << 30.0 << QString();
    // Removing the width turns the question back into a test with two samples a replication, so
    // the seconds double again.
    minute.width.reset();
    minute.n = 1001;
    QTest::newRow("just over a minute")
        << minute << 60.06
        << u"The simulation is expected to take about 1 minute: 3000 replications of 1001 "
           "subjects × 500 items. Start it?"_s;
    // Two trillion scores take 40,000 seconds, about 11.1 hours, and are shown as 11 hours. In
    // these texts four-digit numbers carry no comma and longer ones do.
    SimulationQuestion hours = example;
    hours.n = 100'000;
    hours.k = 1000;
    QTest::newRow("hours") << hours << 40'000.0
                           << u"The simulation is expected to take about 11 hours: 10,000 "
                              "replications of 100,000 subjects × 1000 items. Start it?"_s;
    SimulationQuestion largest = example;
    largest.n = 10'000'000;
    largest.k = 1000;
    QTest::newRow("10,000,000 subjects x 1000 items")
        << largest << 4e6
        << u"The simulation is expected to take about 46 days: 10,000 replications of "
           "10,000,000 subjects × 1000 items. Start it?"_s;
    // Two pairs a replication.
    QTest::newRow("independent groups at the plan's sizes are not asked about")
        << independentGroups() << 1.968 << QString();
    // Both groups count in full: two pairs of 10 million and 20 million scores over 10,000
    // replications are 600 billion scores, or 12,000 seconds.
    SimulationQuestion groups = independentGroups();
    groups.n = 100'000;
    groups.second->n = 200'000;
    groups.k = 100;
    groups.second->k = 100;
    QTest::newRow("independent groups of 100,000 and 200,000")
        << groups << 12'000.0
        << u"The simulation is expected to take about 3 hours: 10,000 replications of "
           "100,000 × 100 and 200,000 × 100 items. Start it?"_s;
    SimulationQuestion same = sameSubjects();
    same.n = 10'000;
    same.k = 500;
    same.second->k = 1000;
    // A second size that must be ignored, since the same subjects answer both scales: the time is
    // 10,000 × 1,500 scores, twice a replication. The result, 6,000 seconds, is still told in
    // minutes although it is more than an hour.
    same.second->n = 1;
    QTest::newRow("the same 10,000 subjects")
        << same << 6'000.0
        << u"The simulation is expected to take about 100 minutes: 10,000 replications of "
           "10,000 subjects × 500 and 1000 items. Start it?"_s;
}

void tst_Simulation::asksBeforeALongRun()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(double, seconds);
    QFETCH(QString, text);
    // The tolerance is relative, as the expected times run from a fraction of a second to millions
    // of seconds.
    QVERIFY2(std::abs(expectedSeconds(question) - seconds) < 1e-9 * seconds,
             qPrintable(QString::number(expectedSeconds(question))));
    QCOMPARE(QString::fromStdString(longRunQuestion(question)), text);
}

void tst_Simulation::refusesInputsOutsideTheirLimits_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<QString>("reason"); // none where it runs

    // Builds a row by changing one thing in a copy of the example, which is itself accepted, so
    // that a refusal can only come from that change.
    const auto with = [](auto change) {
        SimulationQuestion question = example;
        change(question);
        return question;
    };
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const QString replications
        = u"No simulation: the number of replications must be from 1000 to 1,000,000."_s;
    const QString alphas = u"No simulation: each alpha must be from .001 to .999."_s;
    const QString rate = u"No simulation: the Type I error rate must be from .0001 to .50."_s;
    const QString width = u"No simulation: the width must be from .01 to .90."_s;

    QTest::newRow("the example") << example << QString();
    QTest::newRow("1,000 replications") << withReplications(example, 1'000) << QString();
    QTest::newRow("1,000,000 replications") << withReplications(example, 1'000'000) << QString();
    QTest::newRow("999 replications") << withReplications(example, 999) << replications;
    QTest::newRow("1,000,001 replications") << withReplications(example, 1'000'001) << replications;
    // The smallest accepted sizes, paired with the rows of 1 item and 2 subjects that fall just
    // below them.
    QTest::newRow("2 items, 3 subjects") << with([](auto &q) {
        q.k = 2;
        q.n = 3;
    }) << QString();
    QTest::newRow("1 item") << with([](auto &q) { q.k = 1; })
                            << u"No simulation: the number of items must be from 2 to 1000."_s;
    QTest::newRow("1001 items") << with([](auto &q) { q.k = 1001; })
                                << u"No simulation: the number of items must be from 2 to 1000."_s;
    QTest::newRow("2 subjects") << with([](auto &q) {
        q.n = 2;
    }) << u"No simulation: the number of subjects must be from 3 to 10,000,000."_s;
    QTest::newRow("null alpha .001, alternative .999") << with([](auto &q) {
        q.nullAlpha = .001;
        q.alternativeAlpha = .999;
    }) << QString();
    QTest::newRow("null alpha below .001") << with([](auto &q) { q.nullAlpha = .0009; }) << alphas;
    QTest::newRow("null alpha above .999") << with([](auto &q) { q.nullAlpha = .9991; }) << alphas;
    QTest::newRow("alternative alpha 1") << with([](auto &q) { q.alternativeAlpha = 1; }) << alphas;
    // Every comparison with NaN is false, so a check written as below the least or above the most
    // would let it through. These rows hold the limits to refusing it.
    QTest::newRow("alternative alpha NaN")
        << with([&](auto &q) { q.alternativeAlpha = notANumber; }) << alphas;
    QTest::newRow("rate 0") << with([](auto &q) { q.typeOneRate = 0; }) << rate;
    QTest::newRow("rate .6") << with([](auto &q) { q.typeOneRate = .6; }) << rate;
    // A value outside the enumeration can still be stored in it, so the kinds are checked like
    // numbers and not taken for granted.
    QTest::newRow("no kind of tails") << with([](auto &q) { q.tails = static_cast<Tails>(7); })
                                      << u"No simulation: the test has one tail or two."_s;
    QTest::newRow("no kind of items") << with([](auto &q) { q.items = static_cast<Items>(7); })
                                      << u"No simulation: the items are of no known kind."_s;
    QTest::newRow("precision: width .005") << with([](auto &q) { q.width = .005; }) << width;
    QTest::newRow("precision: width NaN") << with([&](auto &q) { q.width = notANumber; }) << width;
    QTest::newRow("precision reads neither the null alpha nor the tails") << with([&](auto &q) {
        q.width = .1;
        q.nullAlpha = notANumber;
        q.tails = static_cast<Tails>(7);
    }) << QString();
    // Items of one set of shares reach every alpha: at a latent correlation of one they are
    // one item. The highest alpha with the fewest items asks the most of them.
    QTest::newRow("symmetric five-point items, alphas .001 and .999 with 2 items")
        << with([](auto &q) {
               q.items = Items::FivePointSymmetric;
               q.k = 2;
               q.nullAlpha = .001;
               q.alternativeAlpha = .999;
           })
        << QString();
    QTest::newRow("skewed five-point items, alphas .999 and .001 with 2 items")
        << with([](auto &q) {
               q.items = Items::FivePointSkewed;
               q.k = 2;
               q.nullAlpha = .999;
               q.alternativeAlpha = .001;
           })
        << QString();

    // Like the helper above but with the starting question as a parameter, taken by value so that
    // the two shared questions stay unchanged from row to row.
    const auto twoAlphas = [](SimulationQuestion question, auto change) {
        change(question);
        return question;
    };
    const SimulationQuestion groups = independentGroups();
    const SimulationQuestion same = sameSubjects();
    const QString groupSizes
        = u"No simulation: the number of subjects in each group must be from 4 to 10,000,000."_s;
    QTest::newRow("independent groups") << groups << QString();
    QTest::newRow("two alphas read neither the null alpha nor a width") << twoAlphas(
        groups, [&](auto &q) {
            q.nullAlpha = notANumber;
            q.width = notANumber;
        }) << QString();
    // Independent groups need at least 4 subjects each, one more than a single sample or the same
    // subjects, and each of the two groups is held to that limit separately.
    QTest::newRow("independent groups of 4") << twoAlphas(groups, [](auto &q) {
        q.n = 4;
        q.second->n = 4;
    }) << QString();
    QTest::newRow("group 1 of 3") << twoAlphas(groups, [](auto &q) { q.n = 3; }) << groupSizes;
    QTest::newRow("group 2 of 3") << twoAlphas(groups, [](auto &q) { q.second->n = 3; })
                                  << groupSizes;
    QTest::newRow("group 2 of 10,000,001")
        << twoAlphas(groups, [](auto &q) { q.second->n = 10'000'001; }) << groupSizes;
    QTest::newRow("group 2 of 1 item")
        << twoAlphas(groups, [](auto &q) { q.second->k = 1; })
        << u"No simulation: the number of items must be from 2 to 1000."_s;
    QTest::newRow("alpha 2 of 1") << twoAlphas(groups, [](auto &q) { q.second->alpha = 1; })
                                  << alphas;
    QTest::newRow("no kind of design")
        << twoAlphas(groups, [](auto &q) { q.second->design = static_cast<Design>(7); })
        << u"No simulation: the design is of no known kind."_s;
    QTest::newRow("no kind of test")
        << twoAlphas(groups, [](auto &q) { q.second->method = static_cast<Method>(7); })
        << u"No simulation: the test is of no known kind."_s;
    QTest::newRow("equal alphas") << twoAlphas(groups, [](auto &q) { q.second->alpha = .70; })
                                  << QString();
    QTest::newRow("same subjects") << same << QString();
    QTest::newRow("same subjects, 3 of them, reading no group 2")
        << twoAlphas(same, [](auto &q) { q.n = 3; }) << QString();
    QTest::newRow("same subjects, totals uncorrelated")
        << twoAlphas(same, [](auto &q) { q.second->correlation = 0; }) << QString();
    // A correlation of 1 is outside the plain range and gets the range's message; only values
    // within the range go on to be compared with what the two alphas allow.
    QTest::newRow("same subjects, totals correlated 1")
        << twoAlphas(same, [](auto &q) { q.second->correlation = 1; })
        << u"No simulation: the correlation of the totals must be from .00 to .999."_s;
    // The limit is the square root of the product of the alphas, sqrt(.80 * .70) = .7483, so .748
    // runs in the row above and .749 is refused here.
    QTest::newRow("same subjects, totals correlated above the alphas allow")
        << twoAlphas(same, [](auto &q) { q.second->correlation = .749; })
        << u"No simulation: the totals of scales with alphas .80 and .70 correlate at most "
           u".748."_s;
    // With equal alphas the limit is sqrt(.80 * .80) = .80, exactly the correlation asked for. The
    // limit itself is allowed, and rounding in the square root must not turn it into a refusal.
    QTest::newRow("same subjects, equal alphas, totals correlated as much as they can")
        << twoAlphas(same,
                     [](auto &q) {
                         q.second->alpha = .80;
                         q.second->correlation = .80;
                     })
        << QString();
    // Normal items could reach sqrt(.95 * .30), about .534, so .533 passes the general limit.
    // Cutting into skewed categories lowers what two unlike scales can share, and this second
    // limit has its own message.
    QTest::newRow("skewed five-point items, totals correlated as much as normal items can")
        << twoAlphas(same,
                     [](auto &q) {
                         q.items = Items::FivePointSkewed;
                         q.k = 2;
                         q.alternativeAlpha = .95;
                         q.second->k = 20;
                         q.second->alpha = .30;
                         q.second->correlation = .533;
                     })
        << u"No simulation: the totals of skewed five-point items with alphas .95 and .30 cannot "
           u"correlate .533."_s;
}

void tst_Simulation::refusesInputsOutsideTheirLimits()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(QString, reason);
    const Preparation preparation = prepare(question);
    QCOMPARE(QString::fromStdString(preparation.reason), reason);
    // A reason and a simulation exclude each other: prepare gives one or the other. Callers such
    // as prepared rely on this when they look only at the optional.
    QCOMPARE(preparation.simulation.has_value(), reason.isEmpty());
    // For accepted questions the latent correlation must stay strictly between 0 and 1, at the
    // extreme alphas too, because the draws need both a common and a separate part.
    if (preparation.simulation) {
        const double r = preparation.simulation->latentCorrelation();
        QVERIFY(r > 0.0 && r < 1.0);
    }
}

void tst_Simulation::choiceTexts_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("sharesSum");

    QTest::newRow("normal") << Items::Normal << u"Normal"_s << 0.0;
    QTest::newRow("symmetric") << Items::FivePointSymmetric << u"Five-point, symmetric"_s << 1.0;
    QTest::newRow("skewed") << Items::FivePointSkewed << u"Five-point, skewed"_s << 1.0;
    // A value that names no kind is answered with an empty text and shares of 0, so both functions
    // have to cope with it.
    QTest::newRow("no kind") << static_cast<Items>(7) << QString() << 0.0;
}

void tst_Simulation::choiceTexts()
{
    QFETCH(Items, items);
    QFETCH(QString, text);
    QFETCH(double, sharesSum);
    const std::string_view written = itemsText(items);
    // The size is passed along with the pointer, so the whole view is compared and not just the
    // part up to a first zero byte.
    QCOMPARE(QString::fromUtf8(written.data(), qsizetype(written.size())), text);
    double sum = 0;
    for (const double share : categoryShares(items))
        sum += share;
    // Normal items have no categories and must give exactly 0, since the fuzzy comparison of
    // doubles leaves no slack around zero. The five-point shares have to add up to 1, or the cuts
    // made from them would be misplaced.
    QCOMPARE(sum, sharesSum);
}

void tst_Simulation::standardError_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("replications");
    QTest::addColumn<double>("error");

    // The expected value is sqrt(p (1 - p) / replications): .0158 for half of 1,000 and .0035 for
    // .853 of 10,000. With none or all counted it is exactly 0.
    QTest::newRow("half of 1,000") << qint64(500) << qint64(1'000) << std::sqrt(.25 / 1'000);
    QTest::newRow(".853 of 10,000")
        << qint64(8'530) << qint64(10'000) << std::sqrt(.853 * .147 / 10'000);
    QTest::newRow("none") << qint64(0) << qint64(10'000) << 0.0;
    QTest::newRow("all") << qint64(10'000) << qint64(10'000) << 0.0;
}

void tst_Simulation::standardError()
{
    QFETCH(qint64, count);
    QFETCH(qint64, replications);
    QFETCH(double, error);
    QCOMPARE(model::simulation::standardError(count, replications), error);
    // Counts that cannot occur, more than the replications or fewer than none, and a run of no
    // replications all give NaN, so a caller can tell them from a true error of 0.
    QVERIFY(std::isnan(model::simulation::standardError(replications + 1, replications)));
    QVERIFY(std::isnan(model::simulation::standardError(-1, replications)));
    QVERIFY(std::isnan(model::simulation::standardError(0, 0)));
}

void tst_Simulation::resultText_data()
{
    QTest::addColumn<SimulationQuestion>("question");
    QTest::addColumn<SimulationCounts>("counts");
    QTest::addColumn<QString>("text");

    // The shares are the counts over 10,000, and the errors are rounded: sqrt(.853 * .147 /
    // 10,000) is .0035 and is written .004.
    QTest::newRow("test") << example
                          << SimulationCounts{.replications = 10'000,
                                              .rejections = 8'530,
                                              .falseRejections = 510,
                                              .covered = 9'490}
                          << u"Power .853 (SE .004), Type I error rate .051 (SE .002), coverage of "
                             u"Feldt's interval .949 (SE .002); 10,000 replications of 135 "
                             u"subjects × 5 normal items, ρ₀ = .70, ρ₁ = .80, seed 1."_s;
    SimulationQuestion precision = precisionAt(138);
    precision.replications = 10'000;
    QTest::newRow("precision")
        << precision << SimulationCounts{.replications = 10'000, .covered = 9'500, .narrow = 8'020}
        << u"Width of at most .15: .802 (SE .004), coverage .950 (SE .002); 10,000 replications "
           u"of 138 subjects × 5 normal items, ρ = .75, seed 1."_s;
    // Four decimals where the error is below a thousandth.
    SimulationQuestion many = example;
    many.items = Items::FivePointSkewed;
    many.replications = 1'000'000;
    many.seed = std::numeric_limits<std::uint64_t>::max();
    // An alpha with three decimals, which has to be written in full as .725 where .70 keeps two.
    // The largest seed shows that all 64 bits are printed unsigned.
    many.nullAlpha = .725;
    QTest::newRow("a million replications, skewed items, the largest seed")
        << many
        << SimulationCounts{.replications = 1'000'000,
                            .rejections = 853'123,
                            .falseRejections = 64'987,
                            .covered = 927'001}
        << u"Power .8531 (SE .0004), Type I error rate .0650 (SE .0002), coverage of Feldt's "
           u"interval .9270 (SE .0003); 1,000,000 replications of 135 subjects × 5 skewed "
           u"five-point items, ρ₀ = .725, ρ₁ = .80, seed 18446744073709551615."_s;
    // The divisor is the 400 replications that ran, not the 1,000 asked for: 380 / 400 is .950. A
    // share of 1 or 0 has an error of exactly 0 and is still written with three decimals, not
    // four.
    SimulationQuestion few = example;
    few.items = Items::FivePointSymmetric;
    few.replications = 1'000;
    QTest::newRow("a cancelled run: the replications that ran, none and all")
        << few
        << SimulationCounts{.replications = 400,
                            .rejections = 400,
                            .falseRejections = 0,
                            .covered = 380}
        << u"Power 1.000 (SE .000), Type I error rate .000 (SE .000), coverage of Feldt's "
           u"interval .950 (SE .011); 400 replications of 135 subjects × 5 symmetric five-point "
           u"items, ρ₀ = .70, ρ₁ = .80, seed 1."_s;
    // Shared by two rows so that they differ only in the name of the planned test, the kind of
    // items and the seed. The common counts fill the second half of the text.
    const SimulationCounts twoAlphaCounts{.replications = 10'000,
                                          .rejections = 8'030,
                                          .falseRejections = 500,
                                          .commonRejections = 8'120,
                                          .commonFalseRejections = 590};
    QTest::newRow("independent groups, the exact test")
        << independentGroups() << twoAlphaCounts
        << u"Power .803 (SE .004), Type I error rate .050 (SE .002) of the exact test; Feldt's "
           u"(1969) F test: power .812 (SE .004), Type I error rate .059 (SE .002); 10,000 "
           u"replications of 164 × 10 and 328 × 10 normal items, ρ₁ = .70, ρ₂ = .80, seed 1."_s;
    SimulationQuestion bonett = independentGroups();
    bonett.second->method = Method::Approximation;
    bonett.items = Items::FivePointSkewed;
    bonett.seed = 12;
    QTest::newRow("independent groups, Bonett's z test, skewed items")
        << bonett << twoAlphaCounts
        << u"Power .803 (SE .004), Type I error rate .050 (SE .002) of Bonett's z test; Feldt's "
           u"(1969) F test: power .812 (SE .004), Type I error rate .059 (SE .002); 10,000 "
           u"replications of 164 × 10 and 328 × 10 skewed five-point items, ρ₁ = .70, ρ₂ = .80, "
           u"seed 12."_s;
    QTest::newRow("same subjects")
        << sameSubjects()
        << SimulationCounts{.replications = 1'000,
                            .rejections = 801,
                            .falseRejections = 52,
                            .commonRejections = 1'000,
                            .commonFalseRejections = 86}
        << u"Power .801 (SE .013), Type I error rate .052 (SE .007) of the log-ratio z test; "
           u"Feldt's (1980) t test: power 1.000 (SE .000), Type I error rate .086 (SE .009); "
           u"1000 replications of 108 subjects × 10 and 10 normal items, ρ₁ = .80, ρ₂ = .70, "
           u"ρ₁₂ = .748, seed 1."_s;
    // Counts that contradict each other give an empty text instead of a share above 1. This row
    // covers the common test's counts, and the rows after it the planned test's counts, coverage
    // and a run of nothing.
    QTest::newRow("more common rejections than replications")
        << independentGroups() << SimulationCounts{.replications = 10, .commonRejections = 11}
        << QString();
    QTest::newRow("no replications") << example << SimulationCounts() << QString();
    QTest::newRow("more rejections than replications")
        << example << SimulationCounts{.replications = 10, .rejections = 11} << QString();
    QTest::newRow("a negative count")
        << example << SimulationCounts{.replications = 10, .covered = -1} << QString();
}

void tst_Simulation::resultText()
{
    QFETCH(SimulationQuestion, question);
    QFETCH(SimulationCounts, counts);
    QFETCH(QString, text);
    // Prepares the question but does not run it: the counts are the row's own, so the text is
    // tested apart from the random draws.
    QCOMPARE(QString::fromStdString(model::simulation::resultText(prepared(question), counts)),
             text);
}

// Supplies main without creating an application object, which these tests do without. The moc
// include after it is needed because the class with Q_OBJECT is declared in a source file and not
// in a header.
QTEST_APPLESS_MAIN(tst_Simulation)
#include "tst_simulation.moc"
