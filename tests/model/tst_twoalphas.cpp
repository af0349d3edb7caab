/*
 * Checks the planning model's answers for comparing two reliability coefficients against numbers
 * reached by other roads: reference values, a closed formula and quadratures written here from
 * Boost's distributions. Most rows carry a TwoAlphaQuestion built by independent() or
 * sameSubjects(), and a test hands it to sampleSize() or power() with a method. The null
 * distribution, its tails and its bounds are also called directly, and quantileFormG() gives the
 * second opinion on them; sameSubjectsPowerCheck() does so for the exact power with one sample.
 * The remaining tests pin the limits: what is refused, what lies past the cap, and what holds
 * exactly at a bound. The tests share no mutable state, so their order does not matter.
 */
#include <QTest>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <boost/math/tools/roots.hpp>

#include "model/planning.h"
#include "model/twoalphas.h"

using namespace model::planning;
using namespace Qt::StringLiterals;

// QTest stores a column's values in QVariants, so each type of the model used in addColumn and
// QFETCH needs a metatype.
Q_DECLARE_METATYPE(TwoAlphaQuestion)
Q_DECLARE_METATYPE(SampleSize)
Q_DECLARE_METATYPE(Method)
Q_DECLARE_METATYPE(Tails)

namespace model::planning {

// Failure messages show a sample size as the window does.
char *toString(const SampleSize &size)
{
    // QTest frees the text with delete[], which matches qstrdup's allocation. QCOMPARE finds this
    // overload by the argument's namespace, so it has to stay in model::planning.
    return qstrdup(sampleSizeText(size).c_str());
}

} // namespace model::planning

