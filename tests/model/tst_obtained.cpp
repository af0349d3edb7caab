/*
 * These tests check the reliability planning functions against answers reached another way: fixed
 * four-decimal values, simulated draws, the incomplete beta function, a numerical integral, and
 * identities that tie one function to another. Each test slot reads rows from its paired data
 * slot, calls the model, and compares within a tolerance suited to the quantity. The helpers turn
 * a distribution's two tails into the p the model should report, so the expected values don't pass
 * through the model's own arithmetic. The last test feeds inputs at and beyond their limits and
 * expects NaN just from the functions that read the changed input.
 */
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/special_functions/beta.hpp>

#include "model/obtained.h"
#include "model/twoalphas.h"

using namespace model::planning;
using namespace Qt::StringLiterals;

namespace {

// Fed in as an input that must be refused. NaN is unordered, so a range check written as two
// "outside" comparisons would let it through, which is why it gets rows of its own.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Every input a function here reads, each within its limits unless a row changes it.
struct Inputs
{
    // The base case is valid for every function, so a row that changes one field shows the effect
    // of that field alone. A new default must stay inside the limits, or rows that expect an
    // answer from the other functions would fail.
    ObtainedAlpha obtained{.alpha = .8, .k = 10, .n = 100};
    double typeOneRate = .05;
    Tails tails = Tails::Two;
    std::optional<IntervalMethod> method; // every method when none
    double nullAlpha = .7;
    ObtainedAlpha second{.alpha = .7, .k = 8, .n = 80};
    double secondAlpha = .7;
    std::int64_t secondItems = 8;
    double correlation = .4;
};

} // namespace

// These stand outside the unnamed namespace because the macro specialises a Qt template and must
// be used at global scope. They let the types travel through QTest's columns and QFETCH.
Q_DECLARE_METATYPE(ObtainedAlpha)
Q_DECLARE_METATYPE(IntervalMethod)
Q_DECLARE_METATYPE(Tails)
Q_DECLARE_METATYPE(Inputs)

namespace {

// In double, as the model works: far within the comparisons' tolerances.
using FisherF = boost::math::fisher_f_distribution<
    double, boost::math::policies::policy<boost::math::policies::promote_double<false>>>;

// U = (1 − α̂)/(1 − α) with k items and n subjects.
FisherF pivot(std::int64_t k, std::int64_t n)
{
    // With k 26 and n 41, m is 40 and the distribution is F(1000, 40). The k − 1 factor belongs to
    // the numerator; swapping the two degrees would describe 1/U instead.
    const double m = static_cast<double>(n) - 1;
    return FisherF(m * static_cast<double>(k - 1), m);
}

const char *nameOf(IntervalMethod method)
{
    switch (method) {
    case IntervalMethod::Feldt:
        return "Feldt";
    case IntervalMethod::Bonett:
        return "Bonett";
    case IntervalMethod::NormalTheory:
        return "normal theory";
    }
    // Reached by a value that none of the cases lists, so callers still get a printable name.
    return "unnamed";
}

// One-tailed, the tail on the data's side of the null; with no side, the larger.
double pFromTails(double lower, double upper, int towardUpper, Tails tails)
{
    // Tails of .97 and .03 give .06. When both tails are about one half, doubling can round to
    // just over 1, and the cap keeps the result a probability.
    if (tails == Tails::Two)
        return std::min(1.0, 2 * std::min(lower, upper));
    if (towardUpper == 0)
        return std::max(lower, upper);
    // The direction comes from the data and not from the smaller tail. The caller must pass a
    // positive side when its statistic grows toward the upper tail, and so orders the arguments of
    // side() to fit the statistic.
    return towardUpper > 0 ? upper : lower;
}

// Gives 1, 0 or −1: .85 against .80 is 1, and equal values are 0, which pFromTails answers with
// the larger tail.
int side(double first, double second)
{
    return (first > second) - (first < second);
}

// P(U1 ≤ q·U2) and P(U1 > q·U2) as ∫ f_U2(u)·F_U1(q·u) du and its complement's integral, by
// the composite Simpson rule over s = ln u between U2's quantiles at 10⁻⁴⁰ and 1 − 10⁻⁴⁰, so
// that neither tail is cut short even where it is tiny.
std::array<double, 2> simpsonTails(const ObtainedAlpha &first, const ObtainedAlpha &second,
                                   double q)
{
    const FisherF u1 = pivot(first.k, first.n);
    const FisherF u2 = pivot(second.k, second.n);
    constexpr double cut = 1e-40;
    const double from = std::log(boost::math::quantile(u2, cut));
    // The upper end goes through the complement because 1 − 10⁻⁴⁰ rounds to exactly 1 in a double,
    // whose quantile has no finite value and so no usable logarithm.
    const double to = std::log(boost::math::quantile(boost::math::complement(u2, cut)));
    // Simpson's rule needs an even number of intervals, so that the weights run 1, 4, 2, 4, …, 2,
    // 4, 1. An odd count would end the pattern wrongly.
    constexpr int intervals = 6000;
    const double h = (to - from) / intervals;
    std::array<double, 2> sums{};
    for (int i = 0; i <= intervals; ++i) {
        const double u = std::exp(from + i * h);
        const double weight = i == 0 || i == intervals ? 1 : i % 2 == 1 ? 4 : 2;
        // The extra factor u comes from the change of variable: with s = ln u, du is u·ds. Without
        // it the two results would not add up to about 1.
        const double mass = weight * boost::math::pdf(u2, u) * u;
        sums[0] += mass * boost::math::cdf(u1, q * u);
        // The upper tail is summed from its own complement and not taken as 1 minus the lower sum,
        // which would lose a tiny tail to cancellation.
        sums[1] += mass * boost::math::cdf(boost::math::complement(u1, q * u));
    }
    return {sums[0] * h / 3, sums[1] * h / 3};
}

// The normal's tails by the C library's erfc rather than Boost.
double normalP(double z, Tails tails)
{
    // The sign of z is dropped, so one-tailed this is the tail on the side where the data lie, at
    // most one half. A z of 1.96 or −1.96 gives about .025, and .05 two-tailed.
    const double tail = std::erfc(std::abs(z) / std::sqrt(2.0)) / 2;
    return tails == Tails::Two ? 2 * tail : tail;
}

// The tolerance scales with the expected value, so a p near 10⁻¹⁴ is held to as many digits as one
// near 1. An expected 0 demands an exact match, and a NaN on either side fails because the
// comparison is false.
bool near(double value, double expected, double relative)
{
    return std::abs(value - expected) <= relative * std::abs(expected);
}

// Deviates that should be equal, near zero too, where each is a difference of logs.
bool sameDeviate(double value, double expected)
{
    // The added 1 sets an absolute floor of 10⁻¹⁴. A purely relative test would fail where equal
    // alphas should give 0 but the logs leave a rounding error.
    return std::abs(value - expected) <= 1e-14 * (1 + std::abs(expected));
}

} // namespace

