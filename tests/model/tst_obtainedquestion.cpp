#include <QTest>

#include <cmath>
#include <limits>
#include <string>

#include "model/plan.h"
#include "model/questions.h"

namespace mp = model::planning;
namespace scores = model::scores;
using mp::Input;

namespace {

QString qtText(const std::string &text)
{
    return QString::fromStdString(text);
}

// .70 with 2 items and 20 subjects, against H0: α = .50 at a two-tailed .05; a second alpha of
// .85 with 6 items, in 30 other subjects or the same 20 with totals correlating .45.
mp::Inputs twoItems(mp::Comparison comparison, mp::Tails tails = mp::Tails::Two)
{
    mp::Inputs inputs = mp::examplePlan().inputs;
    inputs[Input::Items] = 2;
    inputs[Input::TypeOneRate] = 0.05;
    inputs[Input::ObtainedAlpha] = 0.7;
    inputs[Input::ObtainedSubjects] = 20;
    inputs[Input::NullAlpha] = 0.5;
    inputs[Input::SecondObtainedAlpha] = 0.85;
    inputs[Input::ObtainedItems2] = 6;
    inputs[Input::ObtainedSubjects2] = 30;
    inputs[Input::ObtainedScaleItems2] = 6;
    inputs[Input::ObtainedCorrelation] = 0.45;
    inputs.comparison = comparison;
    inputs.tails = tails;
    return inputs;
}

} // namespace

// The Obtained alpha question's words, its inputs as a window shows them, the inputs item
// scores give and its plans. The p values and limits were checked against SciPy's F and normal
// distributions, the exact two-group p by adaptive quadrature.
class tst_ObtainedQuestion final : public QObject
{
    Q_OBJECT

private slots:
    void differenceTexts_data();
    void differenceTexts();
    void reportInApaStyle_data();
    void reportInApaStyle();
    void inputsOutsideTheirLimitsAreSaid();
    void comparisonShowsItsInputs();
    void scoresFillTheInputs_data();
    void scoresFillTheInputs();
    void plansKeepTheQuestionAndComparison();
    void olderPlansCompareWithNothing();
};

void tst_ObtainedQuestion::differenceTexts_data()
{
    QTest::addColumn<mp::Comparison>("comparison");
    QTest::addColumn<mp::Tails>("tails");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << mp::Comparison::None << mp::Tails::Two << QString();
    QTest::newRow("independent") << mp::Comparison::Independent << mp::Tails::Two
                                 << u"Exact p = .191 (W = 2.00); Bonett's z = 1.22, p = .223"_qs;
    QTest::newRow("independent, one-tailed")
        << mp::Comparison::Independent << mp::Tails::One
        << u"Exact p = .095 (W = 2.00); Bonett's z = 1.22, p = .112"_qs;
    QTest::newRow("same subjects")
        << mp::Comparison::SameSubjects << mp::Tails::Two << u"Log-ratio z = 1.24, p = .214"_qs;
}

void tst_ObtainedQuestion::differenceTexts()
{
    QFETCH(mp::Comparison, comparison);
    QFETCH(mp::Tails, tails);
    QFETCH(QString, text);

    QCOMPARE(qtText(mp::differenceText(twoItems(comparison, tails))), text);
}