namespace {

// The quadrature's abscissas come close enough to its ends for a quantile to overflow: there
// the distribution function reads 1 rather than an error. In double, ten times faster than in
// long double and still far within the comparisons' tolerances.
using Policy = boost::math::policies::policy<
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_double<false>>;
using FisherF = boost::math::fisher_f_distribution<double, Policy>;
using Normal = boost::math::normal_distribution<double>;
using Beta = boost::math::beta_distribution<double, Policy>;

// Expected answers that have no number. Just the outcome is named, so the sizes keep their
// defaults, and a comparison covers whatever SampleSize's equality covers.
const SampleSize equalAlphas{.outcome = SampleSize::Outcome::EqualAlphas};
const SampleSize tooLarge{.outcome = SampleSize::Outcome::TooLarge};
const SampleSize invalid{.outcome = SampleSize::Outcome::Invalid};

// The base question of the tests: two-tailed .05 and a target power of .80, which a row overrides
// afterwards when it needs others. sizeRatio is group 2's size over group 1's, so 2 turns 164
// subjects into 164 + 328.
TwoAlphaQuestion independent(std::int64_t k1, std::int64_t k2, double alpha1, double alpha2,
                             double sizeRatio)
{
    return {.design = Design::Independent,
            .k1 = k1,
            .k2 = k2,
            .alpha1 = alpha1,
            .alpha2 = alpha2,
            .typeOneRate = .05,
            .tails = Tails::Two,
            .power = .80,
            .sizeRatio = sizeRatio};
}

// Starts from independent() so that both designs share the rate, tails and power, then switches
// the design. The ratio of 1 is a filler within its limits; the correlation is that of the two
// total scores.
TwoAlphaQuestion sameSubjects(std::int64_t k1, std::int64_t k2, double alpha1, double alpha2,
                              double correlation)
{
    TwoAlphaQuestion question = independent(k1, k2, alpha1, alpha2, 1);
    question.design = Design::SameSubjects;
    question.correlation = correlation;
    return question;
}

// U = (1 − α̂)/(1 − ρ) with n subjects and k items.
FisherF feldtU(std::int64_t n, std::int64_t k)
{
    // Both degrees of freedom grow with n − 1: for n = 77 and k = 8 they are 76·7 = 532 and 76.
    // They are positive only for n and k of at least 2.
    const double m = static_cast<double>(n) - 1.0;
    return FisherF(m * (static_cast<double>(k) - 1.0), m);
}

// Boost's distribution function raises a domain error for an infinite argument, and the policy
// relaxes overflow errors alone. The callers pass ratios and products of nonnegative numbers, so
// an infinity here is the positive one and the probability is 1.
double cdfAt(const FisherF &f, double x)
{
    return std::isinf(x) ? 1.0 : boost::math::cdf(f, x);
}

// G(q) = P(U1 ≤ q·U2) as ∫₀¹ F_U1(q·Q_U2(t)) dt, or 1 − ∫₀¹ F_U2(Q_U1(t)/q) dt when U1 spreads
// less, by tanh-sinh in the quantile's probability: nothing in common with the model's rule.
double quantileFormG(std::int64_t k1, std::int64_t n1, std::int64_t k2, std::int64_t n2, double q)
{
    // The arguments are grouped by sample, k before n, while feldtU takes n first.
    const FisherF u1 = feldtU(n1, k1);
    const FisherF u2 = feldtU(n2, k2);
    // For large samples the variance of ln F is about twice this sum, so it ranks the two
    // distributions by width. With k 10, n 50 it is 1/441 + 1/49 = .023, and with k 5, n 30 it is
    // 1/116 + 1/29 = .043.
    const auto spread = [](const FisherF &f) {
        return 1.0 / f.degrees_of_freedom1() + 1.0 / f.degrees_of_freedom2();
    };
    boost::math::quadrature::tanh_sinh<double> rule;
    // Quantiles come from the narrower variable and the distribution function from the wider one,
    // which keeps the integrand from turning into a steep step that the rule would need many
    // points to resolve. Equal spreads take this first form.
    if (spread(u2) <= spread(u1))
        return rule.integrate([&](double t) { return cdfAt(u1, q * boost::math::quantile(u2, t)); },
                              0.0, 1.0, 1e-13);
    // U1 ≤ q·U2 is the same event as U2 ≥ U1/q, whose probability given U1 is 1 − F_U2(U1/q).
    // Averaging over U1 gives one minus the integral. It needs q above 0.
    return 1.0
        - rule.integrate([&](double t) { return cdfAt(u2, boost::math::quantile(u1, t) / q); }, 0.0,
                         1.0, 1e-13);
}

// P(V ≤ v) for V = S2/S1, the ratio of two sample variances with m degrees of freedom whose
// variables correlate ρ: substituting x = (1 − v)²/((1 + v)² − 4ρ²v) turns V's density into
// Beta(1/2, m/2)'s on either side of 1, so P(V ≤ v) = 1/2 ∓ I_x(1/2, m/2)/2.
double varianceRatioCdf(double v, double m, double correlation)
{
    // An infinite v would make x infinity over infinity, which is not a number.
    if (std::isinf(v))
        return 1;
    // v and 1/v give the same x: with ρ = .5, v = 2 gives 1/(9 − 2) = 1/7 and v = .5 gives
    // .25/(2.25 − .5) = 1/7. So the two tails mirror each other. The correlation must stay inside
    // ±1, since at 1 and v = 1 the quotient is 0/0.
    const double x = (1 - v) * (1 - v) / ((1 + v) * (1 + v) - 4 * correlation * correlation * v);
    // x reaches 1 as v goes to 0 or to infinity, and rounding may carry it a hair past, where the
    // beta distribution would report a domain error.
    const double half = boost::math::cdf(Beta(0.5, m / 2), std::min(x, 1.0)) / 2;
    // At v = 1, x and half are both 0, so the two branches meet at .5. At v = 0, half is .5 and
    // the result is 0.
    return v < 1 ? 0.5 - half : 0.5 + half;
}

// The same subjects' exact power by another road than the model's: W's null distribution
// P(F·V ≤ w) as ∫₀¹ P(V ≤ w/Q_F(t)) dt by tanh-sinh, V's distribution function above rather than
// its density, and the bounds by TOMS 748 rather than Newton's method. The integrand is smooth
// where F spreads less than V.
double sameSubjectsPowerCheck(const TwoAlphaQuestion &question, std::int64_t n)
{
    // W is the ratio of the two samples' 1 − α̂, scaled to the null hypothesis. It splits into V,
    // the ratio of the correlated totals' variances, and an independent F for the items, with m(k1
    // − 1) and m(k2 − 1) degrees of freedom.
    const double m = static_cast<double>(n) - 1;
    const FisherF items(m * static_cast<double>(question.k1 - 1),
                        m * static_cast<double>(question.k2 - 1));
    boost::math::quadrature::tanh_sinh<double> rule;
    // Conditional on F's value at probability t, F·V ≤ w means V ≤ w/F. Near t = 0 that quotient
    // may overflow to infinity, which varianceRatioCdf() answers with 1.
    const auto null = [&](double w) {
        return rule.integrate(
            [&](double t) {
                return varianceRatioCdf(w / boost::math::quantile(items, t), m,
                                        question.correlation);
            },
            0.0, 1.0, 1e-13);
    };
    // Inverts null() for a probability p strictly between 0 and 1. The search runs over x = ln w,
    // so w = exp(x) stays positive and the low and high tails are treated alike.
    const auto bound = [&null](double p) {
        const auto shortfall = [&](double x) {
            return null(std::exp(x)) - p;
        };
        // TOMS 748 needs ends at which the function has opposite signs. The search starts at w
        // between e⁻¹ and e, about .37 to 2.72, and doubles an end's logarithm until the root is
        // enclosed; for wide distributions, such as four subjects', that may take several steps.
        double low = -1;
        double high = 1;
        while (shortfall(low) > 0)
            low *= 2;
        while (shortfall(high) < 0)
            high *= 2;
        // The solver reads this as its limit and overwrites it with the count it used, so each
        // search needs a fresh variable.
        std::uintmax_t iterations = 100;
        const auto [from, to] = boost::math::tools::toms748_solve(
            shortfall, low, high, boost::math::tools::eps_tolerance<double>(45), iterations);
        return std::exp((from + to) / 2);
    };
    // Under the alternative the observed ratio is c times a null W, so a bound b is crossed when
    // the null W crosses b/c. For alphas .9 and .6, c is .1/.4 = .25, and both bounds move up
    // fourfold: the lower tail then carries the power.
    const double c = (1 - question.alpha1) / (1 - question.alpha2);
    // Halving the rate makes this a two-tailed check whatever question.tails says, so callers must
    // pass two-tailed questions, as sameSubjects() builds them.
    const double rate = question.typeOneRate / 2;
    return 1 - null(bound(1 - rate) / c) + null(bound(rate) / c);
}

} // namespace