// Qt Test runs each private slot as a test, calling the slot with the _data suffix first and then
// the test once per row, so a pair's names must keep matching. Several slots share a name with the
// model function they test. Inside the class the plain name finds the slot, which is why those
// calls are written with model::planning in full.
class tst_Obtained : public QObject
{
    Q_OBJECT
private slots:
    void publishedIntervals_data();
    void publishedIntervals();
    void coverageBySimulation_data();
    void coverageBySimulation();
    void oneTailedLimitIsTwoTailedAtTwiceTheRate_data();
    void oneTailedLimitIsTwoTailedAtTwiceTheRate();
    void feldtLimitsAreWhereTheTestRejects_data();
    void feldtLimitsAreWhereTheTestRejects();
    void oneAlphaTest_data();
    void oneAlphaTest();
    void independentTest_data();
    void independentTest();
    void sameSubjectsTest_data();
    void sameSubjectsTest();
    void pText_data();
    void pText();
    void refusesInputsOutsideTheirLimits_data();
    void refusesInputsOutsideTheirLimits();
};

// The rate is one minus the confidence, so .10 goes with 90 %. Expected numbers are kept as text
// because the comparison is by printed digits. Feldt's coverage equals the nominal level in its
// rows, while the other two methods' coverages drift from it, as with .9104 for normal theory at
// two items and 95 %.
void tst_Obtained::publishedIntervals_data()
{
    QTest::addColumn<ObtainedAlpha>("obtained");
    QTest::addColumn<double>("typeOneRate");
    QTest::addColumn<IntervalMethod>("method");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("coverage");

    const ObtainedAlpha feldtsExample{.alpha = .79, .k = 26, .n = 41};
    const ObtainedAlpha sevenItems{.alpha = .85, .k = 7, .n = 89};
    const ObtainedAlpha twoItems{.alpha = .70, .k = 2, .n = 20};
    const auto row
        = [](const char *name, ObtainedAlpha obtained, double rate, IntervalMethod method,
             const char *lower, const char *upper, const char *coverage) {
              QTest::addRow("%s, %s", name, nameOf(method))
                  << obtained << rate << method << QString::fromLatin1(lower)
                  << QString::fromLatin1(upper) << QString::fromLatin1(coverage);
          };
    row(".79, k 26, n 41, 90 %", feldtsExample, .10, IntervalMethod::Feldt, "0.7047", "0.8616",
        "0.9000");
    row(".79, k 26, n 41, 90 %", feldtsExample, .10, IntervalMethod::Bonett, "0.7005", "0.8599",
        "0.9016");
    row(".79, k 26, n 41, 90 %", feldtsExample, .10, IntervalMethod::NormalTheory, "0.7122",
        "0.8678", "0.9014");
    row(".85, k 7, n 89, 95 %", sevenItems, .05, IntervalMethod::Feldt, "0.7971", "0.8932",
        "0.9500");
    row(".70, k 2, n 20, 95 %", twoItems, .05, IntervalMethod::Feldt, "0.2421", "0.8813", "0.9500");
    row(".70, k 2, n 20, 95 %", twoItems, .05, IntervalMethod::Bonett, "0.2820", "0.8869",
        "0.9480");
    row(".70, k 2, n 20, 95 %", twoItems, .05, IntervalMethod::NormalTheory, "0.4370", "0.9630",
        "0.9104");
}

