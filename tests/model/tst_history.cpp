/*
 * Checks when a changed plan counts as a step, what that step is called, and how PlanHistory moves
 * back and forth over the steps. The naming test compares the example plan with a changed copy,
 * one change for each row. The other tests record whole plans in a history and compare the plans
 * that undo and redo hand back, so the order of the calls in them matters.
 */
#include <QTest>

#include "model/history.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
using mp::Input;
using mp::Plan;

// One change of a plan, as a window or the page makes it.
using Change = void (*)(Plan &plan);

// Lets the function pointer be a column of the test's data table.
Q_DECLARE_METATYPE(Change)

namespace {

QString qtText(const std::string &text)
{
    return QString::fromStdString(text);
}

// A result of a check as a run of it counts, on the plan's own question.
Plan withResult(Plan plan, std::int64_t rejections)
{
    // value() throws where there is no check, so the plan passed in must be on a question that has
    // one.
    plan.simulation.result = model::simulation::SimulationRun{
        mp::simulationCheck(plan).value(),
        {.replications = plan.simulation.replications, .rejections = rejections}};
    return plan;
}

} // namespace

// The plan's changes as steps: what each is called, what is no step, and a history that undoes
// and redoes them as far back as it keeps.
class tst_History final : public QObject
{
    Q_OBJECT

private slots:
    void stepsAreNamedByWhatChanged_data();
    void stepsAreNamedByWhatChanged();
    void undoAndRedoWalkTheSteps();
    void aNewStepDropsTheStepsUndone();
    void theQuestionShownAndTheResultAreNoSteps();
    void theOldestStepsGoPastTheDepth();
};

void tst_History::stepsAreNamedByWhatChanged_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("name");
    // The conversion to Change gives the row the column's exact type; a bare lambda would not
    // match it.
    QTest::newRow("an input") << Change([](Plan &plan) { plan.inputs[Input::Power] = 0.9; })
                              << u"Power"_s;
    QTest::newRow("an input of a question's own")
        << Change([](Plan &plan) { plan.inputs[Input::Width] = 0.2; })
        << u"Width of the interval"_s;
    QTest::newRow("the tails") << Change([](Plan &plan) { plan.inputs.tails = mp::Tails::One; })
                               << u"Tails"_s;
    QTest::newRow("the method") << Change([](Plan &plan) {
        plan.inputs.method = mp::Method::Approximation;
    }) << u"Method"_s;
    // The design's table may change along with it, yet the step is named after the design and not
    // "Changes".
    QTest::newRow("the design with its table")
        << Change([](Plan &plan) { plan = mp::withDesign(plan, mp::Design::SameSubjects); })
        << u"Design"_s;
    QTest::newRow("a table") << Change([](Plan &plan) { plan.tables[0].rows.step = 0.01; })
                             << u"Table"_s;
    QTest::newRow("the tables' dropout")
        << Change([](Plan &plan) { plan.tablesRecruit = true; }) << u"Allow for dropout"_s;
    QTest::newRow("the seed") << Change([](Plan &plan) { plan.simulation.seed = 7; }) << u"Seed"_s;
    QTest::newRow("the report's result")
        << Change([](Plan &plan) { plan.simulation.inReport = true; }) << u"Include in Report"_s;
    // Two inputs changed together have no single name, so the step gets the general one.
    QTest::newRow("two inputs at once") << Change([](Plan &plan) {
        plan.inputs[Input::NullAlpha] = 0.6;
        plan.inputs[Input::AlternativeAlpha] = 0.7;
    }) << u"Changes"_s;
}

void tst_History::stepsAreNamedByWhatChanged()
{
    QFETCH(Change, change);
    QFETCH(QString, name);
    const Plan before = mp::examplePlan();
    Plan after = before;
    change(after);
    QVERIFY(mp::isStep(before, after));
    QCOMPARE(qtText(mp::stepText(before, after)), name);
    QCOMPARE(qtText(mp::undoCaption(mp::stepText(before, after))), u"Undo "_s + name);
}

