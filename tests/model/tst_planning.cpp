/*
 * Checks the planning model's sample sizes, power, precision, ranges and report sentences against
 * fixed numbers and against each other. Most slots are table-driven: the _data partner fills rows
 * and the test runs once for each, while a few loop over a grid of their own. The helpers at the
 * top build expected sizes and send any of the three question types to its own overload. The
 * consistency tests feed an answer back into the function it should satisfy, so a sample size must
 * reach its power or width while one subject fewer must not.
 */
#include <QTest>

#include <cmath>
#include <limits>
#include <variant>

#include "model/numbertext.h"
#include "model/planning.h"
#include "model/twoalphas.h"

using namespace model::planning;
using namespace Qt::StringLiterals;

using Question = std::variant<TestQuestion, PrecisionQuestion, TwoAlphaQuestion>;

// Registers the types with Qt's meta-type system, which the QVariant behind addColumn and QFETCH
// needs to hold them. The variant lets one column carry all three kinds of question.
Q_DECLARE_METATYPE(Question)
Q_DECLARE_METATYPE(TestQuestion)
Q_DECLARE_METATYPE(PowerQuestion)
Q_DECLARE_METATYPE(PrecisionQuestion)
Q_DECLARE_METATYPE(SampleSize)
Q_DECLARE_METATYPE(Range)
Q_DECLARE_METATYPE(RangeProblem)
Q_DECLARE_METATYPE(Method)
Q_DECLARE_METATYPE(Criterion)
Q_DECLARE_METATYPE(Tails)

namespace model::planning {

// Failure messages show a sample size as the window does.
char *toString(const SampleSize &size)
{
    // Qt Test finds this overload by argument-dependent lookup, so it has to stand in the
    // namespace of SampleSize. It frees the returned text with delete[], which is why the copy
    // comes from qstrdup.
    return qstrdup(sampleSizeText(size).c_str());
}

} // namespace model::planning