void tst_Obtained::publishedIntervals()
{
    QFETCH(ObtainedAlpha, obtained);
    QFETCH(double, typeOneRate);
    QFETCH(IntervalMethod, method);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, coverage);

    const Interval answer = interval(obtained, typeOneRate, Tails::Two, method);
    // Comparing the printed form accepts any value that rounds to the same four decimals: .70468
    // would match 0.7047, and .70464 would not.
    QCOMPARE(QString::number(answer.lower, 'f', 4), lower);
    QCOMPARE(QString::number(answer.upper, 'f', 4), upper);
    QCOMPARE(QString::number(answer.coverage, 'f', 4), coverage);
}

// The true alpha is chosen so that every draw's α̂ lies within its limits.
void tst_Obtained::coverageBySimulation_data()
{
    QTest::addColumn<qint64>("k");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("typeOneRate");
    QTest::addColumn<Tails>("tails");

    QTest::newRow("k 26, n 41, 90 %") << qint64(26) << qint64(41) << .79 << .10 << Tails::Two;
    QTest::newRow("k 7, n 89, 95 %") << qint64(7) << qint64(89) << .85 << .05 << Tails::Two;
    // Two items and few subjects give U a long upper tail, so the true alpha has to be high. At
    // .95, α̂ = 1 − .05·U stays above 0 until U reaches 20; at .70 it would fall to 0 at U = 3.33.
    QTest::newRow("k 2, n 20, 95 %") << qint64(2) << qint64(20) << .95 << .05 << Tails::Two;
    // z·g = 1.96·√(4/15) passes 1: normal theory's interval holds every large U.
    QTest::newRow("k 2, n 15, 95 %") << qint64(2) << qint64(15) << .968 << .05 << Tails::Two;
    QTest::newRow("k 10, n 30, 95 % one-tailed")
        << qint64(10) << qint64(30) << .80 << .05 << Tails::One;
    QTest::newRow("k 2, n 20, 90 % one-tailed")
        << qint64(2) << qint64(20) << .95 << .10 << Tails::One;
}

// U drawn as a ratio of chi-squares, α̂ = 1 − (1 − α)·U, and the draws counted whose interval
// holds α: within four standard errors of the coverage the model gives.
void tst_Obtained::coverageBySimulation()
{
    QFETCH(qint64, k);
    QFETCH(qint64, n);
    QFETCH(double, alpha);
    QFETCH(double, typeOneRate);
    QFETCH(Tails, tails);

    constexpr int draws = 200'000;
    // The two degrees of freedom match those in pivot(): for k 26 and n 41 they are 40 and 1000.
    // Each chi-square is divided by its own degrees before the ratio is taken, which makes the
    // draw an F.
    const double between = static_cast<double>(n - 1);
    const double within = between * static_cast<double>(k - 1);
    // The fixed seed gives the same engine output on every run, so a result does not flicker. The
    // standard leaves the chi-squared algorithm to the library, so the draws themselves may differ
    // between standard libraries.
    std::mt19937_64 engine(20'260'101);
    std::chi_squared_distribution<double> errors(within);
    std::chi_squared_distribution<double> totals(between);
    std::vector<double> draw(draws);
    for (double &u : draw)
        u = (errors(engine) / within) / (totals(engine) / between);
    // The partition searches below rely on this order. They call the model only a handful of times
    // per method instead of once for each of the 200,000 draws.
    std::ranges::sort(draw);
    const auto obtainedAt = [&](double u) {
        return ObtainedAlpha{.alpha = 1 - (1 - alpha) * u, .k = k, .n = n};
    };
    // After sorting, the first draw gives the highest α̂ and the last the lowest, so these two
    // checks cover every draw between them. An α̂ outside the limits would make the interval NaN
    // and spoil the searches.
    QVERIFY(alphaLimits.contains(obtainedAt(draw.front()).alpha));
    QVERIFY(alphaLimits.contains(obtainedAt(draw.back()).alpha));

    for (const IntervalMethod method : allIntervalMethods) {
        const auto limits = [&](double u) {
            return interval(obtainedAt(u), typeOneRate, tails, method);
        };
        // α̂ falls as U rises and every method's limits rise with α̂, so the sorted draws whose
        // lower limit passes α come first, and so do those whose upper limit reaches it.
        const auto from
            = std::ranges::partition_point(draw, [&](double u) { return limits(u).lower > alpha; });
        // Draws from the first position up to this one have lower ≤ α ≤ upper. If the first 5,000
        // miss on one side and the last 5,000 on the other, 190,000 of 200,000 remain, a share of
        // .95. One-tailed the upper limit is 1, so this is the end of the draws.
        const auto to = std::ranges::partition_point(
            draw, [&](double u) { return limits(u).upper >= alpha; });
        // Should the two positions cross, no draw is covered, and the share is 0 and not a
        // negative number.
        const double share = static_cast<double>(std::max(to - from, std::ptrdiff_t(0))) / draws;
        // A U of 1 makes α̂ equal the true alpha, and the coverage reported there is compared with
        // the share over all draws.
        const double coverage = interval(obtainedAt(1), typeOneRate, tails, method).coverage;
        // This is the binomial standard error of a share. At a coverage of .95 it is
        // √(.95·.05/200000), about .00049, so the share may differ by about .002.
        const double standardError = std::sqrt(coverage * (1 - coverage) / draws);
        QVERIFY2(std::abs(share - coverage) <= 4 * standardError,
                 qPrintable(u"%1: %2 of the draws covered, against %3"_s.arg(
                     QString::fromLatin1(nameOf(method)), QString::number(share, 'f', 5),
                     QString::number(coverage, 'f', 5))));
    }
}