// QTest pairs a slot with the one of the same name ending in _data and runs it once for each row
// that one adds; slots without such a partner run once. A new test has to keep this naming, or its
// rows are never fetched.
class tst_TwoAlphas : public QObject
{
    Q_OBJECT
private slots:
    void referenceSampleSizes_data();
    void referenceSampleSizes();
    void referencePowers_data();
    void referencePowers();
    void approximationIsBonettsFormula_data();
    void approximationIsBonettsFormula();
    void nullDistributionAgreesWithItsQuantileForm_data();
    void nullDistributionAgreesWithItsQuantileForm();
    void equalAlphasHaveNoSizeAndTheRate_data();
    void equalAlphasHaveNoSizeAndTheRate();
    void sameSubjectsPowerAgreesWithTheBetaForm_data();
    void sameSubjectsPowerAgreesWithTheBetaForm();
    void uncorrelatedTotalsAreIndependentGroups_data();
    void uncorrelatedTotalsAreIndependentGroups();
    void farApartAlphasHaveFullPower_data();
    void farApartAlphasHaveFullPower();
    void feldtFTestSize_data();
    void feldtFTestSize();
    void pastTheCap_data();
    void pastTheCap();
    void groupTwoSizeInHundredths_data();
    void groupTwoSizeInHundredths();
    void correlationUpToItsBound();
    void refusesInputsOutsideTheirLimits_data();
    void refusesInputsOutsideTheirLimits();
    void powerFieldBindsTheSampleSizeAlone();
    void nullDistributionOutsideItsSupport();
};

void tst_TwoAlphas::referenceSampleSizes_data()
{
    QTest::addColumn<TwoAlphaQuestion>("question");
    QTest::addColumn<qint64>("exact1");
    QTest::addColumn<qint64>("exact2");
    QTest::addColumn<qint64>("approximate1");
    QTest::addColumn<qint64>("approximate2");

    QTest::newRow("independent, k 8/8, .85/.70")
        << independent(8, 8, .85, .70, 1) << qint64(77) << qint64(77) << qint64(77) << qint64(77);
    // The exact power at 163 + 326 is .79999, a hair short.
    QTest::newRow("independent, k 10/10, .70/.80, R 2")
        << independent(10, 10, .70, .80, 2) << qint64(164) << qint64(328) << qint64(161)
        << qint64(322);
    // Group 2 is rounded up from the ratio: 121·.5 = 60.5 gives 61, and 119·.5 = 59.5 gives 60.
    QTest::newRow("independent, k 20/5, .90/.80, R .5")
        << independent(20, 5, .90, .80, .5) << qint64(121) << qint64(61) << qint64(119)
        << qint64(60);
    // 119·1.5 = 178.5 becomes 179, while 118·1.5 is exactly 177.
    QTest::newRow("independent, k 6/12, .75/.85, R 1.5")
        << independent(6, 12, .75, .85, 1.5) << qint64(119) << qint64(179) << qint64(118)
        << qint64(177);
    // The same subjects' answer is the delta method's whatever the method.
    QTest::newRow("same subjects, k 10/10, .80/.70, r .748")
        << sameSubjects(10, 10, .80, .70, .748) << qint64(108) << qint64(108) << qint64(108)
        << qint64(108);
    QTest::newRow("same subjects, k 3/3, .70/.85, r .771")
        << sameSubjects(3, 3, .70, .85, .771) << qint64(62) << qint64(62) << qint64(62)
        << qint64(62);
}

void tst_TwoAlphas::referenceSampleSizes()
{
    QFETCH(TwoAlphaQuestion, question);
    QFETCH(qint64, exact1);
    QFETCH(qint64, exact2);
    QFETCH(qint64, approximate1);
    QFETCH(qint64, approximate2);

    // Hides the helper function of the same name for the rest of this test.
    const bool independent = question.design == Design::Independent;
    // The same subjects have one sample: no second group.
    const auto sizes = [independent](qint64 n1, qint64 n2) {
        return SampleSize{SampleSize::Outcome::Finite, n1, independent ? n2 : 0};
    };
    const SampleSize exact = sampleSize(question, Method::Exact);
    QCOMPARE(exact, sizes(exact1, exact2));
    const SampleSize approximate = sampleSize(question, Method::Approximation);
    QCOMPARE(approximate, sizes(approximate1, approximate2));
    // The exact answer must be the smallest: it reaches the target power and one subject fewer in
    // group 1 does not. The same subjects' size comes from a formula that does not look at the
    // exact power, so nothing promises such a crossing there.
    if (independent) {
        QVERIFY(power(question, exact1, Method::Exact) >= question.power);
        QVERIFY(power(question, exact1 - 1, Method::Exact) < question.power);
    }
}