void tst_ObtainedQuestion::reportInApaStyle_data()
{
    QTest::addColumn<mp::Comparison>("comparison");
    QTest::addColumn<mp::Tails>("tails");
    QTest::addColumn<QString>("report");

    const QString first
        = u"Coefficient alpha was .70, 95\u00A0% CI [.24, .88] (Feldt, 1965), n = 20, "
          u"k = 2; H0: α = .50, F(19, 19) = 1.67, p = .274."_qs;
    const QString assumed = u" Feldt's interval and test assume normally distributed items with "
                            u"equal variances and equal covariances"_qs;
    QTest::newRow("alone") << mp::Comparison::None << mp::Tails::Two << first + assumed + u'.';
    QTest::newRow("one-tailed")
        << mp::Comparison::None << mp::Tails::One
        << u"Coefficient alpha was .70, one-sided 95\u00A0% CI [.35, 1] (Feldt, 1965), n = 20, "
           u"k = 2; H0: α = .50, F(19, 19) = 1.67, p = .137, one-tailed."_qs
            + assumed + u'.';
    QTest::newRow("independent") << mp::Comparison::Independent << mp::Tails::Two
                                 << first
            + u" In an independent group, alpha was .85, n = 30, k = 6; the exact test of equal "
              u"alphas under the model gave W = 2.00, p = .191 (Feldt, 1965; Feldt, Woodruff & "
              u"Salih, 1987), and Bonett's test z = 1.22, p = .223 (Bonett, 2003)."_qs
            + assumed + u"; the test of the difference also assumes independent groups."_qs;
    QTest::newRow("same subjects") << mp::Comparison::SameSubjects << mp::Tails::Two
                                   << first
            + u" A second scale the same subjects answered had alpha .85, k = 6, its total "
              u"correlating r = .45 with the first's; the log-ratio z test of equal alphas gave "
              u"z = 1.24, p = .214."_qs
            + assumed
            + u"; the log-ratio z test also assumes a sample large enough for its normal "
              u"approximation."_qs;
}

void tst_ObtainedQuestion::reportInApaStyle()
{
    QFETCH(mp::Comparison, comparison);
    QFETCH(mp::Tails, tails);
    QFETCH(QString, report);

    QCOMPARE(qtText(mp::obtainedReport(twoItems(comparison, tails))), report);
}

// Every field says so in words, never "nan"; the report in a sentence.
void tst_ObtainedQuestion::inputsOutsideTheirLimitsAreSaid()
{
    const QString invalid = qtText(std::string(mp::invalidText));
    for (const auto &[input, value] :
         {std::pair{Input::ObtainedAlpha, 1.0}, std::pair{Input::ObtainedSubjects, 2.0},
          std::pair{Input::Items, std::numeric_limits<double>::quiet_NaN()},
          std::pair{Input::ObtainedSubjects2, 1.0}}) {
        mp::Inputs inputs = twoItems(mp::Comparison::Independent);
        inputs[input] = value;
        const bool firstAlpha = input != Input::ObtainedSubjects2;
        for (const mp::IntervalMethod method : mp::allIntervalMethods)
            QCOMPARE(qtText(mp::intervalText(inputs, method)) == invalid, firstAlpha);
        QCOMPARE(qtText(mp::nullTestText(inputs)) == invalid, firstAlpha);
        QCOMPARE(qtText(mp::differenceText(inputs)), invalid);
        QCOMPARE(qtText(mp::obtainedReport(inputs)),
                 u"No answer: an input is outside its limits."_qs);
    }
}

void tst_ObtainedQuestion::comparisonShowsItsInputs()
{
    mp::Inputs inputs = twoItems(mp::Comparison::None);
    const auto shown = [&inputs](Input input) {
        return mp::isShown(input, inputs) && mp::isEnabled(mp::Question::Obtained, input, inputs);
    };
    QVERIFY(shown(Input::ObtainedAlpha) && shown(Input::NullAlpha) && shown(Input::Items));
    QVERIFY(!shown(Input::SecondObtainedAlpha) && !shown(Input::ObtainedCorrelation));
    QVERIFY(!mp::isEnabled(mp::Question::Obtained, Input::Dropout, inputs));
    QVERIFY(!mp::readsMethod(mp::Question::Obtained) && mp::readsMethod(mp::Question::Test));
    inputs.comparison = mp::Comparison::Independent;
    QVERIFY(shown(Input::SecondObtainedAlpha) && shown(Input::ObtainedSubjects2));
    QVERIFY(!shown(Input::ObtainedCorrelation) && !shown(Input::ObtainedScaleItems2));
    inputs.comparison = mp::Comparison::SameSubjects;
    QVERIFY(shown(Input::ObtainedCorrelation) && shown(Input::ObtainedScaleItems2));
    QVERIFY(!shown(Input::ObtainedSubjects2));
    // The comparison's inputs show on no other question.
    QVERIFY(!mp::isEnabled(mp::Question::Test, Input::ObtainedAlpha, inputs));
}