void tst_Obtained::oneTailedLimitIsTwoTailedAtTwiceTheRate_data()
{
    QTest::addColumn<ObtainedAlpha>("obtained");
    QTest::addColumn<double>("typeOneRate");

    // The test doubles these rates, and the rate may not pass .5, so a row's rate can be .25 at
    // most. The largest here, .20, becomes .40.
    QTest::newRow(".79, k 26, n 41, .05") << ObtainedAlpha{.79, 26, 41} << .05;
    QTest::newRow(".70, k 2, n 20, .025") << ObtainedAlpha{.70, 2, 20} << .025;
    QTest::newRow(".50, k 3, n 3, .20") << ObtainedAlpha{.50, 3, 3} << .20;
    QTest::newRow(".95, k 1000, n 10,000,000, .0001")
        << ObtainedAlpha{.95, 1000, 10'000'000} << .0001;
}

// A one-tailed lower limit at a is the two-tailed one at 2a, and holds α at least as often,
// since it gives up the upper limit.
void tst_Obtained::oneTailedLimitIsTwoTailedAtTwiceTheRate()
{
    QFETCH(ObtainedAlpha, obtained);
    QFETCH(double, typeOneRate);

    for (const IntervalMethod method : allIntervalMethods) {
        const Interval one = interval(obtained, typeOneRate, Tails::One, method);
        const Interval two = interval(obtained, 2 * typeOneRate, Tails::Two, method);
        QVERIFY2(near(one.lower, two.lower, 1e-13), nameOf(method));
        QCOMPARE(one.upper, 1.0);
        QVERIFY2(two.lower < obtained.alpha && obtained.alpha < two.upper, nameOf(method));
        // For Feldt's method at a rate of .05, one tail covers .95 where the two-tailed interval
        // at .10 covers .90. Both comparisons are strict, so a NaN coverage fails as well.
        QVERIFY2(one.coverage > two.coverage && one.coverage < 1, nameOf(method));
    }
}

void tst_Obtained::feldtLimitsAreWhereTheTestRejects_data()
{
    QTest::addColumn<ObtainedAlpha>("obtained");
    QTest::addColumn<double>("typeOneRate");
    QTest::addColumn<Tails>("tails");

    QTest::newRow(".79, k 26, n 41, .10") << ObtainedAlpha{.79, 26, 41} << .10 << Tails::Two;
    QTest::newRow(".70, k 2, n 20, .05") << ObtainedAlpha{.70, 2, 20} << .05 << Tails::Two;
    QTest::newRow(".90, k 3, n 5, .05") << ObtainedAlpha{.90, 3, 5} << .05 << Tails::Two;
    QTest::newRow(".85, k 7, n 89, .01 one-tailed")
        << ObtainedAlpha{.85, 7, 89} << .01 << Tails::One;
}