void tst_TwoAlphas::referencePowers_data()
{
    QTest::addColumn<TwoAlphaQuestion>("question");
    QTest::addColumn<qint64>("n1");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    // The tolerance is half a unit of the reference's last decimal, as in .8023 ± .00005. The
    // sizes match those of the reference sample sizes above, so 77 passing .80 and 76 missing it
    // show why 77 is the answer.
    const TwoAlphaQuestion equalGroups = independent(8, 8, .85, .70, 1);
    const TwoAlphaQuestion doubled = independent(10, 10, .70, .80, 2);
    QTest::newRow("k 8/8, .85/.70, 77 + 77") << equalGroups << qint64(77) << .8023 << 5e-5;
    QTest::newRow("k 8/8, .85/.70, 76 + 76") << equalGroups << qint64(76) << .7971 << 5e-5;
    QTest::newRow("k 10/10, .70/.80, 164 + 328") << doubled << qint64(164) << .8025 << 5e-5;
    // Four decimals would round this power to .8000 and hide that it falls short. Five decimals
    // with 5e-6 leave .799985 to .799995, which lies wholly below the target.
    QTest::newRow("k 10/10, .70/.80, 163 + 326") << doubled << qint64(163) << .79999 << 5e-6;
    // The size the approximation gives for this question; its exact power misses .80.
    QTest::newRow("k 10/10, .70/.80, 161 + 322") << doubled << qint64(161) << .7950 << 5e-5;
    // With the correlation known; 15-digit quadrature of the same integral in mpmath gives
    // .801556.
    QTest::newRow("same subjects, k 10/10, .80/.70, r .748, 108")
        << sameSubjects(10, 10, .80, .70, .748) << qint64(108) << .801556 << 5e-7;
}

void tst_TwoAlphas::referencePowers()
{
    QFETCH(TwoAlphaQuestion, question);
    QFETCH(qint64, n1);
    QFETCH(double, expected);
    QFETCH(double, tolerance);

    const double exact = power(question, n1, Method::Exact);
    QVERIFY2(std::abs(exact - expected) <= tolerance, qPrintable(QString::number(exact, 'f', 6)));
}

// Bonett's (2003) n = ⌈4k/(k − 1)·(z_a + z_β)²/ln²c + 2⌉ per group, for equal groups and items,
// here and as the calculator's two-group question answers.
void tst_TwoAlphas::approximationIsBonettsFormula_data()
{
    QTest::addColumn<TwoAlphaQuestion>("question");

    for (const std::int64_t k : {2, 5, 10, 40, 1000})
        for (const auto &[alpha1, alpha2] : {std::pair{.70, .80}, {.90, .85}, {.50, .53}})
            for (const auto &[rate, tails] : {std::pair{.05, Tails::Two}, {.01, Tails::One}})
                for (const double target : {.80, .95}) {
                    // Equal k and a ratio of 1, because the formula has one k and one n.
                    TwoAlphaQuestion question = independent(k, k, alpha1, alpha2, 1);
                    question.typeOneRate = rate;
                    question.tails = tails;
                    question.power = target;
                    // The name is built in printf's manner, so k, a 64-bit number, is cast to the
                    // int that %d expects.
                    QTest::addRow("k %d, %.2f/%.2f, %.2f %s, power %.2f", int(k), alpha1, alpha2,
                                  rate, tails == Tails::Two ? "two" : "one", target)
                        << question;
                }
}

void tst_TwoAlphas::approximationIsBonettsFormula()
{
    QFETCH(TwoAlphaQuestion, question);

    const double tail
        = question.tails == Tails::Two ? question.typeOneRate / 2 : question.typeOneRate;
    // The upper quantile is taken through the complement, which avoids the rounding in 1 − tail.
    // For a two-tailed .05 and a power of .80 the sum is 1.960 + .842 = 2.802.
    const double z = boost::math::quantile(boost::math::complement(Normal(), tail))
        + boost::math::quantile(Normal(), question.power);
    const double logRatio = std::log((1 - question.alpha1) / (1 - question.alpha2));
    const double k = static_cast<double>(question.k1);
    // For k = 10 and alphas .70 and .80, ln(.3/.2) = .4055, and 40/9·7.849/.1644 + 2 = 214.2, so
    // the answer is 215. The 2 is added before rounding up; the logarithm's sign vanishes in the
    // square.
    const auto formula
        = static_cast<std::int64_t>(std::ceil(4 * k / (k - 1) * z * z / (logRatio * logRatio) + 2));

    const SampleSize answer = sampleSize(question, Method::Approximation);
    QCOMPARE(answer.n, std::max<std::int64_t>(formula, smallestSampleSize));
    // With a ratio of 1 group 2 copies group 1, except that it has a minimum of its own.
    QCOMPARE(answer.n2, std::max(answer.n, smallestGroup));
}