void tst_History::undoAndRedoWalkTheSteps()
{
    const Plan start = mp::examplePlan();
    mp::PlanHistory history(start);
    QVERIFY(!history.canUndo() && !history.canRedo());
    QCOMPARE(qtText(history.undoText()), QString());
    // With nothing to undo, undo() gives an empty optional and leaves the history usable.
    QVERIFY(!history.undo());

    Plan power = start;
    power.inputs[Input::Power] = 0.9;
    history.record(power);
    Plan opened = power;
    opened.inputs[Input::Items] = 12;
    opened.inputs.tails = mp::Tails::One;
    // This plan differs in two fields, which by themselves would read "Changes"; the name handed
    // to record() takes precedence.
    history.record(opened, mp::openPlanStep);
    QCOMPARE(qtText(history.undoText()), u"Open Plan"_s);

    // undo() returns the plan gone back to, not the one left. The step just undone then gives the
    // redo text, and the step before it the undo text.
    QCOMPARE(history.undo(), power);
    QCOMPARE(qtText(history.undoText()), u"Power"_s);
    QCOMPARE(qtText(history.redoText()), u"Open Plan"_s);
    QCOMPARE(history.undo(), start);
    QVERIFY(!history.canUndo());
    QVERIFY(!history.undo());
    QCOMPARE(history.redo(), power);
    QCOMPARE(history.redo(), opened);
    QVERIFY(!history.canRedo());
    QCOMPARE(history.current(), opened);
}

void tst_History::aNewStepDropsTheStepsUndone()
{
    mp::PlanHistory history(mp::examplePlan());
    Plan power = mp::examplePlan();
    power.inputs[Input::Power] = 0.9;
    history.record(power);
    history.undo();
    Plan items = mp::examplePlan();
    items.inputs[Input::Items] = 8;
    history.record(items);
    QVERIFY(!history.canRedo());
    QCOMPARE(qtText(history.undoText()), u"Number of items"_s);
    // One undo leads straight to the example plan: the plan with the changed power is no longer on
    // the way.
    QCOMPARE(history.undo(), mp::examplePlan());
}

// Going to another tab or a check finishing leaves the steps as they were, and a step back keeps
// the latest result, which says itself what it ran on.
void tst_History::theQuestionShownAndTheResultAreNoSteps()
{
    const Plan start = mp::examplePlan();
    mp::PlanHistory history(start);
    Plan power = start;
    power.inputs[Input::Power] = 0.9;
    history.record(power);

    Plan shown = power;
    shown.question = mp::Question::Precision;
    QVERIFY(!mp::isStep(power, shown));
    // Recording a plan that is no step still replaces the current plan, but adds nothing to undo.
    history.record(shown);
    QCOMPARE(history.current(), shown);
    QVERIFY(!history.canRedo());

    const Plan checked = withResult(shown, 8400);
    QVERIFY(!mp::isStep(shown, checked));
    history.record(checked);
    // Two plans were recorded since the power changed, and undo still names that change.
    QCOMPARE(qtText(history.undoText()), u"Power"_s);

    const std::optional<Plan> back = history.undo();
    QVERIFY(back);
    // Only the inputs are compared with the start, since the plan given back carries the later
    // result, which start lacks.
    QCOMPARE(back->inputs, start.inputs);
    QCOMPARE(back->simulation.result, checked.simulation.result);
    QCOMPARE(history.redo()->simulation.result, checked.simulation.result);
}

void tst_History::theOldestStepsGoPastTheDepth()
{
    mp::PlanHistory history(mp::examplePlan());
    Plan plan = mp::examplePlan();
    // Five steps more than the history keeps, so the five oldest must be dropped.
    const std::size_t made = mp::undoDepth + 5;
    for (std::size_t i = 1; i <= made; ++i) {
        plan.simulation.seed = i;
        history.record(plan);
    }
    std::size_t undone = 0;
    while (history.undo())
        ++undone;
    QCOMPARE(undone, mp::undoDepth);
    // The seeds run from 1 to undoDepth + 5. Going back undoDepth steps from the last ends at seed
    // 5; the example plan and seeds 1 to 4 can no longer be reached.
    QCOMPARE(history.current().simulation.seed, std::uint64_t(made - mp::undoDepth));
}

// No application object is made, as these tests use only plan values and need no event loop.
QTEST_APPLESS_MAIN(tst_History)
#include "tst_history.moc"