// Feldt's interval holds the null alphas the exact test keeps: at either limit the test's p is
// the rate.
void tst_Obtained::feldtLimitsAreWhereTheTestRejects()
{
    QFETCH(ObtainedAlpha, obtained);
    QFETCH(double, typeOneRate);
    QFETCH(Tails, tails);

    // For .79, k 26, n 41 and a rate of .10 the lower limit is about .7047. Testing that value as
    // the null puts .05 in the upper tail, which doubles back to .10.
    const Interval limits = interval(obtained, typeOneRate, tails, IntervalMethod::Feldt);
    const double atLower = model::planning::oneAlphaTest(obtained, limits.lower, tails).p;
    QVERIFY2(std::abs(atLower - typeOneRate) < 1e-10, qPrintable(QString::number(atLower)));
    // One-tailed the upper limit is 1, which the test refuses as a null alpha, so only the lower
    // limit can be turned round.
    if (tails == Tails::Two) {
        const double atUpper = model::planning::oneAlphaTest(obtained, limits.upper, tails).p;
        QVERIFY2(std::abs(atUpper - typeOneRate) < 1e-10, qPrintable(QString::number(atUpper)));
    }
}

void tst_Obtained::oneAlphaTest_data()
{
    QTest::addColumn<ObtainedAlpha>("obtained");
    QTest::addColumn<double>("nullAlpha");
    QTest::addColumn<Tails>("tails");
    QTest::addColumn<QString>("text"); // empty: as the expected p reads

    // Rows that leave the text out have the displayed p checked against the independently computed
    // one. Rows that give it pin the wording itself.
    const auto row = [](const char *name, ObtainedAlpha obtained, double nullAlpha, Tails tails,
                        QString text = {}) {
        QTest::newRow(name) << obtained << nullAlpha << tails << text;
    };
    row("above the null", {.85, 7, 89}, .80, Tails::Two);
    row("above the null, one-tailed", {.85, 7, 89}, .80, Tails::One);
    row("below the null, one-tailed", {.75, 10, 60}, .80, Tails::One);
    row("below the null", {.75, 10, 60}, .80, Tails::Two);
    // Three subjects and three items leave 2 and 4 degrees of freedom, with F = .50/.20 = 2.5.
    row("the fewest subjects", {.80, 3, 3}, .50, Tails::Two);
    // With two items F is F(n − 1, n − 1), whose median is 1.
    row("at the null, two items", {.70, 2, 20}, .70, Tails::Two, u"p > .999"_s);
    row("at the null, two items, one-tailed", {.70, 2, 20}, .70, Tails::One, u"p = .500"_s);
    // At the null the data lean neither way, so one-tailed the larger tail counts.
    row("at the null, ten items", {.70, 10, 40}, .70, Tails::Two);
    // At F = 1 the tails here are about .525 and .475. One-tailed the larger is reported, while
    // the two-tailed row above doubles the smaller to about .95.
    row("at the null, ten items, one-tailed", {.70, 10, 40}, .70, Tails::One, u"p = .525"_s);
    row("far above", {.95, 10, 200}, .70, Tails::Two, u"p < .001"_s);
    row("far below, one-tailed", {.60, 5, 150}, .80, Tails::One, u"p < .001"_s);
}

// p by the incomplete beta function, F(d1, d2) ≤ f being Beta(d1/2, d2/2) ≤ d1·f/(d1·f + d2).
void tst_Obtained::oneAlphaTest()
{
    QFETCH(ObtainedAlpha, obtained);
    QFETCH(double, nullAlpha);
    QFETCH(Tails, tails);
    QFETCH(QString, text);

    const FTest test = model::planning::oneAlphaTest(obtained, nullAlpha, tails);
    // The statistic is 1/U, so the degrees stand in the opposite order from pivot(): n − 1 comes
    // first.
    QCOMPARE(test.df1, obtained.n - 1);
    QCOMPARE(test.df2, (obtained.n - 1) * (obtained.k - 1));
    const double d1 = static_cast<double>(test.df1);
    const double d2 = static_cast<double>(test.df2);
    const double f = (1 - nullAlpha) / (1 - obtained.alpha);
    QVERIFY(near(test.f, f, 1e-15));
    // For .85 against a null of .80 with k 7 and n 89, f is .20/.15 = 1.333, and with 88 and 528
    // degrees x is 117.33/645.33, about .182.
    const double x = d1 * f / (d1 * f + d2);
    // A higher obtained alpha makes f larger, so the obtained value goes first in side() to point
    // at the upper tail. Both tails are computed directly, which keeps the digits of a very small
    // one.
    const double expected
        = pFromTails(boost::math::ibeta(d1 / 2, d2 / 2, x), boost::math::ibetac(d1 / 2, d2 / 2, x),
                     side(obtained.alpha, nullAlpha), tails);
    QVERIFY2(near(test.p, expected, 1e-9),
             qPrintable(u"%1 against %2"_s.arg(test.p, 0, 'g', 12).arg(expected, 0, 'g', 12)));
    QCOMPARE(QString::fromStdString(model::planning::pText(test.p)),
             text.isEmpty() ? QString::fromStdString(model::planning::pText(expected)) : text);
}