void tst_TwoAlphas::nullDistributionAgreesWithItsQuantileForm_data()
{
    QTest::addColumn<qint64>("k1");
    QTest::addColumn<qint64>("n1");
    QTest::addColumn<qint64>("k2");
    QTest::addColumn<qint64>("n2");

    // The rows take quantileFormG() through both of its forms. Here all the degrees of freedom are
    // 2, the heaviest tails the limits allow.
    QTest::newRow("the fewest subjects and items")
        << qint64(2) << qint64(3) << qint64(2) << qint64(3);
    // Group 1 is much the wider, so the check integrates over group 2's quantiles.
    QTest::newRow("few subjects against many")
        << qint64(5) << qint64(4) << qint64(40) << qint64(2000);
    QTest::newRow("moderate, unequal") << qint64(10) << qint64(50) << qint64(5) << qint64(30);
    // The reverse: group 2, with 59 and 59 degrees of freedom, is the wider, and the check uses
    // the complementary form.
    QTest::newRow("many items, group 1 narrower")
        << qint64(1000) << qint64(10'000) << qint64(2) << qint64(60);
    QTest::newRow("the cap") << qint64(1000) << qint64(10'000'000) << qint64(20)
                             << qint64(10'000'000);
}

// At both rejection bounds, which the model's G puts at a/2 and 1 − a/2, and at 1.
void tst_TwoAlphas::nullDistributionAgreesWithItsQuantileForm()
{
    QFETCH(qint64, k1);
    QFETCH(qint64, n1);
    QFETCH(qint64, k2);
    QFETCH(qint64, n2);

    for (const auto &[rate, tails] : {std::pair{.05, Tails::Two}, {.001, Tails::One}}) {
        const auto bounds = ratioRejectionBounds(k1, n1, k2, n2, rate, tails);
        const double tail = tails == Tails::Two ? rate / 2 : rate;
        // Bounds on either side of 1 mean that equal sample alphas are never rejected. Mapping
        // them back through the distribution must return the tail probabilities, which ties the
        // root search to the function it inverts.
        QVERIFY(bounds[0] < 1 && bounds[1] > 1);
        QVERIFY(std::abs(ratioNullDistribution(k1, n1, k2, n2, bounds[0]) - tail) < 1e-10);
        QVERIFY(std::abs(ratioNullDistribution(k1, n1, k2, n2, bounds[1]) - (1 - tail)) < 1e-10);
        for (const double q : {bounds[0], 1.0, bounds[1]}) {
            // The round trip above would not notice an error common to the bounds and the
            // distribution; the independent quadrature does.
            const double model = ratioNullDistribution(k1, n1, k2, n2, q);
            const double check = quantileFormG(k1, n1, k2, n2, q);
            QVERIFY2(std::abs(model - check) < 1e-9,
                     qPrintable(u"q %1: %2 against %3"_s.arg(q).arg(model).arg(check)));
            // The pair holds P(W ≤ q) and P(W > q). The lower part must repeat the single
            // function's value, and the upper is held to the check's complement.
            const auto [lower, upper] = ratioNullTails(k1, n1, k2, n2, q);
            QCOMPARE(lower, model);
            QVERIFY2(std::abs(upper - (1 - check)) < 1e-9,
                     qPrintable(u"q %1: upper %2 against %3"_s.arg(q).arg(upper).arg(1 - check)));
        }
    }
}

void tst_TwoAlphas::equalAlphasHaveNoSizeAndTheRate_data()
{
    QTest::addColumn<TwoAlphaQuestion>("question");
    QTest::addColumn<qint64>("n1");

    const auto row = [](const char *name, TwoAlphaQuestion question, double rate, Tails tails,
                        std::int64_t n1) {
        question.typeOneRate = rate;
        question.tails = tails;
        // The casts to qint64 matter because QTest matches column types exactly, and std::int64_t
        // is long rather than long long on some platforms.
        QTest::newRow(name) << question << qint64(n1);
    };
    row("independent, two-tailed .05", independent(8, 8, .8, .8, 1), .05, Tails::Two, 77);
    row("independent, one-tailed .01, R 3", independent(2, 30, .6, .6, 3), .01, Tails::One, 12);
    // Three subjects at a ratio of .1 would leave a fraction of a person in group 2, so its
    // minimum of four applies.
    row("independent, two-tailed .5, the fewest", independent(2, 2, .9, .9, .1), .5, Tails::Two, 3);
    row("independent, two-tailed .0001, large", independent(1000, 3, .7, .7, 10), .0001, Tails::Two,
        1'000'000);
    row("same subjects, two-tailed .05", sameSubjects(10, 4, .75, .75, .6), .05, Tails::Two, 90);
    // The bound on the correlation is √(.8·.8) = .8, so .799 lies just inside.
    row("same subjects, one-tailed .1, near the bound", sameSubjects(3, 3, .8, .8, .799), .1,
        Tails::One, 20);
}

// No finite sample size, and a power that is the Type I error rate.
void tst_TwoAlphas::equalAlphasHaveNoSizeAndTheRate()
{
    QFETCH(TwoAlphaQuestion, question);
    QFETCH(qint64, n1);

    // With equal alphas c is 1 and the true distribution is the null one, so the rejection
    // probability must be the rate for any n, split of items or method.
    for (const Method method : allMethods) {
        QCOMPARE(sampleSize(question, method), equalAlphas);
        QVERIFY(std::abs(power(question, n1, method) - question.typeOneRate) < 1e-9);
    }
}

void tst_TwoAlphas::sameSubjectsPowerAgreesWithTheBetaForm_data()
{
    QTest::addColumn<TwoAlphaQuestion>("question");
    QTest::addColumn<qint64>("n");

    // Four subjects leave three degrees of freedom for each variance, so the rejection bounds lie
    // far out.
    QTest::newRow("few") << sameSubjects(10, 10, .9, .6, .3) << qint64(4);
    QTest::newRow("many items in one") << sameSubjects(1000, 2, .8, .75, .5) << qint64(50);
    // The correlation's bound is √(.8·.79) = .795, a little above the .79 used.
    QTest::newRow("many subjects, near the bound")
        << sameSubjects(20, 3, .8, .79, .79) << qint64(10'000);
}

void tst_TwoAlphas::sameSubjectsPowerAgreesWithTheBetaForm()
{
    QFETCH(TwoAlphaQuestion, question);
    QFETCH(qint64, n);

    const double model = power(question, n, Method::Exact);
    const double check = sameSubjectsPowerCheck(question, n);
    // Fifteen digits in the message, since arg()'s default of six could print two values that
    // differ by 1e-8 as equal.
    QVERIFY2(std::abs(model - check) < 1e-8,
             qPrintable(u"%1 against %2"_s.arg(model, 0, 'g', 15).arg(check, 0, 'g', 15)));
}

void tst_TwoAlphas::uncorrelatedTotalsAreIndependentGroups_data()
{
    QTest::addColumn<qint64>("k1");
    QTest::addColumn<qint64>("k2");
    QTest::addColumn<double>("alpha1");
    QTest::addColumn<double>("alpha2");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<Tails>("tails");

    // Four is the smallest n at which a ratio of 1 gives equal groups: with three, group 2 would
    // be raised to four and the two designs would no longer match.
    QTest::newRow("few") << qint64(2) << qint64(3) << .6 << .8 << qint64(4) << Tails::Two;
    QTest::newRow("moderate") << qint64(10) << qint64(10) << .8 << .7 << qint64(108) << Tails::Two;
    // Here c is .3/.25 = 1.2, and in the next row .25/.3 = .83. A one-tailed test must put its
    // whole rate on the side where the alternative lies, and these two rows try both sides.
    QTest::newRow("one-tailed, upward")
        << qint64(5) << qint64(20) << .7 << .75 << qint64(400) << Tails::One;
    QTest::newRow("one-tailed, downward")
        << qint64(5) << qint64(20) << .75 << .7 << qint64(400) << Tails::One;
    QTest::newRow("many items") << qint64(1000) << qint64(200) << .9 << .91 << qint64(5000)
                                << Tails::Two;
    // Alphas this close keep the power below 1 even with ten million subjects, so the comparison
    // still says something.
    QTest::newRow("the cap") << qint64(50) << qint64(2) << .8 << .8003 << qint64(10'000'000)
                             << Tails::Two;
}

// With ρ12 = 0 the same subjects' four chi-squares are independent, as two groups' are: two
// different sets of nodes, V's and F's, give one power.
void tst_TwoAlphas::uncorrelatedTotalsAreIndependentGroups()
{
    QFETCH(qint64, k1);
    QFETCH(qint64, k2);
    QFETCH(double, alpha1);
    QFETCH(double, alpha2);
    QFETCH(qint64, n);
    QFETCH(Tails, tails);

    TwoAlphaQuestion same = sameSubjects(k1, k2, alpha1, alpha2, 0);
    same.tails = tails;
    // A ratio of 1 gives each group the n subjects of the single sample.
    TwoAlphaQuestion apart = independent(k1, k2, alpha1, alpha2, 1);
    apart.tails = tails;
    const double samePower = power(same, n, Method::Exact);
    const double apartPower = power(apart, n, Method::Exact);
    // Two powers stuck at the rate or at 1 would agree trivially, so the power has to lie strictly
    // between.
    QVERIFY(samePower > same.typeOneRate && samePower < 1);
    QVERIFY2(std::abs(samePower - apartPower) < 1e-9,
             qPrintable(u"%1 against %2"_s.arg(samePower, 0, 'g', 15).arg(apartPower, 0, 'g', 15)));
}

void tst_TwoAlphas::farApartAlphasHaveFullPower_data()
{
    QTest::addColumn<TwoAlphaQuestion>("question");

    // c is .01/.99, about .01, and in the opposite rows 99, so the ratio falls far beyond one
    // bound or the other.
    QTest::newRow("independent, W low") << independent(10, 10, .99, .01, 1);
    QTest::newRow("independent, W high") << independent(10, 10, .01, .99, 1);
    // The alphas' bound on the correlation is √(.99·.01) = .0995, which leaves room for .09.
    QTest::newRow("same subjects, W low") << sameSubjects(10, 10, .99, .01, .09);
    QTest::newRow("same subjects, W high") << sameSubjects(10, 10, .01, .99, .09);
}

// Each null distribution reaches 1 and 0 at its ends: V's density integrates to one.
void tst_TwoAlphas::farApartAlphasHaveFullPower()
{
    QFETCH(TwoAlphaQuestion, question);

    // The upper size is the cap, where the distributions are at their narrowest. The first value
    // is spelled as std::int64_t because the braces need a single type.
    for (const std::int64_t n : {std::int64_t{100}, largestSampleSize}) {
        const double exact = power(question, n, Method::Exact);
        QVERIFY2(std::abs(exact - 1) < 1e-12, qPrintable(QString::number(exact, 'g', 17)));
    }
}

void tst_TwoAlphas::feldtFTestSize_data()
{
    QTest::addColumn<qint64>("k");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<Tails>("tails");

    QTest::newRow("k 2") << qint64(2) << qint64(100) << Tails::Two;
    QTest::newRow("k 10") << qint64(10) << qint64(100) << Tails::Two;
    QTest::newRow("k 20") << qint64(20) << qint64(100) << Tails::Two;
    QTest::newRow("k 10, one-tailed") << qint64(10) << qint64(100) << Tails::One;
    QTest::newRow("k 3, few") << qint64(3) << qint64(8) << Tails::Two;
}

// Feldt's F(n2 − 1, n1 − 1) ignores the items' sampling, so with finitely many items it rejects
// more often than its rate.
void tst_TwoAlphas::feldtFTestSize()
{
    QFETCH(qint64, k);
    QFETCH(qint64, n);
    QFETCH(Tails, tails);

    const double rate = .05;
    // Both groups have n subjects here, so the two degrees of freedom are equal and their order
    // does not show.
    const FisherF feldt(static_cast<double>(n) - 1, static_cast<double>(n) - 1);
    const double tail = tails == Tails::Two ? rate / 2 : rate;
    // The size is the probability, under the true null distribution G, of passing Feldt's critical
    // values: the upper tail first, then the lower one for a two-tailed test.
    double check = 1 - quantileFormG(k, n, k, n, boost::math::quantile(feldt, 1 - tail));
    if (tails == Tails::Two)
        check += quantileFormG(k, n, k, n, boost::math::quantile(feldt, tail));
    // Qualified, because the test slot of the same name hides the model's function inside this
    // class.
    const double size = model::planning::feldtFTestSize(k, n, k, n, rate, tails);
    QVERIFY2(std::abs(size - check) < 1e-9, qPrintable(u"%1 against %2"_s.arg(size).arg(check)));
    QVERIFY(size > rate);
}

void tst_TwoAlphas::pastTheCap_data()
{
    QTest::addColumn<TwoAlphaQuestion>("question");

    // For k = 2 the equal-groups formula gives 8·7.849/ln²(.2/.1999), about 251 million per group,
    // against a cap of ten million.
    QTest::newRow("alphas a hair apart") << independent(2, 2, .8, .8001, 1);
    // Group 1 alone would fit, at roughly 2.1 million by the large-sample formula, but ten times
    // that in group 2 does not. The cap has to be checked for both groups.
    QTest::newRow("group 2 past the cap") << independent(10, 10, .8, .8006, 10);
    QTest::newRow("same subjects") << sameSubjects(2, 2, .8, .8001, .1);
}

void tst_TwoAlphas::pastTheCap()
{
    QFETCH(TwoAlphaQuestion, question);

    for (const Method method : allMethods)
        QCOMPARE(sampleSize(question, method), tooLarge);
}

void tst_TwoAlphas::groupTwoSizeInHundredths_data()
{
    QTest::addColumn<qint64>("n1");
    QTest::addColumn<double>("sizeRatio");
    QTest::addColumn<qint64>("n2");

    QTest::newRow("equal") << qint64(77) << 1.0 << qint64(77);
    // 101·.33 = 33.33, rounded up: group 2 is never smaller than the ratio asks.
    QTest::newRow("up") << qint64(101) << .33 << qint64(34);
    // 1.1·10 is 11.000000000000002 in doubles.
    QTest::newRow("exact in hundredths") << qint64(10) << 1.1 << qint64(11);
    QTest::newRow("read to hundredths") << qint64(100) << .336 << qint64(34);
    QTest::newRow("at least four") << qint64(3) << 1.0 << qint64(4);
    QTest::newRow("at least four, the smallest ratio") << qint64(30) << .1 << qint64(4);
    // This function bounds n1 and the ratio but not its result; refusing a group 2 past the cap is
    // left to the sample size.
    QTest::newRow("past the cap") << qint64(10'000'000) << 10.0 << qint64(100'000'000);
    // From here on the expected 0 stands for a refusal, as no valid group is smaller than four.
    QTest::newRow("n1 below its limit") << qint64(2) << 1.0 << qint64(0);
    QTest::newRow("n1 above its limit") << qint64(10'000'001) << 1.0 << qint64(0);
    QTest::newRow("ratio below its limit") << qint64(100) << .09 << qint64(0);
    QTest::newRow("ratio above its limit") << qint64(100) << 10.01 << qint64(0);
    // Comparisons with NaN are false, so a test for being below or above the limits would let it
    // through.
    QTest::newRow("ratio not a number")
        << qint64(100) << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void tst_TwoAlphas::groupTwoSizeInHundredths()
{
    QFETCH(qint64, n1);
    QFETCH(double, sizeRatio);
    QFETCH(qint64, n2);

    QCOMPARE(model::planning::groupTwoSize(n1, sizeRatio), n2);
}

// The model bounds the totals' correlation by √(ρ₁ρ₂): at the bound the question stands.
void tst_TwoAlphas::correlationUpToItsBound()
{
    // √.56 is .74833, which is why the reference rows' .748 is accepted for these alphas.
    QCOMPARE(largestCorrelation(.8, .7), std::sqrt(.8 * .7));
    QVERIFY(std::isnan(largestCorrelation(.8, 1)));
    const double bound = largestCorrelation(.8, .7);
    const TwoAlphaQuestion atBound = sameSubjects(10, 10, .8, .7, bound);
    QCOMPARE(sampleSize(atBound, Method::Exact).outcome, SampleSize::Outcome::Finite);
    const double exact = power(atBound, 100, Method::Exact);
    QVERIFY(exact > .05 && exact < 1);
    // The very next double above the bound is already refused, so the limit includes its end and
    // allows no tolerance.
    const TwoAlphaQuestion past = sameSubjects(10, 10, .8, .7, std::nextafter(bound, 1.0));
    QCOMPARE(sampleSize(past, Method::Approximation), invalid);
    QVERIFY(std::isnan(power(past, 100, Method::Exact)));
}

void tst_TwoAlphas::refusesInputsOutsideTheirLimits_data()
{
    QTest::addColumn<TwoAlphaQuestion>("question");
    QTest::addColumn<Method>("method");
    QTest::addColumn<qint64>("n1");

    const TwoAlphaQuestion apart = independent(10, 10, .7, .8, 1);
    const TwoAlphaQuestion same = sameSubjects(10, 10, .7, .8, .5);
    // The defaults make a row that would be accepted but for its one changed field.
    const auto row = [](const char *name, TwoAlphaQuestion question, Method method = Method::Exact,
                        std::int64_t n1 = 100) {
        QTest::newRow(name) << question << method << qint64(n1);
    };
    // The variable is reset to a valid question before each change, so that a refusal can be
    // traced to a single field.
    auto changed = apart;
    changed.k1 = 1;
    row("k1 below", changed);
    changed = apart;
    changed.k2 = 1001;
    row("k2 above", changed);
    changed = apart;
    changed.alpha1 = 1;
    row("alpha 1 at one", changed);
    changed = apart;
    changed.alpha2 = std::numeric_limits<double>::quiet_NaN();
    row("alpha 2 not a number", changed);
    changed = apart;
    changed.typeOneRate = .6;
    row("rate above", changed);
    changed = apart;
    changed.sizeRatio = 10.5;
    row("ratio above", changed);
    changed = apart;
    changed.sizeRatio = .05;
    row("ratio below, approximation", changed, Method::Approximation);
    changed = apart;
    // A value without an enumerator can reach the model through a cast, so it must be refused
    // rather than fall into one of the branches.
    changed.tails = static_cast<Tails>(7);
    row("tails unnamed", changed);
    changed = apart;
    changed.design = static_cast<Design>(7);
    row("design unnamed", changed);
    row("method unnamed", apart, static_cast<Method>(7));
    row("n1 below", apart, Method::Exact, 2);
    row("n1 above", apart, Method::Approximation, largestSampleSize + 1);
    changed = same;
    changed.correlation = -.1;
    row("correlation below", changed);
    changed = same;
    // The bound for .7 and .8 is .7483, so .75 is just outside.
    changed.correlation = .75;
    row("correlation past √(ρ₁ρ₂)", changed, Method::Approximation);
}

void tst_TwoAlphas::refusesInputsOutsideTheirLimits()
{
    QFETCH(TwoAlphaQuestion, question);
    QFETCH(Method, method);
    QFETCH(qint64, n1);

    // sampleSize() does not take n1, so a row whose fault is n1 alone has a valid question there
    // and is checked through power() only.
    if (n1 >= smallestSampleSize && n1 <= largestSampleSize)
        QCOMPARE(sampleSize(question, method), invalid);
    QVERIFY(std::isnan(power(question, n1, method)));
}

// A power question has no target power: the field binds the sample size alone.
void tst_TwoAlphas::powerFieldBindsTheSampleSizeAlone()
{
    TwoAlphaQuestion question = independent(10, 10, .7, .8, 1);
    // 0 is no possible target, so the sample size is refused, while the power for 100 subjects
    // must still come out and exceed the rate.
    question.power = 0;
    for (const Method method : allMethods) {
        QCOMPARE(sampleSize(question, method), invalid);
        QVERIFY(power(question, 100, method) > question.typeOneRate);
    }
}

void tst_TwoAlphas::nullDistributionOutsideItsSupport()
{
    // The ratio is positive, so no probability lies at or below 0. These are answers, unlike the
    // NaN that marks an invalid argument further down.
    QCOMPARE(ratioNullDistribution(10, 50, 5, 30, 0), 0.0);
    QCOMPARE(ratioNullDistribution(10, 50, 5, 30, -1), 0.0);
    QCOMPARE(ratioNullDistribution(10, 50, 5, 30, std::numeric_limits<double>::infinity()), 1.0);
    QVERIFY(std::isnan(ratioNullDistribution(10, 50, 5, 30, std::nan(""))));
    // Below the minimum of three subjects; the next line has a single item, which would leave no
    // degrees of freedom for the items.
    QVERIFY(std::isnan(ratioNullDistribution(10, 2, 5, 30, 1)));
    QVERIFY(std::isnan(ratioNullDistribution(1, 50, 5, 30, 1)));
    const double infinity = std::numeric_limits<double>::infinity();
    // The parentheses keep the macro from reading the comma inside the braces as one between its
    // arguments.
    QCOMPARE(ratioNullTails(10, 50, 5, 30, 0), (std::array{0.0, 1.0}));
    QCOMPARE(ratioNullTails(10, 50, 5, 30, infinity), (std::array{1.0, 0.0}));
    QVERIFY(std::isnan(ratioNullTails(10, 50, 5, 30, std::nan(""))[1]));
    QVERIFY(std::isnan(ratioNullTails(10, 50, 1, 30, 1)[1]));
    QVERIFY(std::isnan(ratioRejectionBounds(10, 50, 5, 30, 0, Tails::Two)[0]));
    // One subject past the cap, in group 2. Both bounds turn to NaN together, so the checks may
    // look at either element.
    QVERIFY(std::isnan(ratioRejectionBounds(10, 50, 5, 10'000'001, .05, Tails::Two)[1]));
    QVERIFY(std::isnan(model::planning::feldtFTestSize(10, 50, 1001, 30, .05, Tails::One)));
    QVERIFY(std::isnan(model::planning::feldtFTestSize(10, 50, 5, 30, .05, static_cast<Tails>(7))));
}

// The model needs no event loop or application object. The class is declared in this source file,
// so moc's output has to be included after it.
QTEST_APPLESS_MAIN(tst_TwoAlphas)
#include "tst_twoalphas.moc"