namespace {

// Builds the expected finite answer. The second count stays 0 for questions about one group, so a
// one-group answer that filled it in would not compare equal.
SampleSize subjects(std::int64_t n, std::int64_t n2 = 0)
{
    return {.outcome = SampleSize::Outcome::Finite, .n = n, .n2 = n2};
}

// Outcomes without a number leave both counts at their defaults, and a comparison with them checks
// the counts as well as the outcome.
const SampleSize tooLarge{.outcome = SampleSize::Outcome::TooLarge};
const SampleSize equalAlphas{.outcome = SampleSize::Outcome::EqualAlphas};
const SampleSize invalid{.outcome = SampleSize::Outcome::Invalid};
const double notANumber = std::numeric_limits<double>::quiet_NaN();

SampleSize answer(const Question &question)
{
    return std::visit(
        [](const auto &asked) {
            // The two-group question is asked with its method named, while the others use their
            // default, which is the approximation too: 139 subjects for the published test, where
            // the exact method gives 135. The branch must be if constexpr, since each question
            // type compiles only with the call that suits it.
            if constexpr (std::is_same_v<std::decay_t<decltype(asked)>, TwoAlphaQuestion>)
                return sampleSize(asked, Method::Approximation);
            else
                return sampleSize(asked);
        },
        question);
}

QString toQString(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// The power as its text reads back; NaN where the text is no number.
double writtenPower(double power)
{
    // NaN makes every later >= or < check false, so a text that can't be read back fails the test
    // whichever side of the target is being checked.
    return model::readNumber(powerText(power)).value_or(notANumber);
}

} // namespace

// Several slots share their name with the model function they test. Inside the class such a name
// finds the slot first, so those calls are written with model::planning:: in front.
class tst_Planning : public QObject
{
    Q_OBJECT
private slots:
    void publishedValues_data();
    void publishedValues();
    void limits_data();
    void limits();
    void refusesInputsOutsideTheirLimits_data();
    void refusesInputsOutsideTheirLimits();
    void deviates_data();
    void deviates();
    void powerOutsideTheLimitsIsNaN_data();
    void powerOutsideTheLimitsIsNaN();
    void exactPower_data();
    void exactPower();
    void equalAlphasGiveTheTypeOneRate_data();
    void equalAlphasGiveTheTypeOneRate();
    void exactSampleSize_data();
    void exactSampleSize();
    void precisionCriteria_data();
    void precisionCriteria();
    // This slot, calculatorQuestionReadsTheFields and hugeRangeAnswersAtOnce have no data partner.
    // They run once, so the grids inside them put the case into the failure message instead of a
    // row name.
    void criteriaAnswersAreFirstCrossings();
    void feldtIntervalAtN_data();
    void feldtIntervalAtN();
    void chanceText_data();
    void chanceText();
    void powerReachesTargetAtTheSampleSize_data();
    void powerReachesTargetAtTheSampleSize();
    void powerTextConfirmsTheSampleSize_data();
    void powerTextConfirmsTheSampleSize();
    void toRecruit_data();
    void toRecruit();
    void calculatorSampleSize_data();
    void calculatorSampleSize();
    void calculatorQuestionReadsTheFields();
    void sampleSizeText_data();
    void sampleSizeText();
    void report_data();
    void report();
    void articleBeforeTheItems_data();
    void articleBeforeTheItems();
    void checkTable_data();
    void checkTable();
    void hugeRangeAnswersAtOnce();
    void values_data();
    void values();
};

void tst_Planning::publishedValues_data()
{
    QTest::addColumn<Question>("question");
    QTest::addColumn<double>("dropoutPercent");
    QTest::addColumn<SampleSize>("expected");

    // Traced: (1 − .70) / (1 − .80) = 1.5, and its logarithm squared is .1644. The deviates 1.960
    // + 1.036 squared give 8.978. With 2k / (k − 1) = 2.5 that makes 2.5 × 8.978 / .1644 + 2 =
    // 138.53, rounded up to 139.
    QTest::newRow("test: k 5, .70 against .80, .05, power .85") << Question(TestQuestion{
        .k = 5, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .05, .power = .85})
                                                                << 0.0 << subjects(139);
    QTest::newRow("test: k 10, .70 against .80, .10, power .80") << Question(TestQuestion{
        .k = 10, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .10, .power = .80})
                                                                 << 0.0 << subjects(86);
    // The only row with dropout: 86 / .80 = 107.5, rounded up to 108.
    QTest::newRow("recruiting: the 86 above at 20 % dropout") << Question(TestQuestion{
        .k = 10, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .10, .power = .80})
                                                              << 20.0 << subjects(108);
    // Both groups' item factors add up, 16/7 + 16/7 = 4.571. With the squared logarithm of .15 /
    // .30, .4805, this gives 4.571 × 7.849 / .4805 + 2 = 76.68, so 77 in each group.
    QTest::newRow("two groups: k 8, .85 and .70, .05, power .80") << Question(TwoAlphaQuestion{
        .k1 = 8, .k2 = 8, .alpha1 = .85, .alpha2 = .70, .typeOneRate = .05, .power = .80})
                                                                  << 0.0 << subjects(77, 77);
    QTest::newRow("precision: k 5, .75, .05, width .15") << Question(
        PrecisionQuestion{.k = 5, .planningAlpha = .75, .typeOneRate = .05, .width = .15})
                                                         << 0.0 << subjects(109);
    QTest::newRow("precision: k 5, .85, .05, width .10") << Question(
        PrecisionQuestion{.k = 5, .planningAlpha = .85, .typeOneRate = .05, .width = .10})
                                                         << 0.0 << subjects(89);
}

void tst_Planning::publishedValues()
{
    QFETCH(Question, question);
    QFETCH(double, dropoutPercent);
    QFETCH(SampleSize, expected);
    // With no dropout toRecruit returns the size unchanged, so the rows with and without dropout
    // share this one comparison.
    QCOMPARE(model::planning::toRecruit(answer(question), dropoutPercent), expected);
}

// The finite values were checked against an evaluation at 40 digits.
void tst_Planning::limits_data()
{
    QTest::addColumn<Question>("question");
    QTest::addColumn<SampleSize>("expected");

    // The formula divides by the logarithm of the ratio of the two distances from 1. Equal alphas
    // make that ratio 1 and its logarithm 0, so they need an outcome of their own.
    QTest::newRow("equal alphas have no finite test") << Question(TestQuestion{
        .k = 5, .nullAlpha = .70, .alternativeAlpha = .70, .typeOneRate = .05, .power = .85})
                                                      << equalAlphas;
    QTest::newRow("equal alphas in two groups have no finite test") << Question(TwoAlphaQuestion{
        .k1 = 8, .k2 = 8, .alpha1 = .85, .alpha2 = .85, .typeOneRate = .05, .power = .80})
                                                                    << equalAlphas;
    // Many items bring the factor 2k / (k − 1) close to 2, here 2.002 instead of 2.5 at k = 5:
    // 2.002 × 54.61 + 2 = 111.3, so 112.
    QTest::newRow("k 1000") << Question(TestQuestion{
        .k = 1000, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .05, .power = .85})
                            << subjects(112);
    // One tail at .0001 has the deviate 3.719, and (3.719 + 1.036)² × 2.5 / .1644 + 2 = 345.9, so
    // 346.
    QTest::newRow("Type I error rate .0001, one tail")
        << Question(TestQuestion{.k = 5,
                                 .nullAlpha = .70,
                                 .alternativeAlpha = .80,
                                 .typeOneRate = .0001,
                                 .tails = Tails::One,
                                 .power = .85})
        << subjects(346);
    QTest::newRow("power .9999") << Question(TestQuestion{
        .k = 5, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .05, .power = .9999})
                                 << subjects(493);
    // The widest gap between two alphas leaves the formula only about .66 above its constant 2,
    // and rounding up lands on 3, the fewest subjects a question can have.
    QTest::newRow("alphas .001 and .999") << Question(TestQuestion{
        .k = 2, .nullAlpha = .001, .alternativeAlpha = .999, .typeOneRate = .05, .power = .80})
                                          << subjects(3);
    QTest::newRow("two groups at every extreme at once")
        << Question(TwoAlphaQuestion{.k1 = 1000,
                                     .k2 = 1000,
                                     .alpha1 = .999,
                                     .alpha2 = .001,
                                     .typeOneRate = .0001,
                                     .power = .9999})
        << subjects(7, 7);
    // The formula gives ⌈0 + 2⌉ = 2 where both deviates are zero.
    QTest::newRow("the fewest: one tail at .5 and power .5 give 3, not 2")
        << Question(TestQuestion{.k = 5,
                                 .nullAlpha = .70,
                                 .alternativeAlpha = .80,
                                 .typeOneRate = .5,
                                 .tails = Tails::One,
                                 .power = .5})
        << subjects(3);
    // The two groups have different floors, so n and n2 are checked separately and a minimum
    // shared by both would fail here.
    QTest::newRow("the fewest in two groups: 3 in group 1, as for one, and 4 in group 2")
        << Question(TwoAlphaQuestion{.k1 = 5,
                                     .k2 = 5,
                                     .alpha1 = .70,
                                     .alpha2 = .80,
                                     .typeOneRate = .5,
                                     .tails = Tails::One,
                                     .power = .5})
        << subjects(3, 4);
    QTest::newRow("precision: k 1000, .999, .0001, the smallest width .01") << Question(
        PrecisionQuestion{.k = 1000, .planningAlpha = .999, .typeOneRate = .0001, .width = .01})
                                                                            << subjects(4);
    QTest::newRow("precision: the F stage makes the answer larger than the first stage")
        << Question(
               PrecisionQuestion{.k = 5, .planningAlpha = .75, .typeOneRate = .001, .width = .15})
        << subjects(307);
    QTest::newRow("precision: the smallest width, tens of thousands of subjects")
        << Question(
               PrecisionQuestion{.k = 5, .planningAlpha = .75, .typeOneRate = .05, .width = .01})
        << subjects(24'012);
    QTest::newRow("precision: the smallest width at every other extreme, millions of subjects")
        << Question(
               PrecisionQuestion{.k = 2, .planningAlpha = .001, .typeOneRate = .0001, .width = .01})
        << subjects(2'417'056);
    // This row and the next bracket the cap of 10,000,000. Raising the power from .85 to .90 is
    // enough to move the answer from 8,960,446 to about 10.5 million.
    QTest::newRow("just under the cap") << Question(TestQuestion{
        .k = 2, .nullAlpha = .500, .alternativeAlpha = .501, .typeOneRate = .05, .power = .85})
                                        << subjects(8'960'446);
    QTest::newRow("just past the cap") << Question(TestQuestion{
        .k = 2, .nullAlpha = .500, .alternativeAlpha = .501, .typeOneRate = .05, .power = .90})
                                       << tooLarge;
    // The formula reaches nearly 58 million here. The outcome must say so without a count, since a
    // caller could take a count for a usable answer.
    QTest::newRow("far past the cap is too large, not a wrapped integer") << Question(TestQuestion{
        .k = 2, .nullAlpha = .500, .alternativeAlpha = .501, .typeOneRate = .0001, .power = .9999})
                                                                          << tooLarge;
}

void tst_Planning::limits()
{
    QFETCH(Question, question);
    QFETCH(SampleSize, expected);
    QCOMPARE(answer(question), expected);
}

void tst_Planning::refusesInputsOutsideTheirLimits_data()
{
    QTest::addColumn<Question>("question");

    const TestQuestion test{
        .k = 5, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .05, .power = .85};
    // Each case copies a valid question and changes one field, so the refusal can only come from
    // that field. The copy is taken afresh before the next change, or an earlier bad value would
    // hide the one being tested.
    TestQuestion changed = test;
    // Subtracting 1 from this value would overflow a signed integer, which is undefined behaviour,
    // so the limits have to be checked before k enters any arithmetic.
    changed.k = std::numeric_limits<std::int64_t>::min();
    QTest::newRow("test: the most negative k") << Question(changed);
    changed = test;
    // One item would make the divisor k − 1 zero.
    changed.k = 1;
    QTest::newRow("test: one item") << Question(changed);
    changed = test;
    // NaN is neither below a minimum nor above a maximum, so a check that only asks those two
    // questions would let it pass.
    changed.nullAlpha = notANumber;
    QTest::newRow("test: an alpha that is not a number") << Question(changed);
    changed = test;
    // An alpha of 1 is at distance 0 from 1, and the logarithm of that distance is not finite.
    changed.alternativeAlpha = 1;
    QTest::newRow("test: an alpha of 1") << Question(changed);
    changed = test;
    // A rate of 0 and a power of 1 both ask for a normal deviate at infinity.
    changed.typeOneRate = 0;
    QTest::newRow("test: a Type I error rate of 0") << Question(changed);
    changed = test;
    changed.power = 1;
    QTest::newRow("test: a power of 1") << Question(changed);
    changed = test;
    // A cast can give the enumeration a value with no name, so the number of tails is checked like
    // any other input and not assumed to be two when it isn't one.
    changed.tails = Tails(2);
    QTest::newRow("test: tails neither one nor two") << Question(changed);

    const PrecisionQuestion precision{
        .k = 5, .planningAlpha = .75, .typeOneRate = .05, .width = .15};
    PrecisionQuestion narrower = precision;
    narrower.width = -.15;
    QTest::newRow("precision: a negative width") << Question(narrower);
    // Only the width has been changed so far, so overwriting it is enough. The next case changes k
    // and therefore starts again from the valid question.
    narrower.width = .0001;
    QTest::newRow("precision: a width below .01") << Question(narrower);
    narrower = precision;
    narrower.k = std::numeric_limits<std::int64_t>::max();
    QTest::newRow("precision: the largest k, which Boost's F quantile throws at")
        << Question(narrower);

    const TwoAlphaQuestion groups{
        .k1 = 8, .k2 = 8, .alpha1 = .85, .alpha2 = .70, .typeOneRate = .05, .power = .80};
    TwoAlphaQuestion other = groups;
    other.alpha2 = 1;
    QTest::newRow("two groups: an alpha of 1") << Question(other);
    other = groups;
    // The power's NaN is refused for two groups as an alpha's NaN is for one, so both kinds of
    // question need the same care in their checks.
    other.power = notANumber;
    QTest::newRow("two groups: a power that is not a number") << Question(other);
}

void tst_Planning::refusesInputsOutsideTheirLimits()
{
    QFETCH(Question, question);
    QCOMPARE(answer(question), invalid);
}

// Normal deviates as printed in statistical tables.
void tst_Planning::deviates_data()
{
    QTest::addColumn<double>("deviate");
    QTest::addColumn<double>("expected");

    // The deviates are computed while the table is built, so that both functions can share one
    // comparison. Two tails split the rate, so .05 is looked up at .975 and gives 1.960, while one
    // tail looks at .95 and gives 1.645.
    QTest::newRow("two tails at .05") << criticalDeviate(.05, Tails::Two) << 1.959964;
    QTest::newRow("one tail at .05") << criticalDeviate(.05, Tails::One) << 1.644854;
    QTest::newRow("two tails at .0001") << criticalDeviate(.0001, Tails::Two) << 3.890592;
    QTest::newRow("power .80") << powerDeviate(.80) << 0.841621;
    QTest::newRow("power .9999") << powerDeviate(.9999) << 3.719016;
}

void tst_Planning::deviates()
{
    QFETCH(double, deviate);
    QFETCH(double, expected);
    // Half a unit in the sixth decimal: a deviate passes when it rounds to the printed value. The
    // message shows nine decimals, enough to see a miss of that size.
    QVERIFY2(std::abs(deviate - expected) < 5e-7, qPrintable(QString::number(deviate, 'f', 9)));
}

void tst_Planning::powerOutsideTheLimitsIsNaN_data()
{
    QTest::addColumn<PowerQuestion>("question");

    const PowerQuestion published{
        .k = 5, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .05, .n = 139};
    PowerQuestion changed = published;
    // The allowed numbers of subjects run from 3 to 10,000,000, and these two cases stand one step
    // outside each end. The second overwrites n, so no fresh copy is needed between them.
    changed.n = 2;
    QTest::newRow("two subjects") << changed;
    changed.n = 10'000'001;
    QTest::newRow("one past ten million subjects") << changed;
    changed = published;
    changed.k = std::numeric_limits<std::int64_t>::min();
    QTest::newRow("the most negative k") << changed;
    changed = published;
    // A rate of .5 is still accepted elsewhere in these tests, so the limit lies between .5 and
    // this value.
    changed.typeOneRate = .6;
    QTest::newRow("a Type I error rate past .5") << changed;
}

void tst_Planning::powerOutsideTheLimitsIsNaN()
{
    QFETCH(PowerQuestion, question);
    // Power is returned as a plain double with no outcome beside it, so NaN is how it refuses. It
    // must be tested with isnan, because NaN never equals anything, itself included.
    QVERIFY(std::isnan(power(question)));
}

// The exact power from Feldt's F distribution.
void tst_Planning::exactPower_data()
{
    QTest::addColumn<PowerQuestion>("question");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    // The number of tails is left out and defaults to two, which the row that uses this question
    // unchanged relies on.
    const PowerQuestion base{
        .k = 10, .nullAlpha = .70, .alternativeAlpha = .75, .typeOneRate = .05, .n = 100};
    PowerQuestion changed = base;
    changed.tails = Tails::One;
    // One tail puts the whole rate on the side of the alternative, so its power, .351, is higher
    // than the .249 that two tails reach with the same subjects.
    QTest::newRow("k 10, .70 against .75, n 100, one tail") << changed << .351177 << 5e-7;
    QTest::newRow("k 10, .70 against .75, n 100, two tails") << base << .248619 << 5e-7;
    // Looking in the wrong tail would leave the power below the rate.
    changed.nullAlpha = .75;
    changed.alternativeAlpha = .70;
    // The wide tolerance is deliberate: this row tells directions apart and does not pin a value.
    // Anything from .2 to .4 passes, while the wrong tail would stay under the rate of .05.
    QTest::newRow("one tail towards a lower alternative looks below") << changed << .3 << .1;
}

void tst_Planning::exactPower()
{
    QFETCH(PowerQuestion, question);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const double reached = power(question, Method::Exact);
    QVERIFY2(std::abs(reached - expected) <= tolerance,
             qPrintable(QString::number(reached, 'g', 9)));
}

void tst_Planning::equalAlphasGiveTheTypeOneRate_data()
{
    QTest::addColumn<Method>("method");
    QTest::addColumn<Tails>("tails");
    QTest::addColumn<double>("rate");

    // Twelve rows: two methods, one or two tails, and three rates that include both ends of the
    // allowed range. addRow formats a name for each, so a failure tells which combination broke.
    for (const Method method : {Method::Exact, Method::Approximation}) {
        for (const Tails tails : {Tails::One, Tails::Two}) {
            for (const double rate : {.0001, .05, .5}) {
                QTest::addRow("%s, %s, rate %g",
                              method == Method::Exact ? "exact" : "approximation",
                              tails == Tails::One ? "one tail" : "two tails", rate)
                    << method << tails << rate;
            }
        }
    }
}

void tst_Planning::equalAlphasGiveTheTypeOneRate()
{
    QFETCH(Method, method);
    QFETCH(Tails, tails);
    QFETCH(double, rate);
    for (const std::int64_t n : {3, 139, 1'000'000}) {
        const double reached = power({.k = 5,
                                      .nullAlpha = .80,
                                      .alternativeAlpha = .80,
                                      .typeOneRate = rate,
                                      .tails = tails,
                                      .n = n},
                                     method);
        // The tolerance is relative to the rate, so the smallest one is held just as tightly: at
        // .0001 the power may be off by no more than 1e-13.
        QVERIFY2(std::abs(reached - rate) <= 1e-9 * rate,
                 qPrintable(u"n %1: %2"_s.arg(n).arg(reached, 0, 'g', 17)));
    }
}

void tst_Planning::exactSampleSize_data()
{
    QTest::addColumn<TestQuestion>("question");
    QTest::addColumn<SampleSize>("expected");

    // The exact test needs 135 subjects where the approximation gives 139, so this row also shows
    // that the method argument is obeyed.
    QTest::newRow("k 5, .70 against .80, .05, power .85") << TestQuestion{.k = 5,
                                                                          .nullAlpha = .70,
                                                                          .alternativeAlpha = .80,
                                                                          .typeOneRate = .05,
                                                                          .power = .85}
                                                          << subjects(135);
    // Exchanging the two alphas changes the exact answer from 135 to 142. The approximation
    // squares the logarithm of their ratio and so gives the same number in both directions.
    QTest::newRow("k 5, .80 against .70, .05, power .85") << TestQuestion{.k = 5,
                                                                          .nullAlpha = .80,
                                                                          .alternativeAlpha = .70,
                                                                          .typeOneRate = .05,
                                                                          .power = .85}
                                                          << subjects(142);
    QTest::newRow("k 2, .70 against .80, .10, power .95") << TestQuestion{.k = 2,
                                                                          .nullAlpha = .70,
                                                                          .alternativeAlpha = .80,
                                                                          .typeOneRate = .10,
                                                                          .power = .95}
                                                          << subjects(266);
    QTest::newRow("k 100, .20 against .80, .10, power .95") << TestQuestion{.k = 100,
                                                                            .nullAlpha = .20,
                                                                            .alternativeAlpha = .80,
                                                                            .typeOneRate = .10,
                                                                            .power = .95}
                                                            << subjects(14);
    QTest::newRow("equal alphas") << TestQuestion{.k = 5,
                                                  .nullAlpha = .70,
                                                  .alternativeAlpha = .70,
                                                  .typeOneRate = .05,
                                                  .power = .85}
                                  << equalAlphas;
    // The exact answer is found by a search, which has to stop at the cap and report it as an
    // outcome, the same one the formula's answer gets.
    QTest::newRow("past the cap") << TestQuestion{.k = 2,
                                                  .nullAlpha = .500,
                                                  .alternativeAlpha = .501,
                                                  .typeOneRate = .05,
                                                  .power = .90}
                                  << tooLarge;
    // Where the far tail is too thin to count, the search starts from the near tail alone.
    QTest::newRow("past the cap, a far tail too thin to count")
        << TestQuestion{.k = 2,
                        .nullAlpha = .500,
                        .alternativeAlpha = .501,
                        .typeOneRate = .0001,
                        .power = .8987}
        << tooLarge;
    // The search must not go below three subjects, even where the smallest size already has far
    // more power than was asked for.
    QTest::newRow("the extremes: three subjects") << TestQuestion{.k = 1000,
                                                                  .nullAlpha = .001,
                                                                  .alternativeAlpha = .999,
                                                                  .typeOneRate = .5,
                                                                  .tails = Tails::One,
                                                                  .power = .5}
                                                  << subjects(3);
    QTest::newRow("an input outside its limits") << TestQuestion{.k = 1,
                                                                 .nullAlpha = .70,
                                                                 .alternativeAlpha = .80,
                                                                 .typeOneRate = .05,
                                                                 .power = .85}
                                                 << invalid;
}

void tst_Planning::exactSampleSize()
{
    QFETCH(TestQuestion, question);
    QFETCH(SampleSize, expected);
    // The method is named because the default is the approximation, which would give 139 for the
    // first row.
    QCOMPARE(sampleSize(question, Method::Exact), expected);
}

void tst_Planning::precisionCriteria_data()
{
    QTest::addColumn<PrecisionQuestion>("question");
    QTest::addColumn<SampleSize>("expected");

    const PrecisionQuestion base{.k = 5, .planningAlpha = .75, .typeOneRate = .05, .width = .15};
    PrecisionQuestion changed = base;
    // The same question goes through all three criteria, which ask for more and more: 109 subjects
    // by the two-stage method, 113 for the expected width, and 138 for a probability of .80 that
    // the width is reached.
    QTest::newRow("two-stage") << changed << subjects(109);
    changed.criterion = Criterion::ExpectedWidth;
    QTest::newRow("expected width") << changed << subjects(113);
    // The assurance is not set yet, so this row also checks its default of .80. The next one
    // raises it to .90, and the answer grows from 138 to 153.
    changed.criterion = Criterion::Assurance;
    QTest::newRow("assurance .80") << changed << subjects(138);
    changed.assurance = .90;
    QTest::newRow("assurance .90") << changed << subjects(153);
    // The highest assurance used with an answer in these tests is .99, and .995 is refused.
    changed.assurance = .995;
    QTest::newRow("assurance past its limits") << changed << invalid;
    // The assurance is still .995 here. An input that the chosen criterion doesn't read must not
    // cause a refusal.
    changed.criterion = Criterion::TwoStage;
    QTest::newRow("an assurance the two-stage method does not read") << changed << subjects(109);
    // A cast to a value past the three named criteria, which has to be refused and not fall
    // through to one of them.
    changed.criterion = Criterion(3);
    QTest::newRow("no such criterion") << changed << invalid;
    // Starts from the valid question again, because the cast criterion and the assurance of .995
    // would otherwise stay.
    changed = base;
    changed.criterion = Criterion::Assurance;
    changed.assurance = .99;
    changed.planningAlpha = .001;
    changed.typeOneRate = .0001;
    changed.width = .01;
    changed.k = 2;
    // With these same extremes the two-stage method needs 2,417,056 subjects, so an assurance of
    // .99 adds about 14,500. The answer stays under the cap and has to be exact to the last
    // subject.
    QTest::newRow("assurance at every extreme: millions of subjects")
        << changed << subjects(2'431'523);
}

void tst_Planning::precisionCriteria()
{
    QFETCH(PrecisionQuestion, question);
    QFETCH(SampleSize, expected);
    QCOMPARE(sampleSize(question), expected);
}

// A grid of questions: each criterion's answer is the first number of subjects that meets it.
void tst_Planning::criteriaAnswersAreFirstCrossings()
{
    // The grid has 108 questions, each asked once for the expected width and three times for an
    // assurance. Its values reach both ends of the limits for k, alpha and the rate, where a
    // search is most likely to start badly or stop early.
    for (const std::int64_t k : {2, 5, 1000}) {
        for (const double alpha : {.001, .50, .95, .999}) {
            for (const double rate : {.0001, .05, .5}) {
                for (const double width : {.01, .15, .9}) {
                    PrecisionQuestion question{
                        .k = k, .planningAlpha = alpha, .typeOneRate = rate, .width = width};
                    const QString where
                        = u"k %1, %2, rate %3, width %4"_s.arg(k).arg(alpha).arg(rate).arg(width);
                    // The criterion is switched on the same question object, so both criteria are
                    // asked with identical inputs. The switch must come before the call, as
                    // sampleSize reads it from the question.
                    question.criterion = Criterion::ExpectedWidth;
                    SampleSize size = sampleSize(question);
                    QVERIFY2(size.outcome == SampleSize::Outcome::Finite, qPrintable(where));
                    QVERIFY2(expectedWidth(question, size.n) <= width, qPrintable(where));
                    // At the fewest subjects there is no smaller size to compare with: one fewer
                    // would be two, where the width is NaN and the check would fail although the
                    // answer is right.
                    if (size.n > smallestSampleSize)
                        QVERIFY2(expectedWidth(question, size.n - 1) > width, qPrintable(where));
                    question.criterion = Criterion::Assurance;
                    for (const double assurance : {.50, .80, .99}) {
                        question.assurance = assurance;
                        size = sampleSize(question);
                        const QString at = where + u", assurance %1"_s.arg(assurance);
                        QVERIFY2(size.outcome == SampleSize::Outcome::Finite, qPrintable(at));
                        // The direction is reversed from the expected width: more subjects lower
                        // the width and raise the chance of reaching it, so the answer must be at
                        // or above the assurance and one fewer must be below it.
                        QVERIFY2(widthAssurance(question, size.n) >= assurance, qPrintable(at));
                        if (size.n > smallestSampleSize)
                            QVERIFY2(widthAssurance(question, size.n - 1) < assurance,
                                     qPrintable(at));
                    }
                }
            }
        }
    }
}

void tst_Planning::feldtIntervalAtN_data()
{
    // The column type and the type named in QFETCH have to be the same one, so both say qint64 and
    // not std::int64_t, which is a different type on some platforms.
    QTest::addColumn<qint64>("n");
    QTest::addColumn<double>("expectedWidth");
    QTest::addColumn<double>("assurance");

    // The two-stage answer reaches the width at the planning value only about half the time.
    QTest::newRow("109, the two-stage answer") << qint64(109) << .1527 << .4893;
    // Three subjects leave 2 degrees of freedom in the denominator of the F distribution that the
    // estimate follows, and such an F has no finite mean. The chance of reaching the width still
    // exists, though it is under 1 %.
    QTest::newRow("three subjects: no expected width")
        << qint64(3) << std::numeric_limits<double>::infinity() << .00656;
    QTest::newRow("no answer with two subjects") << qint64(2) << notANumber << notANumber;
}

void tst_Planning::feldtIntervalAtN()
{
    QFETCH(qint64, n);
    QFETCH(double, expectedWidth);
    QFETCH(double, assurance);
    const PrecisionQuestion question{
        .k = 5, .planningAlpha = .75, .typeOneRate = .05, .width = .15};
    // The fetched variable has the same name as the function and hides it here, so the call needs
    // its namespace.
    const double width = model::planning::expectedWidth(question, n);
    const double chance = widthAssurance(question, n);
    // NaN has to be handled first, since no comparison with it succeeds. Both results must refuse
    // together.
    if (std::isnan(expectedWidth)) {
        QVERIFY(std::isnan(width) && std::isnan(chance));
        return;
    }
    // Infinity minus infinity is NaN, so the tolerance check below could not pass for an infinite
    // width. The chance is finite in that row and is still checked at the end.
    if (std::isinf(expectedWidth))
        QVERIFY(std::isinf(width));
    else
        QVERIFY2(std::abs(width - expectedWidth) < 5e-5, qPrintable(QString::number(width)));
    QVERIFY2(std::abs(chance - assurance) < 5e-5, qPrintable(QString::number(chance)));
}

void tst_Planning::chanceText_data()
{
    QTest::addColumn<double>("chance");
    QTest::addColumn<QString>("text");

    // Rounding to the nearest hundredth would give .49, more than the sample size delivers.
    QTest::newRow("rounded down, never up") << .4893 << u".48"_s;
    // Rounding down alone would turn this into .79. A tiny shortfall from floating-point
    // arithmetic has to be forgiven before the digits are cut, or an answer that meets an
    // assurance of .80 would seem to miss it.
    QTest::newRow("a hair below .80 reads .80") << .8 - 1e-13 << u".80"_s;
    QTest::newRow("certain") << 1.0 << u"1.00"_s;
    // A probability can't exceed 1, so the text is empty, just as for NaN, and no impossible
    // number is shown.
    QTest::newRow("not a chance") << 1.5 << QString();
    QTest::newRow("not a number") << notANumber << QString();
}

void tst_Planning::chanceText()
{
    QFETCH(double, chance);
    QFETCH(QString, text);
    QCOMPARE(toQString(model::planning::chanceText(chance)), text);
}

void tst_Planning::powerReachesTargetAtTheSampleSize_data()
{
    QTest::addColumn<Method>("method");
    QTest::newRow("exact") << Method::Exact;
    QTest::newRow("approximation") << Method::Approximation;
}

// The test's answer is the smallest number of subjects whose power reaches the target: for the
// exact test, found by a search, a plain scan's first crossing. The approximation's formula
// looks at the tail towards ρ₁ alone, so with two tails its power one subject short may pass
// the target by the far tail's share, at most half the rate.
void tst_Planning::powerReachesTargetAtTheSampleSize()
{
    QFETCH(Method, method);
    // The grid asks 1000 questions of each method: 4 item counts, 5 pairs of alphas, 5 rates, one
    // or two tails, and 5 powers.
    const std::int64_t itemCounts[] = {2, 5, 40, 1000};
    // The pairs cover both directions, the widest possible gap and two narrow ones. The narrow
    // gaps lead to large samples, and the wide one to answers at or near the fewest subjects.
    const std::pair<double, double> alphaPairs[]
        = {{.70, .80}, {.80, .70}, {.001, .999}, {.95, .96}, {.30, .31}};
    const double rates[] = {.0001, .01, .05, .2, .5};
    const double powers[] = {.5, .6, .8, .95, .9999};
    for (const std::int64_t k : itemCounts) {
        for (const auto &[nullAlpha, alternativeAlpha] : alphaPairs) {
            for (const double rate : rates) {
                for (const Tails tails : {Tails::One, Tails::Two}) {
                    for (const double target : powers) {
                        const TestQuestion question{.k = k,
                                                    .nullAlpha = nullAlpha,
                                                    .alternativeAlpha = alternativeAlpha,
                                                    .typeOneRate = rate,
                                                    .tails = tails,
                                                    .power = target};
                        const SampleSize size = sampleSize(question, method);
                        // Asks for the power with everything but n taken from the question being
                        // checked, and with the same method that produced the sample size.
                        const auto powerAt = [&](std::int64_t n) {
                            return power({.k = k,
                                          .nullAlpha = nullAlpha,
                                          .alternativeAlpha = alternativeAlpha,
                                          .typeOneRate = rate,
                                          .tails = tails,
                                          .n = n},
                                         method);
                        };
                        // Only the approximation with two tails gets this allowance. At a rate of
                        // .05 it is .025, so for a target of .80 the power one subject short has
                        // to stay under .825. In the other cases it is 0 and the target itself is
                        // the bound.
                        const double farTail
                            = method == Method::Approximation && tails == Tails::Two ? rate / 2
                                                                                     : 0.0;
                        const QString where = u"k %1, %2 against %3, rate %4, %5 tail(s), "
                                              u"power %6: n %7"_s.arg(k)
                                                  .arg(nullAlpha)
                                                  .arg(alternativeAlpha)
                                                  .arg(rate)
                                                  .arg(tails == Tails::One ? 1 : 2)
                                                  .arg(target)
                                                  .arg(size.n);
                        QVERIFY2(size.outcome == SampleSize::Outcome::Finite, qPrintable(where));
                        QVERIFY2(powerAt(size.n) >= target, qPrintable(where));
                        // The power as written confirms the answer too.
                        QVERIFY2(writtenPower(powerAt(size.n)) >= target, qPrintable(where));
                        // No question takes fewer subjects.
                        if (size.n > smallestSampleSize) {
                            // The comparison is strict: a smaller size whose power equals the
                            // target exactly would have been the right answer.
                            QVERIFY2(powerAt(size.n - 1) < target + farTail, qPrintable(where));
                            // With the allowance in play the smaller size may truly reach the
                            // target, and its written power could say so too. The text is
                            // therefore held to falling short only where there is no allowance.
                            if (farTail == 0.0)
                                QVERIFY2(writtenPower(powerAt(size.n - 1)) < target,
                                         qPrintable(where));
                        }
                        // A plain scan from the fewest finds no earlier crossing, where it is
                        // short enough to run: the search assumes none.
                        if (farTail == 0.0 && size.n <= 1000) {
                            // Checking just the size below would miss an earlier crossing if the
                            // power dipped and rose again. Stopping at answers of 1000 keeps the
                            // scan's cost bounded.
                            for (std::int64_t n = smallestSampleSize; n < size.n; ++n)
                                QVERIFY2(powerAt(n) < target, qPrintable(where));
                        }
                    }
                }
            }
        }
    }
}

// The Power question's answer, as written, reaches the target at the Test question's answer
// and falls short of it one subject below: the power is rounded down.
void tst_Planning::powerTextConfirmsTheSampleSize_data()
{
    QTest::addColumn<TestQuestion>("question");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("atN");
    QTest::addColumn<QString>("oneFewer");

    // The target .85 lies between the two written powers: .8511 with 139 subjects and .8486 with
    // 138.
    QTest::newRow("k 5, .70 against .80, .05, power .85")
        << TestQuestion{.k = 5,
                        .nullAlpha = .70,
                        .alternativeAlpha = .80,
                        .typeOneRate = .05,
                        .power = .85}
        << qint64(139) << u".8511"_s << u".8486"_s;
    // Rounding to the nearest would write .94997 as .9500 and make 3272 subjects look sufficient.
    QTest::newRow("k 3, .75 against .78, .01, power .95: .94997 one fewer reads .9499")
        << TestQuestion{.k = 3,
                        .nullAlpha = .75,
                        .alternativeAlpha = .78,
                        .typeOneRate = .01,
                        .power = .95}
        << qint64(3273) << u".9500"_s << u".9499"_s;
}

void tst_Planning::powerTextConfirmsTheSampleSize()
{
    QFETCH(TestQuestion, question);
    QFETCH(qint64, n);
    QFETCH(QString, atN);
    QFETCH(QString, oneFewer);

    QCOMPARE(sampleSize(question), subjects(n));
    // Carries over all that the two questions share and puts n in the place of the target power,
    // so the power is worked out for the same test that was planned.
    PowerQuestion asked{.k = question.k,
                        .nullAlpha = question.nullAlpha,
                        .alternativeAlpha = question.alternativeAlpha,
                        .typeOneRate = question.typeOneRate,
                        .tails = question.tails,
                        .n = n};
    QCOMPARE(toQString(powerText(power(asked))), atN);
    asked.n = n - 1;
    QCOMPARE(toQString(powerText(power(asked))), oneFewer);
}

void tst_Planning::toRecruit_data()
{
    QTest::addColumn<SampleSize>("needed");
    QTest::addColumn<double>("dropoutPercent");
    QTest::addColumn<SampleSize>("recruited");

    // The number to recruit is the number needed divided by the share that stays, rounded up. With
    // no dropout that share is 1.
    QTest::newRow("no dropout keeps the number") << subjects(139) << 0.0 << subjects(139);
    QTest::newRow("an exact quotient stays exact: 100 at 20 %")
        << subjects(100) << 20.0 << subjects(125);
    // Worked out directly in doubles, 1 − .9 is slightly less than .1, so 5 divided by it comes
    // out a hair above 50 and rounding up would ask for 51.
    QTest::newRow("an exact quotient stays exact: 5 at 90 %")
        << subjects(5) << 90.0 << subjects(50);
    QTest::newRow("an exact quotient stays exact: 3 at 70 %")
        << subjects(3) << 70.0 << subjects(10);
    // A dropout may have a decimal: 175 / .875 = 200.
    QTest::newRow("an exact quotient stays exact: 175 at 12.5 %")
        << subjects(175) << 12.5 << subjects(200);
    QTest::newRow("a remainder rounds up: 86 at 20 %") << subjects(86) << 20.0 << subjects(108);
    // 139 / .90 = 154.4, so 155. Rounding to the nearest would recruit one too few.
    QTest::newRow("a remainder rounds up: 139 at 10 %") << subjects(139) << 10.0 << subjects(155);
    // 9,000,000 / .90 is exactly the cap and still finite. One more needed subject gives
    // 10,000,001.1 and tips the result over.
    QTest::newRow("reaching the cap exactly is finite")
        << subjects(9'000'000) << 10.0 << subjects(10'000'000);
    QTest::newRow("one past the cap is too large") << subjects(9'000'001) << 10.0 << tooLarge;
    // An outcome without a number has nothing to divide, so it is handed on unchanged as long as
    // the dropout itself is valid.
    QTest::newRow("too large passes through") << tooLarge << 10.0 << tooLarge;
    QTest::newRow("equal alphas pass through") << equalAlphas << 10.0 << equalAlphas;
    // A finite size is checked against the cap before any arithmetic. One past it can't have come
    // from a valid answer, so the result is invalid and not too large.
    QTest::newRow("a size past any count is invalid, not a negative number")
        << subjects(100'000'000'000'000) << 10.0 << invalid;
    QTest::newRow("a size below three is invalid") << subjects(2) << 10.0 << invalid;
    QTest::newRow("a negative dropout is invalid") << subjects(139) << -5.0 << invalid;
    QTest::newRow("a dropout past 90 % is invalid") << subjects(139) << 95.0 << invalid;
    QTest::newRow("a dropout that is not a number is invalid")
        << subjects(139) << notANumber << invalid;
    // The dropout is checked before the outcome. Otherwise the equal alphas would be passed on and
    // the bad dropout would go unnoticed.
    QTest::newRow("equal alphas with a dropout past its limits are invalid")
        << equalAlphas << 100.0 << invalid;
}

void tst_Planning::toRecruit()
{
    QFETCH(SampleSize, needed);
    QFETCH(double, dropoutPercent);
    QFETCH(SampleSize, recruited);
    QCOMPARE(model::planning::toRecruit(needed, dropoutPercent), recruited);
}

void tst_Planning::calculatorSampleSize_data()
{
    QTest::addColumn<TestQuestion>("question");
    QTest::addColumn<bool>("onGrid");
    // Rows off the grid hold 0 here as a filler. The test compares this column only where the
    // calculator gives a number.
    QTest::addColumn<qint64>("calculator");
    QTest::addColumn<SampleSize>("exact");

    const TestQuestion published{
        .k = 5, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .05, .power = .85};
    QTest::newRow("published case: the calculator agrees")
        << published << true << qint64(139) << subjects(139);
    // The formula with full deviates gives 88.02, which rounds up to 89. A very small drop in the
    // deviates takes it to 88 or below, and the calculator shows one fewer.
    QTest::newRow("rounded deviates give one fewer: k 5, .75 against .85, .05, power .85")
        << TestQuestion{.k = 5,
                        .nullAlpha = .75,
                        .alternativeAlpha = .85,
                        .typeOneRate = .05,
                        .power = .85}
        << true << qint64(88) << subjects(89);
    // Here the full formula gives 466.98, just under a whole number. Deviates rounded slightly
    // upwards carry it past 467, and rounding up makes it 468.
    QTest::newRow("rounded deviates give one more: k 5, .70 against .75, .10, power .80")
        << TestQuestion{.k = 5,
                        .nullAlpha = .70,
                        .alternativeAlpha = .75,
                        .typeOneRate = .10,
                        .power = .80}
        << true << qint64(468) << subjects(467);
    QTest::newRow("k 100 is still on the grid") << TestQuestion{.k = 100,
                                                                .nullAlpha = .20,
                                                                .alternativeAlpha = .80,
                                                                .typeOneRate = .10,
                                                                .power = .95}
                                                << true << qint64(14) << subjects(14);

    // Each case changes one field of the published question, which is on the grid, so that field
    // alone takes it off. The last column shows that the planning formula still answers.
    TestQuestion offGrid = published;
    offGrid.k = 101;
    QTest::newRow("off the grid: k past 100") << offGrid << false << qint64(0) << subjects(113);
    offGrid = published;
    offGrid.alternativeAlpha = .805;
    QTest::newRow("off the grid: alpha between hundredths")
        << offGrid << false << qint64(0) << subjects(123);
    offGrid = published;
    offGrid.tails = Tails::One;
    QTest::newRow("off the grid: one tail") << offGrid << false << qint64(0) << subjects(112);
    offGrid = published;
    offGrid.typeOneRate = .04;
    QTest::newRow("off the grid: a rate not in its table")
        << offGrid << false << qint64(0) << subjects(148);
    offGrid = published;
    offGrid.power = .99;
    QTest::newRow("off the grid: a power not in its table")
        << offGrid << false << qint64(0) << subjects(282);
    offGrid = published;
    // Both alphas are ones the calculator could be set to, but there is no number for it to show,
    // so the result is empty as it is off the grid.
    offGrid.alternativeAlpha = .70;
    QTest::newRow("equal alphas on the grid have no number")
        << offGrid << false << qint64(0) << equalAlphas;
}

void tst_Planning::calculatorSampleSize()
{
    QFETCH(TestQuestion, question);
    QFETCH(bool, onGrid);
    QFETCH(qint64, calculator);
    QFETCH(SampleSize, exact);

    const std::optional<std::int64_t> shown = model::planning::calculatorSampleSize(question);
    // Checked before the value is read, because dereferencing an empty optional is undefined
    // behaviour.
    QCOMPARE(shown.has_value(), onGrid);
    if (onGrid)
        QCOMPARE(*shown, calculator);
    // The planning answer does not depend on the grid, so it is checked in every row.
    QCOMPARE(sampleSize(question), exact);
}

// Every pair of table rows: the question carries the rates the fields show, and the
// calculator's answer to it is what its window computes from the same sliders.
void tst_Planning::calculatorQuestionReadsTheFields()
{
    for (const model::Deviate &type1 : model::type1ErrorTable) {
        for (const model::Deviate &type2 : model::powerTable) {
            // The fields hold the deviates from the tables, not the rates they stand for. The
            // question has to find its way back from each deviate to its rate.
            const model::SliderInputs inputs{
                .r = .70, .k = 5, .o = .80, .Type1 = type1.value, .Type2 = type2.value};
            const TestQuestion question = calculatorQuestion(inputs);
            // Built from pointer and length, which needs no terminating zero after the text.
            const QString row = QString::fromUtf8(type1.text.data(), type1.text.size()) + u' '
                + QString::fromUtf8(type2.text.data(), type2.text.size());
            // Compared with == on purpose: the question must hold the very double that the row's
            // text reads as, or a later lookup by rate could miss it.
            QVERIFY2(question.typeOneRate == *model::readNumber(type1.text), qPrintable(row));
            QVERIFY2(question.power == *model::readNumber(type2.text), qPrintable(row));
            QVERIFY2(question.tails == Tails::Two && question.k == 5 && question.nullAlpha == .70
                         && question.alternativeAlpha == .80,
                     qPrintable(row));
            // Ties the two models together: the planning side's calculator answer has to equal the
            // one model::sampleSize computes from the same fields. An empty optional equals no
            // number, so a question that fell off the grid fails here.
            QVERIFY2(model::planning::calculatorSampleSize(question)
                         == std::int64_t(model::sampleSize(inputs)),
                     qPrintable(row));
        }
    }
}

void tst_Planning::sampleSizeText_data()
{
    QTest::addColumn<SampleSize>("size");
    QTest::addColumn<QString>("text");

    QTest::newRow("finite in plain digits") << subjects(139) << u"139"_s;
    // Grouping starts at five digits. This row and the next stand on either side of that change.
    QTest::newRow("four digits stay plain") << subjects(9999) << u"9999"_s;
    QTest::newRow("grouped from 10,000 on") << subjects(12'345) << u"12,345"_s;
    QTest::newRow("the cap itself is finite, grouped") << subjects(10'000'000) << u"10,000,000"_s;
    QTest::newRow("too large names the cap, grouped") << tooLarge << u"more than 10,000,000"_s;
    QTest::newRow("equal alphas in words")
        << equalAlphas << u"no finite sample size: the two alphas are equal"_s;
    const QString refused = u"no answer: an input is outside its limits"_s;
    QTest::newRow("invalid in words") << invalid << refused;
    // A finite size is checked again when it is written. One outside 3 to 10,000,000 gets the
    // refusal's words, so a bad count never appears as an answer.
    QTest::newRow("a finite size below three is invalid") << subjects(2) << refused;
    QTest::newRow("a finite size past the cap is invalid") << subjects(10'000'001) << refused;
}

void tst_Planning::sampleSizeText()
{
    QFETCH(SampleSize, size);
    QFETCH(QString, text);
    QCOMPARE(toQString(model::planning::sampleSizeText(size)), text);
}

void tst_Planning::report_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("expected");

    // The reports are built here and not in the test, because report has overloads for several
    // question types and a finished string fits them all into one column.
    const TestQuestion published{
        .k = 5, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .05, .power = .85};
    QTest::newRow("test with dropout")
        << toQString(model::planning::report(published, 10))
        << u"A sample of 139 subjects is needed to test H0: α = .70 against H1: α = .80 for a "
           u"5\u2011item scale, with a two-tailed Type I error rate of .05 and power of .85 "
           u"(Bonett, "
           u"2002, eq. 5); allowing for 10\u00A0% dropout, 155 should be recruited."_s;
    QTest::newRow("no dropout ends after the reference")
        << toQString(model::planning::report(published, 0))
        << u"A sample of 139 subjects is needed to test H0: α = .70 against H1: α = .80 for a "
           u"5\u2011item scale, with a two-tailed Type I error rate of .05 and power of .85 "
           u"(Bonett, "
           u"2002, eq. 5)."_s;
    // Covers several rules at once. Alphas keep a third decimal only when they need it, .725
    // beside .80. The article is \"an\" before 11, and 1203 / .875 = 1374.9 gives 1375 to recruit.
    QTest::newRow("one tail, three and four decimals, a dropout with a decimal")
        << toQString(model::planning::report(TestQuestion{.k = 11,
                                                          .nullAlpha = .725,
                                                          .alternativeAlpha = .80,
                                                          .typeOneRate = .0001,
                                                          .tails = Tails::One,
                                                          .power = .9999},
                                             12.5))
        << u"A sample of 1203 subjects is needed to test H0: α = .725 against H1: α = .80 for "
           u"an 11\u2011item scale, with a one-tailed Type I error rate of .0001 and power of "
           u".9999 (Bonett, 2002, eq. 5); allowing for 12.5\u00A0% dropout, 1375 should be "
           u"recruited."_s;
    const PowerQuestion powerAsked{
        .k = 5, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .05, .n = 139};
    QTest::newRow("power to four decimals without a leading zero")
        << toQString(model::planning::report(powerAsked, 0))
        << u"With 139 subjects, a two-tailed test of H0: α = .70 against H1: α = .80 for a "
           u"5\u2011item scale at a Type I error rate of .05 has a power of .8511 (Bonett, 2002, "
           u"eq. 5)."_s;
    // The subjects are an input here and not an answer, but dropout applies to them in the same
    // way.
    QTest::newRow("power with dropout: the subjects to recruit")
        << toQString(model::planning::report(powerAsked, 10))
        << u"With 139 subjects, a two-tailed test of H0: α = .70 against H1: α = .80 for a "
           u"5\u2011item scale at a Type I error rate of .05 has a power of .8511 (Bonett, 2002, "
           u"eq. 5); allowing for 10\u00A0% dropout, 155 should be recruited."_s;
    QTest::newRow("power with the subjects grouped in thousands")
        << toQString(model::planning::report(PowerQuestion{.k = 2,
                                                           .nullAlpha = .70,
                                                           .alternativeAlpha = .71,
                                                           .typeOneRate = .05,
                                                           .n = 12'345},
                                             0))
        << u"With 12,345 subjects, a two-tailed test of H0: α = .70 against H1: α = .71 for a "
           u"2\u2011item scale at a Type I error rate of .05 has a power of .4694 (Bonett, 2002, "
           u"eq. 5)."_s;
    // The confidence level is 100 × (1 − .05) = 95, and 109 / .90 = 121.1 gives 122 to recruit.
    QTest::newRow("precision at 95 %")
        << toQString(model::planning::report(
               PrecisionQuestion{.k = 5, .planningAlpha = .75, .typeOneRate = .05, .width = .15},
               10))
        << u"A sample of 109 subjects is needed for a 95\u00A0% confidence interval for α of width "
           u".15 around a planning value of .75 for a 5\u2011item scale by the two-stage method "
           u"(Bonett & Wright, 2015; Feldt, 1965); allowing for 10\u00A0% dropout, 122 should be recruited."_s;
    // A rate of .001 needs a decimal in the confidence level, 99.9, which the rows at 95 and 80
    // are written without.
    QTest::newRow("precision at 99.9 %")
        << toQString(model::planning::report(
               PrecisionQuestion{.k = 5, .planningAlpha = .75, .typeOneRate = .001, .width = .15},
               12.5))
        << u"A sample of 307 subjects is needed for a 99.9\u00A0% confidence interval for α of "
           u"width "
           u".15 around a planning value of .75 for a 5\u2011item scale by the two-stage method "
           u"(Bonett & Wright, 2015; Feldt, 1965); allowing for 12.5\u00A0% dropout, 351 should be recruited."_s;
    // Two articles are at stake: \"an 80 % confidence interval\" and \"an 18-item scale\" are
    // chosen from different numbers in one sentence.
    QTest::newRow("precision at 80 % takes \"an\"")
        << toQString(model::planning::report(
               PrecisionQuestion{.k = 18, .planningAlpha = .75, .typeOneRate = .20, .width = .15},
               0))
        << u"A sample of 40 subjects is needed for an 80\u00A0% confidence interval for α of width "
           u".15 around a planning value of .75 for an 18\u2011item scale by the two-stage method "
           u"(Bonett & Wright, 2015; Feldt, 1965)."_s;
    // Feldt's F test's size at these groups, which the report states, as computed.
    const QString feldtRate
        = toQString(model::proportionText(feldtFTestSize(8, 77, 8, 77, .05, Tails::Two), 3));
    // Dropout is applied to each group: 77 / .90 = 85.6 gives 86 in each, and the total of 172 is
    // the sum of the rounded groups.
    QTest::newRow("two groups")
        << toQString(model::planning::report(TwoAlphaQuestion{.k1 = 8,
                                                              .k2 = 8,
                                                              .alpha1 = .85,
                                                              .alpha2 = .70,
                                                              .typeOneRate = .05,
                                                              .power = .80},
                                             10, Method::Approximation))
        << u"Samples of 77 in group 1 and 77 in group 2 (154 subjects) are needed to test that α "
           u"differs between two independent groups (H1: α = .85 in group 1, with an 8\u2011item "
           u"scale, and .70 in group 2, with an 8\u2011item scale), with a two-tailed Type I error "
           u"rate of .05 and power of .80, by Bonett's "
           u"z test (Bonett, 2003); allowing for 10\u00A0% dropout, 86 in group 1 and 86 in group "
           u"2 (172 subjects) should be recruited. After the study, run that z test on (1 − α̂1)/(1 "
           u"− α̂2), not Feldt's (1969) F test, which ignores the numbers of items: under the "
           u"model it rejects equal alphas with a probability of "_s
            + feldtRate + u", not .05."_s;

    // The method changes the number as well as the reference: 135 instead of 139, and 135 / .90 is
    // exactly 150.
    QTest::newRow("the exact test names Feldt's F test")
        << toQString(model::planning::report(published, 10, Method::Exact))
        << u"A sample of 135 subjects is needed to test H0: α = .70 against H1: α = .80 for a "
           u"5\u2011item scale, with a two-tailed Type I error rate of .05 and power of .85 by the "
           u"exact F test (Feldt, 1965; Feldt, Woodruff & Salih, 1987); allowing for 10\u00A0% "
           u"dropout, 150 should be recruited."_s;
    // With the same 139 subjects the exact test has a power of .8599, where the approximation
    // reports .8511.
    QTest::newRow("the exact power names Feldt's F test")
        << toQString(model::planning::report(powerAsked, 0, Method::Exact))
        << u"With 139 subjects, the two-tailed exact F test (Feldt, 1965; Feldt, Woodruff & Salih, "
           u"1987) of H0: α = .70 against H1: α = .80 for a 5\u2011item scale at a Type I error "
           u"rate of .05 has a power of .8599."_s;
    PrecisionQuestion criterion{.k = 5,
                                .planningAlpha = .75,
                                .typeOneRate = .05,
                                .width = .15,
                                .criterion = Criterion::ExpectedWidth};
    QTest::newRow("precision by the expected width of Feldt's interval")
        << toQString(model::planning::report(criterion, 0))
        << u"A sample of 113 subjects is needed for Feldt's 95\u00A0% confidence interval for α to "
           u"have an expected width of at most .15 at a planning value of .75 for a 5\u2011item "
           u"scale (Feldt, 1965; Feldt, Woodruff & Salih, 1987)."_s;
    // Reuses the question with another criterion. Its assurance was never set, so the .80 in the
    // sentence is the default.
    criterion.criterion = Criterion::Assurance;
    QTest::newRow("precision with an assurance")
        << toQString(model::planning::report(criterion, 0))
        << u"A sample of 138 subjects is needed for Feldt's 95\u00A0% confidence interval for α to "
           u"have a width of at most .15 with a probability of at least .80 at a planning value "
           u"of .75 for a 5\u2011item scale (Feldt, 1965; Feldt, Woodruff & Salih, 1987)."_s;

    TestQuestion equal = published;
    equal.alternativeAlpha = .70;
    // A dropout of 10 % is given, but the sentence ends without a number to recruit, since there
    // is no sample size to enlarge.
    QTest::newRow("equal alphas in words, nothing to recruit")
        << toQString(model::planning::report(equal, 10))
        << u"No finite sample size tests H0: α = .70 against H1: α = .70 for a 5\u2011item scale, "
           u"with a two-tailed Type I error rate of .05 and power of .85 (Bonett, 2002, eq. 5): "
           u"the two alphas are equal."_s;
    QTest::newRow("equal alphas in two groups in words")
        << toQString(model::planning::report(TwoAlphaQuestion{.k1 = 8,
                                                              .k2 = 8,
                                                              .alpha1 = .85,
                                                              .alpha2 = .85,
                                                              .typeOneRate = .05,
                                                              .power = .80},
                                             10, Method::Approximation))
        << u"No finite sample size tests that α differs between two independent groups (H1: α = "
           u".85 in group 1, with an 8\u2011item scale, and .85 in group 2, with an 8\u2011item "
           u"scale), with a two-tailed Type I error rate of .05 and power of .80, by Bonett's z "
           u"test (Bonett, 2003): the two alphas are "
           u"equal."_s;

    TestQuestion huge{
        .k = 2, .nullAlpha = .500, .alternativeAlpha = .501, .typeOneRate = .05, .power = .90};
    // The alpha .500 is written as .50 and .501 keeps its third decimal: zeros are dropped down to
    // two decimals and no further.
    QTest::newRow("too large in words, nothing to recruit")
        << toQString(model::planning::report(huge, 10))
        << u"More than 10,000,000 subjects would be needed to test H0: α = .50 against H1: "
           u"α = .501 for a 2\u2011item scale, with a two-tailed Type I error rate of .05 and "
           u"power of .90 (Bonett, 2002, eq. 5)."_s;
    // The power goes back to .85, which brings the size under the cap again. At 20 % dropout
    // 8,960,446 / .80 is about 11.2 million, so the two halves of the sentence end on different
    // sides of the cap.
    huge.power = .85;
    QTest::newRow("recruiting past the cap in words")
        << toQString(model::planning::report(huge, 20))
        << u"A sample of 8,960,446 subjects is needed to test H0: α = .50 against H1: α = .501 "
           u"for a 2\u2011item scale, with a two-tailed Type I error rate of .05 and power of .85 "
           u"(Bonett, 2002, eq. 5); allowing for 20\u00A0% dropout, more than 10,000,000 should be "
           u"recruited."_s;

    const QString refused = u"No answer: an input is outside its limits."_s;
    // The one refusal sentence covers every kind of question and every bad input, the dropout
    // included. One subject makes the power NaN, which must not reach the text.
    PowerQuestion oneSubject = powerAsked;
    oneSubject.n = 1;
    QTest::newRow("power with one subject: in words, never nan")
        << toQString(model::planning::report(oneSubject, 0)) << refused;
    TestQuestion unknownAlpha = published;
    unknownAlpha.nullAlpha = notANumber;
    QTest::newRow("an alpha that is not a number: in words, never nan")
        << toQString(model::planning::report(unknownAlpha, 0)) << refused;
    // Nobody would remain after a dropout of 100 %, and the division would be by zero.
    QTest::newRow("a dropout of 100 %: in words")
        << toQString(model::planning::report(published, 100)) << refused;
    QTest::newRow("precision with a negative width: in words") << toQString(model::planning::report(
        PrecisionQuestion{.k = 5, .planningAlpha = .75, .typeOneRate = .05, .width = -.15}, 0))
                                                               << refused;
    QTest::newRow("two groups with a negative dropout: in words") << toQString(
        model::planning::report(
            TwoAlphaQuestion{
                .k1 = 8, .k2 = 8, .alpha1 = .85, .alpha2 = .70, .typeOneRate = .05, .power = .80},
            -10, Method::Approximation)) << refused;
}

void tst_Planning::report()
{
    QFETCH(QString, report);
    QFETCH(QString, expected);
    QCOMPARE(report, expected);
}

void tst_Planning::articleBeforeTheItems_data()
{
    QTest::addColumn<qint64>("k");
    QTest::addColumn<QString>("scale");

    // The article follows the spoken number: eight, eleven, eighteen, eighty and eight hundred
    // begin with a vowel sound.
    for (const qint64 k : {8, 11, 18, 80, 89, 800, 899})
        QTest::addRow("\"an\" before %lld", k) << k << u"an %1\u2011item scale"_s.arg(k);
    // Looking only at the first digits would go wrong here: 110 and 180 start like 11 and 18 but
    // are spoken as \"one hundred\".
    for (const qint64 k : {2, 7, 10, 12, 100, 110, 180, 1000})
        QTest::addRow("\"a\" before %lld", k) << k << u"a %1\u2011item scale"_s.arg(k);
}

void tst_Planning::articleBeforeTheItems()
{
    QFETCH(qint64, k);
    QFETCH(QString, scale);
    const QString report = toQString(model::planning::report(
        TestQuestion{
            .k = k, .nullAlpha = .70, .alternativeAlpha = .80, .typeOneRate = .05, .power = .80},
        0));
    // The words before and the comma after pin the whole phrase, so an article is compared in full
    // and the item count can't be part of a longer number.
    QVERIFY2(report.contains(u" for "_s + scale + u", "_s), qPrintable(report));
}

void tst_Planning::checkTable_data()
{
    // The first problem found is the one reported, in this order: empty, backwards, outside the
    // limits, too many cells, too many decimals. Several rows below break two rules at once to
    // hold that order in place.
    QTest::addColumn<Range>("rows");
    QTest::addColumn<Range>("columns");
    QTest::addColumn<RangeProblem>("problem");

    // Rows run over alphas in [.001, .999], columns over k in [2, 1000].
    const Range alphas{.from = .70, .to = .80, .step = .01};
    const Range items{.from = 2, .to = 10, .step = 1};
    QTest::newRow("a table within every limit") << alphas << items << RangeProblem::None;
    // Rows: (.991 − .001) / .01 + 1 = 100. Columns: 2 to 101, also 100. That makes 10,000 cells,
    // the most a table may have, so a count that rounded the wrong way would refuse it.
    QTest::newRow("the largest table allowed, 100 by 100")
        << Range{.from = .001, .to = .991, .step = .01} << Range{.from = 2, .to = 101, .step = 1}
        << RangeProblem::None;
    QTest::newRow("a step of zero is empty")
        << Range{.from = .70, .to = .80, .step = 0} << items << RangeProblem::Empty;
    QTest::newRow("a negative step is empty")
        << alphas << Range{.from = 2, .to = 10, .step = -1} << RangeProblem::Empty;
    // NaN fails every ordering test, so it has to be caught as empty before the checks for
    // backwards ranges and limits.
    QTest::newRow("a value that is not a number is empty")
        << Range{.from = std::nan(""), .to = .80, .step = .01} << items << RangeProblem::Empty;
    QTest::newRow("an infinite end is empty")
        << alphas << Range{.from = 2, .to = std::numeric_limits<double>::infinity(), .step = 1}
        << RangeProblem::Empty;
    QTest::newRow("empty before backwards")
        << Range{.from = .80, .to = .70, .step = 0} << items << RangeProblem::Empty;
    QTest::newRow("rows backwards")
        << Range{.from = .80, .to = .70, .step = .01} << items << RangeProblem::Backwards;
    QTest::newRow("columns backwards")
        << alphas << Range{.from = 10, .to = 2, .step = 1} << RangeProblem::Backwards;
    QTest::newRow("backwards before outside the limits")
        << Range{.from = 1.5, .to = .70, .step = .01} << items << RangeProblem::Backwards;
    QTest::newRow("rows start below the minimum")
        << Range{.from = .0005, .to = .80, .step = .01} << items << RangeProblem::OutsideLimits;
    QTest::newRow("columns end past the maximum")
        << alphas << Range{.from = 2, .to = 1001, .step = 1} << RangeProblem::OutsideLimits;
    // These rows would also make about 13,500 cells with the nine columns, but the limits are
    // checked first.
    QTest::newRow("outside the limits before too many cells")
        << Range{.from = .001, .to = 1.5, .step = .001} << items << RangeProblem::OutsideLimits;
    // One more column than the largest table makes 100 × 101 = 10,100 cells.
    QTest::newRow("one column past the largest table")
        << Range{.from = .001, .to = .991, .step = .01} << Range{.from = 2, .to = 102, .step = 1}
        << RangeProblem::TooManyCells;
    // Eleven rows by nine columns are few enough, so only the fifth decimal of the step can be the
    // reason.
    QTest::newRow("a step below .0001 has more decimals than a table writes")
        << Range{.from = .70, .to = .7001, .step = .00001} << items
        << RangeProblem::TooManyDecimals;
    QTest::newRow("an end between ten-thousandths has more decimals than a table writes")
        << Range{.from = .70005, .to = .80, .step = .01} << items << RangeProblem::TooManyDecimals;
    // The step has five decimals as well, but nearly 100,000 rows are the problem reported.
    QTest::newRow("too many cells before too many decimals")
        << Range{.from = .001, .to = .999, .step = .00001} << items << RangeProblem::TooManyCells;
}

void tst_Planning::checkTable()
{
    QFETCH(Range, rows);
    QFETCH(Range, columns);
    QFETCH(RangeProblem, problem);
    // The limits passed in belong to the caller's table, here alphas for the rows and item counts
    // for the columns, so the function itself knows nothing of what a range stands for.
    QCOMPARE(model::planning::checkTable(rows, .001, .999, columns, 2, 1000), problem);
}

// A range of astronomically many values is refused by arithmetic, never by building it.
void tst_Planning::hugeRangeAnswersAtOnce()
{
    // About 1e307 values. Adding such a step to 3 leaves 3 unchanged in a double, so a loop that
    // counted its way up would never end.
    const Range sampleSizes{.from = 3, .to = 10'000'000, .step = 1e-300};
    const Range items{.from = 2, .to = 1000, .step = 1e-300};
    QCOMPARE(model::planning::checkTable(sampleSizes, 3, 10'000'000, items, 2, 1000),
             RangeProblem::TooManyCells);
    // The list has to be refused as quickly as the table, since it can be asked for without
    // checkTable having run first.
    QVERIFY(model::planning::values(sampleSizes).empty());
}

void tst_Planning::values_data()
{
    QTest::addColumn<Range>("range");
    QTest::addColumn<QList<double>>("expected");

    // Both ends belong to the range. Repeated adding of .01 could drift past .80 and lose the last
    // value.
    QTest::newRow(".70 to .80 in steps of .01 ends exactly at .80")
        << Range{.from = .70, .to = .80, .step = .01}
        << QList<double>{.70, .71, .72, .73, .74, .75, .76, .77, .78, .79, .80};
    // After .79 the next value would be .82, which is past the end, so the range stops short of
    // .80.
    QTest::newRow("a step that misses the end stops before it")
        << Range{.from = .70, .to = .80, .step = .03} << QList<double>{.70, .73, .76, .79};
    // In doubles .1 + .1 + .1 is not the same number as .3. Each value has to come from its
    // position in the range and be rounded.
    QTest::newRow("tenths are rounded, not accumulated")
        << Range{.from = .1, .to = .9, .step = .1}
        << QList<double>{.1, .2, .3, .4, .5, .6, .7, .8, .9};
    QTest::newRow("one value when from is to")
        << Range{.from = .75, .to = .75, .step = .05} << QList<double>{.75};
    QTest::newRow("whole numbers")
        << Range{.from = 2, .to = 20, .step = 6} << QList<double>{2, 8, 14, 20};
    QTest::newRow("backwards gives none")
        << Range{.from = .80, .to = .70, .step = .01} << QList<double>{};
    QTest::newRow("a step of zero gives none")
        << Range{.from = .70, .to = .80, .step = 0} << QList<double>{};
    QTest::newRow("a step below .0001 gives none, not .7000 repeated")
        << Range{.from = .70, .to = .7001, .step = .00001} << QList<double>{};
    // Rounded to four decimals, the third value, .70008, would become .7001 and lie past the end
    // it came from.
    QTest::newRow("a step below .0001 gives none, not .7001 past .70008")
        << Range{.from = .70, .to = .70008, .step = .00004} << QList<double>{};
    // Here the start itself would round past the end: .70006 becomes .7001, while the range ends
    // at .70007.
    QTest::newRow("an end between ten-thousandths gives none, not .7001 past .70007")
        << Range{.from = .70006, .to = .70007, .step = .0001} << QList<double>{};
    QTest::newRow("ten-thousandths are exact") << Range{.from = .0001, .to = .0004, .step = .0001}
                                               << QList<double>{.0001, .0002, .0003, .0004};
    // The step is finite and positive, so the range is valid and its first value still counts.
    QTest::newRow("a step past every value gives from alone")
        << Range{.from = .70, .to = .80, .step = 1e300} << QList<double>{.70};
    // The fourth value is 3 + 3 × 2,500,000 = 7,500,003, and the next, 10,000,003, is past the
    // end.
    QTest::newRow("subjects up to ten million")
        << Range{.from = 3, .to = 10'000'000, .step = 2'500'000}
        << QList<double>{3, 2'500'003, 5'000'003, 7'500'003};
}

void tst_Planning::values()
{
    QFETCH(Range, range);
    QFETCH(QList<double>, expected);
    const std::vector<double> values = model::planning::values(range);
    // Copied into the list type of the expected column, since QCOMPARE needs the same type on both
    // sides.
    QCOMPARE(QList<double>(values.begin(), values.end()), expected);
}

// Makes a main function without an application object, which these tests of plain model code don't
// need. The moc output is included after it because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_APPLESS_MAIN(tst_Planning)
#include "tst_planning.moc"