void tst_Obtained::independentTest_data()
{
    QTest::addColumn<ObtainedAlpha>("first");
    QTest::addColumn<ObtainedAlpha>("second");
    QTest::addColumn<Tails>("tails");
    QTest::addColumn<QString>("text"); // empty: as the expected p reads

    const auto row = [](const char *name, ObtainedAlpha first, ObtainedAlpha second, Tails tails,
                        QString text = {}) {
        QTest::newRow(name) << first << second << tails << text;
    };
    row("k 10 and 12, n 200 and 300", {.85, 10, 200}, {.80, 12, 300}, Tails::Two);
    row("k 10 and 12, n 200 and 300, one-tailed", {.85, 10, 200}, {.80, 12, 300}, Tails::One);
    row("group 2 higher, one-tailed", {.78, 10, 200}, {.82, 12, 300}, Tails::One);
    row("few subjects", {.60, 2, 5}, {.80, 3, 8}, Tails::Two);
    // Identical groups give W = 1 and the same distribution for both U's, so each tail is one half
    // and the doubled p is 1.
    row("the same group twice", {.80, 10, 50}, {.80, 10, 50}, Tails::Two, u"p > .999"_s);
    row("far apart, group 1 higher", {.92, 10, 200}, {.80, 12, 300}, Tails::Two, u"p < .001"_s);
    // An upper tail near 10⁻¹⁴, of which 1 − G would keep two digits at most.
    row("far apart, group 2 higher, one-tailed", {.70, 10, 200}, {.90, 12, 300}, Tails::One,
        u"p < .001"_s);
}

void tst_Obtained::independentTest()
{
    QFETCH(ObtainedAlpha, first);
    QFETCH(ObtainedAlpha, second);
    QFETCH(Tails, tails);
    QFETCH(QString, text);

    const IndependentTest test = model::planning::independentTest(first, second, tails);
    const double w = (1 - first.alpha) / (1 - second.alpha);
    QVERIFY(near(test.w, w, 1e-15));
    // When the true alphas are equal, the unknown 1 − α cancels and W is distributed as U1/U2. The
    // tail below W is then P(U1 ≤ W·U2), which is the first integral. For .85 and .80, W is
    // .15/.20 = .75.
    const auto [lower, upper] = simpsonTails(first, second, w);
    // A higher first alpha makes W small.
    const double expected = pFromTails(lower, upper, side(second.alpha, first.alpha), tails);
    QVERIFY2(near(test.exactP, expected, 1e-6),
             qPrintable(u"%1 against %2"_s.arg(test.exactP, 0, 'g', 12).arg(expected, 0, 'g', 12)));
    QCOMPARE(QString::fromStdString(model::planning::pText(test.exactP)),
             text.isEmpty() ? QString::fromStdString(model::planning::pText(expected)) : text);
    QVERIFY(near(test.zP, normalP(test.z, tails), 1e-12));
    // A higher first alpha makes z negative, the rows' alphas lying far enough apart for the
    // n/(n − 1) terms not to matter.
    if (first.alpha != second.alpha)
        QCOMPARE(test.z<0, first.alpha> second.alpha);

    // The same test with the groups the other way round.
    const IndependentTest swapped = model::planning::independentTest(second, first, tails);
    // Exchanging the groups turns W into its reciprocal, .75 into 1.333, and flips z. Both p
    // values must stay the same even one-tailed, since the tail follows the data and not the order
    // of the groups.
    QVERIFY(near(swapped.w, 1 / test.w, 1e-15));
    QVERIFY(near(swapped.exactP, test.exactP, 1e-9));
    QVERIFY(sameDeviate(swapped.z, -test.z));
    QVERIFY(near(swapped.zP, test.zP, 1e-12));
}

void tst_Obtained::sameSubjectsTest_data()
{
    QTest::addColumn<ObtainedAlpha>("first");
    QTest::addColumn<double>("secondAlpha");
    QTest::addColumn<qint64>("secondItems");
    QTest::addColumn<double>("correlation");
    QTest::addColumn<Tails>("tails");
    QTest::addColumn<QString>("text"); // empty: not checked

    const auto row
        = [](const char *name, ObtainedAlpha first, double secondAlpha, std::int64_t secondItems,
             double correlation, Tails tails, QString text = {}) {
              QTest::newRow(name) << first << secondAlpha << qint64(secondItems) << correlation
                                  << tails << text;
          };
    row("k 10 and 8, r .5", {.85, 10, 120}, .78, 8, .5, Tails::Two);
    row("k 10 and 8, r .5, one-tailed", {.85, 10, 120}, .78, 8, .5, Tails::One);
    row("uncorrelated", {.85, 10, 120}, .78, 8, 0, Tails::Two);
    row("second higher, the fewest subjects, one-tailed", {.50, 2, 3}, .80, 2, .3, Tails::One);
    // Equal alphas must give a z that is not negative, as the sign check compares z<0 with a false
    // "first is higher".
    row("equal alphas", {.80, 10, 100}, .80, 6, .6, Tails::Two, u"p > .999"_s);
    row("far apart, r .9", {.92, 20, 300}, .70, 10, .9, Tails::Two, u"p < .001"_s);
    row("the largest correlation", {.92, 20, 300}, .90, 10, .999, Tails::Two);
}