void tst_ObtainedQuestion::scoresFillTheInputs_data()
{
    QTest::addColumn<double>("alpha");
    QTest::addColumn<qint64>("k");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<double>("held"); // NaN: refused
    QTest::addColumn<QString>("problem");

    QTest::newRow("held to its box's decimals")
        << 0.84337 << qint64(2) << qint64(5) << 0.843 << QString();
    QTest::newRow("negative alpha")
        << -0.1204 << qint64(4) << qint64(50) << std::nan("")
        << u"The scores' alpha is \u2212.120, and an obtained alpha must be from .001 to .999."_qs;
    QTest::newRow("rounds to one")
        << 0.9996 << qint64(4) << qint64(50) << std::nan("")
        << u"The scores' alpha is 1.000, and an obtained alpha must be from .001 to .999."_qs;
    QTest::newRow("too many items")
        << 0.9 << qint64(1200) << qint64(50) << std::nan("")
        << u"The scores give 1200 for the Number of items, which must be from 2 to 1000."_qs;
}

void tst_ObtainedQuestion::scoresFillTheInputs()
{
    QFETCH(double, alpha);
    QFETCH(qint64, k);
    QFETCH(qint64, n);
    QFETCH(double, held);
    QFETCH(QString, problem);

    const mp::Inputs before = twoItems(mp::Comparison::None);
    const mp::ScoresTaken taken
        = mp::withScores(before, {.alpha = alpha, .k = k, .n = n, .leftOut = 0, .items = {}});
    QCOMPARE(qtText(taken.problem), problem);
    QCOMPARE(taken.inputs.has_value(), problem.isEmpty());
    if (!taken.inputs)
        return;
    QCOMPARE((*taken.inputs)[Input::ObtainedAlpha], held);
    QCOMPARE((*taken.inputs)[Input::Items], double(k));
    QCOMPARE((*taken.inputs)[Input::ObtainedSubjects], double(n));
    const mp::Inputs planned = mp::usedForPlanning(*taken.inputs);
    QCOMPARE(planned[Input::PlanningAlpha], held);
    QCOMPARE(planned[Input::AlternativeAlpha], held);
}

void tst_ObtainedQuestion::plansKeepTheQuestionAndComparison()
{
    mp::Plan plan = mp::examplePlan();
    plan.question = mp::Question::Obtained;
    plan.inputs = twoItems(mp::Comparison::SameSubjects);
    const mp::PlanReading read = mp::readPlan(mp::planFile(plan, "1.0"));
    QCOMPARE(qtText(read.problem), QString());
    QVERIFY(read.plan == plan);
}

// A plan from before the question starts it afresh, comparing with nothing.
void tst_ObtainedQuestion::olderPlansCompareWithNothing()
{
    std::string file = mp::planFile(mp::examplePlan(), "1.0");
    const auto replace = [&file](const std::string &from, const std::string &to) {
        const std::size_t at = file.find(from);
        QVERIFY(at != std::string::npos);
        file.replace(at, from.size(), to);
    };
    replace("\"format\": 5", "\"format\": 3");
    replace("\"comparison\": \"none\",", "");
    replace("\"obtainedAlpha\": 0.8,", "\"obtainedAlpha\": \"damaged, but never read\",");
    const mp::PlanReading read = mp::readPlan(file);
    QCOMPARE(qtText(read.problem), QString());
    QCOMPARE(read.plan->inputs.comparison, mp::Comparison::None);
    QCOMPARE(read.plan->inputs[Input::ObtainedAlpha], mp::specOf(Input::ObtainedAlpha).starting);
}

QTEST_APPLESS_MAIN(tst_ObtainedQuestion)
#include "tst_obtainedquestion.moc"