void tst_Obtained::sameSubjectsTest()
{
    QFETCH(ObtainedAlpha, first);
    QFETCH(double, secondAlpha);
    QFETCH(qint64, secondItems);
    QFETCH(double, correlation);
    QFETCH(Tails, tails);
    QFETCH(QString, text);

    const SameSubjectsTest test
        = model::planning::sameSubjectsTest(first, secondAlpha, secondItems, correlation, tails);
    QVERIFY(near(test.p, normalP(test.z, tails), 1e-12));
    if (!text.isEmpty())
        QCOMPARE(QString::fromStdString(model::planning::pText(test.p)), text);
    // No exception for equal alphas is needed here, unlike in the independent test: both scales
    // share one n, so the sample-size terms cannot tip the sign.
    QCOMPARE(test.z<0, first.alpha> secondAlpha);

    // Uncorrelated totals of equal samples are Bonett's independent groups, whose n/(n − 1)
    // terms cancel; correlated ones tell the alphas apart more sharply.
    const ObtainedAlpha second{.alpha = secondAlpha, .k = secondItems, .n = first.n};
    const double bonett = model::planning::independentTest(first, second, tails).z;
    const double uncorrelated
        = model::planning::sameSubjectsTest(first, secondAlpha, secondItems, 0, tails).z;
    QVERIFY(sameDeviate(uncorrelated, bonett));
    // The comparison is strict, so rows with no correlation or equal alphas are left out: there
    // both deviates would be the same.
    if (correlation > 0 && first.alpha != secondAlpha)
        QVERIFY(std::abs(test.z) > std::abs(uncorrelated));
}

void tst_Obtained::pText_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("text");

    QTest::newRow(".0134") << .0134 << u"p = .013"_s;
    QTest::newRow(".0004") << .0004 << u"p < .001"_s;
    // The edge between "p < .001" and a printed value: .0005 rounds to .001 and is shown, while
    // .0004 would round to .000 and is not.
    QTest::newRow(".0005 rounds up") << .0005 << u"p = .001"_s;
    QTest::newRow("0") << 0.0 << u"p < .001"_s;
    QTest::newRow(".05 keeps its zeros") << .05 << u"p = .050"_s;
    QTest::newRow(".9994") << .9994 << u"p = .999"_s;
    // Rounded to three decimals this would read 1.000, so the text changes to "p > .999"; .9994
    // still rounds to .999 and is printed.
    QTest::newRow(".9996") << .9996 << u"p > .999"_s;
    QTest::newRow("1") << 1.0 << u"p > .999"_s;
    // Values that are no probability give an empty text. QString treats a null string and an empty
    // one as equal, so QString() matches it. The ends 0 and 1 themselves are accepted.
    QTest::newRow("NaN") << notANumber << QString();
    QTest::newRow("below 0") << -.01 << QString();
    QTest::newRow("above 1") << 1.01 << QString();
}

void tst_Obtained::pText()
{
    QFETCH(double, p);
    QFETCH(QString, text);

    QCOMPARE(QString::fromStdString(model::planning::pText(p)), text);
}

void tst_Obtained::refusesInputsOutsideTheirLimits_data()
{
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QStringList>("refused");

    // These names must match the ones passed to check() in the test, as a misspelt name would
    // count as "not refused". All four functions read the first alpha with its k and n, and the
    // tails, so a bad value there is refused by all of them.
    const QStringList all{u"interval"_s, u"one alpha"_s, u"independent"_s, u"same subjects"_s};
    const auto row = [](const char *name, auto change, const QStringList &refused) {
        // Each row starts from fresh defaults, so a change made for one row never carries over to
        // the next.
        Inputs inputs;
        change(inputs);
        QTest::newRow(name) << inputs << refused;
    };
    row(
        "α̂ 0", [](Inputs &in) { in.obtained.alpha = 0; }, all);
    row(
        "α̂ 1", [](Inputs &in) { in.obtained.alpha = 1; }, all);
    row(
        "α̂ NaN", [](Inputs &in) { in.obtained.alpha = notANumber; }, all);
    row(
        "k 1", [](Inputs &in) { in.obtained.k = 1; }, all);
    row(
        "k 1001", [](Inputs &in) { in.obtained.k = 1001; }, all);
    row(
        "n 2", [](Inputs &in) { in.obtained.n = 2; }, all);
    row(
        "n past the cap", [](Inputs &in) { in.obtained.n = largestSampleSize + 1; }, all);
    row(
        "tails unnamed", [](Inputs &in) { in.tails = static_cast<Tails>(7); }, all);
    row("rate 0", [](Inputs &in) { in.typeOneRate = 0; }, {u"interval"_s});
    row("rate .6", [](Inputs &in) { in.typeOneRate = .6; }, {u"interval"_s});
    row("rate NaN", [](Inputs &in) { in.typeOneRate = notANumber; }, {u"interval"_s});
    // Setting the method also stops the test from looping over the known ones, so only the invalid
    // value is tried.
    row("method unnamed", [](Inputs &in) { in.method = static_cast<IntervalMethod>(7); },
        {u"interval"_s});
    row("null 1", [](Inputs &in) { in.nullAlpha = 1; }, {u"one alpha"_s});
    row("null NaN", [](Inputs &in) { in.nullAlpha = notANumber; }, {u"one alpha"_s});
    row("group 2's n 2", [](Inputs &in) { in.second.n = 2; }, {u"independent"_s});
    row("group 2's α̂ 0", [](Inputs &in) { in.second.alpha = 0; }, {u"independent"_s});
    row("second α̂ 1", [](Inputs &in) { in.secondAlpha = 1; }, {u"same subjects"_s});
    row("second scale's k 1", [](Inputs &in) { in.secondItems = 1; }, {u"same subjects"_s});
    row("r −.1", [](Inputs &in) { in.correlation = -.1; }, {u"same subjects"_s});
    row("r 1", [](Inputs &in) { in.correlation = 1; }, {u"same subjects"_s});
    row("r NaN", [](Inputs &in) { in.correlation = notANumber; }, {u"same subjects"_s});
    row("the limits' low ends",
        [](Inputs &in) {
            // The second group copies this one further down, so it must be set first. With nothing
            // listed as refused, every checked field must be a number, which shows the limits
            // themselves are allowed.
            in.obtained = {.alpha = .001, .k = 2, .n = 3};
            in.typeOneRate = .0001;
            in.nullAlpha = .001;
            in.second = in.obtained;
            in.secondAlpha = .001;
            in.secondItems = 2;
            in.correlation = 0;
        },
        {});
    row("the limits' high ends",
        [](Inputs &in) {
            // The largest k and n together also exercise the biggest degrees of freedom, (n −
            // 1)·999, in both groups at once.
            in.obtained = {.alpha = .999, .k = 1000, .n = largestSampleSize};
            in.typeOneRate = .5;
            in.tails = Tails::One;
            in.nullAlpha = .999;
            in.second = in.obtained;
            in.secondAlpha = .999;
            in.secondItems = 1000;
            in.correlation = .999;
        },
        {});
}

// Each function answers NaN exactly when an input it reads is outside its limits.
void tst_Obtained::refusesInputsOutsideTheirLimits()
{
    QFETCH(Inputs, inputs);
    QFETCH(QStringList, refused);

    const auto check = [&refused](const char *name, std::initializer_list<double> fields) {
        const bool expected = refused.contains(QString::fromLatin1(name));
        // Every field has to agree: a refused input may not leave one usable number beside a NaN,
        // nor may an accepted one yield a NaN. A failure returns from the lambda only, so the
        // functions after it are still checked.
        for (const double field : fields)
            QVERIFY2(std::isnan(field) == expected, name);
    };
    std::vector<IntervalMethod> methods(allIntervalMethods.begin(), allIntervalMethods.end());
    if (inputs.method)
        methods = {*inputs.method};
    for (const IntervalMethod method : methods) {
        const Interval answer = interval(inputs.obtained, inputs.typeOneRate, inputs.tails, method);
        check("interval", {answer.lower, answer.upper, answer.coverage});
    }
    const FTest one
        = model::planning::oneAlphaTest(inputs.obtained, inputs.nullAlpha, inputs.tails);
    // The degrees of freedom are integers, which cannot hold NaN, so only f and p show a refusal.
    check("one alpha", {one.f, one.p});
    const IndependentTest two
        = model::planning::independentTest(inputs.obtained, inputs.second, inputs.tails);
    check("independent", {two.w, two.exactP, two.z, two.zP});
    const SameSubjectsTest same = model::planning::sameSubjectsTest(
        inputs.obtained, inputs.secondAlpha, inputs.secondItems, inputs.correlation, inputs.tails);
    check("same subjects", {same.z, same.p});
}

// No application object is created, as nothing here needs an event loop. The include below brings
// in the meta-object code, which a Q_OBJECT class defined in a .cpp file needs in the same file.
QTEST_APPLESS_MAIN(tst_Obtained)
#include "tst_obtained.moc"
