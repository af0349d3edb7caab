/*
 * Builds printed sheets from plans and compares their inputs, answers, notes, titles, simulation
 * line and footer with what they should hold. The data function pairs a plan with its expected
 * rows, and the test hands that plan to planSheet and checks the result field by field. Most
 * expected rows come from the model's own captions and value texts, while chosen answers, titles
 * and dates are spelt out, so a wording or number that changes in model and sheet alike still
 * shows. The helpers take plans by value, so one plan can be varied without touching another.
 */
#include <QTest>

#include <string>
#include <vector>

#include "model/captions.h"
#include "model/plan.h"
#include "model/plansheet.h"

using namespace model::planning;
using namespace Qt::StringLiterals;
namespace captions = model::planning::captions;

using Rows = std::vector<SheetRow>;
using Lines = std::vector<std::string>;

// Test data columns carry their values through Qt's meta-type system, so the types given to
// addColumn and QFETCH are declared to it here. The macro specialises a Qt template and therefore
// stands at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Plan)
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::string)

namespace {

// A fixed print date keeps the footers the same on whatever day the tests run; the footer test
// expects it as "4 January 2027".
constexpr Date printed{2027, 1, 4};

// An input's row as its box shows the plan's value, under its caption.
SheetRow input(const Plan &plan, Input shown)
{
    // The row follows the model's formatting, whatever it is. One row of the power case, the
    // dropout of 12.5, is written out by hand instead, which pins the caption and the text
    // themselves.
    return {std::string(specOf(shown).caption), valueText(shown, plan.inputs[shown])};
}

// A row for a choice, such as the tails, the method or the design, which has words where an input
// has a number. Both views are copied into strings that the row owns.
SheetRow chosen(std::string_view caption, std::string_view text)
{
    return {std::string(caption), std::string(text)};
}

// The rows a planning question's answer shows: the answer, then the subjects to recruit.
Rows answered(const Plan &plan)
{
    // The answer comes from the question's own function and is then passed on to recruitOf, so
    // both rows rest on one calculation. The order matters: the test reads the first row as the
    // answer itself.
    const QuestionSpec &question = specOf(plan.question);
    const Answer answer = question.answer(plan.inputs);
    return {{std::string(question.answerCaption), answerText(answer)},
            {std::string(captions::recruitAnswer), recruitText(recruitOf(answer, plan.inputs))}};
}

// The answers of a study already done: a row for each interval method, then the test against the
// null alpha, then the difference, which needs a second alpha and so is left out for a comparison
// of none. The interval methods keep the order of allIntervalMethods; Feldt's must come first
// there, since the test compares the first row with its text.
Rows obtainedAnswers(const Plan &plan)
{
    Rows rows;
    for (const IntervalMethod method : allIntervalMethods)
        rows.push_back({std::string(intervalCaption(method)), intervalText(plan.inputs, method)});
    rows.push_back({std::string(nullTestCaption), nullTestText(plan.inputs)});
    if (plan.inputs.comparison != Comparison::None)
        rows.push_back({std::string(differenceCaption), differenceText(plan.inputs)});
    return rows;
}

// Puts another question to a plan and leaves its inputs as they are. The plan is a copy, so a
// caller can go on using its own.
Plan on(Question question, Plan plan = examplePlan())
{
    plan.question = question;
    return plan;
}

// A run of the plan's own check, as the simulation would have counted it.
Plan withResult(Plan plan)
{
    // The result keeps the check it was run for, taken from the plan as it stands at this call.
    // Whatever a test changes in the plan afterwards makes the two differ. The counts are chosen
    // for their shares: 8,440 rejections of 10,000 are .844 and 490 false ones .049. The call to
    // value() throws if the plan has no check to run.
    plan.simulation.result = model::simulation::SimulationRun{
        simulationCheck(plan).value(),
        {.replications = 10'000, .rejections = 8'440, .falseRejections = 490, .covered = 9'500}};
    return plan;
}

// As a QString, a text that differs is printed by QCOMPARE on both sides. The length is passed
// along because a view need not end in a null character.
QString text(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A list of strings lets QCOMPARE name the first index at which two sets of notes differ.
QStringList texts(const Lines &lines)
{
    QStringList all;
    for (const std::string &line : lines)
        all.append(text(line));
    return all;
}

// QVERIFY2 takes a message where QCOMPARE would have no way to print a SheetRow, so the rows are
// written one to a line for it.
std::string rowsText(const Rows &rows)
{
    std::string text;
    for (const SheetRow &row : rows)
        text += "\n  " + row.caption + ": " + row.text;
    return text;
}

} // namespace

// The plan on paper: what each question shows, in the window's order and the model's words.
class tst_PlanSheet : public QObject
{
    Q_OBJECT
private slots:
    // QTest finds tests among the private slots and runs a slot once for each row that the slot of
    // the same name with _data added. The names must therefore stay in step, or a test runs
    // without its data.
    void showsWhatTheQuestionReads_data();
    void showsWhatTheQuestionReads();
    void curveAndTableAreTitledAsTheirExports();
    void simulationResultSaysWhetherItIsCurrent();
    void sourceAndFooter();
    void dateText_data();
    void dateText();
};

// Each block adds one plan with the rows its sheet should show. Inputs come in the window's order:
// those shared by the questions, with the tails after the error rate and the dropout after them,
// then the method, then the question's own inputs.
void tst_PlanSheet::showsWhatTheQuestionReads_data()
{
    QTest::addColumn<Plan>("plan");
    QTest::addColumn<Rows>("inputs");
    QTest::addColumn<Rows>("answers");
    QTest::addColumn<Lines>("notes");
    QTest::addColumn<std::string>("answer"); // as the README gives it

    const std::string tails(captions::tails);
    {
        // The exact test needs 135 subjects here and the approximation 139, so the note gives the
        // other method's size together with the power the exact test would have at it.
        const Plan plan = examplePlan();
        QTest::newRow("test, exact: the study's inputs and the method above the question's")
            << plan
            << Rows{input(plan, Input::Items),
                    input(plan, Input::TypeOneRate),
                    chosen(tails, "two-tailed"),
                    input(plan, Input::Dropout),
                    chosen(captions::method, "Exact (Feldt's F distribution)"),
                    input(plan, Input::NullAlpha),
                    input(plan, Input::AlternativeAlpha),
                    input(plan, Input::Power)}
            << answered(plan)
            << Lines{"Normal approximation: 139 subjects (exact power .8599)",
                     std::string(roundingNote)}
            << std::string("135 subjects");
    }
    {
        // The three changes reach the sheet in three places: the tails and the dropout among the
        // shared inputs, and the method above the question's own. With the approximation chosen,
        // the note holds the exact power.
        Plan plan = on(Question::Power);
        plan.inputs.tails = Tails::One;
        plan.inputs.method = Method::Approximation;
        plan.inputs[Input::Dropout] = 12.5;
        QTest::newRow("power, approximation, one-tailed: the exact power beneath")
            << plan
            << Rows{input(plan, Input::Items),
                    input(plan, Input::TypeOneRate),
                    chosen(tails, "one-tailed"),
                    {"Expected dropout (%)", "12.5"},
                    chosen(captions::method, "Normal approximation (Bonett)"),
                    input(plan, Input::NullAlpha),
                    input(plan, Input::AlternativeAlpha),
                    input(plan, Input::Subjects)}
            << answered(plan)
            << Lines{otherMethodText(Question::Power, plan.inputs), std::string(roundingNote)}
            << answerText(specOf(Question::Power).answer(plan.inputs));
    }
    {
        // An interval centred on .80 has .20 of room above it, so it can be at most .40 wide. The
        // width of .50 exceeds that, and the warning comes before the two width texts and the
        // rounding note.
        Plan plan = on(Question::Precision);
        plan.inputs[Input::PlanningAlpha] = 0.8;
        plan.inputs[Input::Width] = 0.5;
        plan.inputs.criterion = Criterion::Assurance;
        plan.inputs[Input::Assurance] = 0.9;
        const std::array widths = widthTexts(plan.inputs);
        QTest::newRow("precision, assurance: two-sided, no method, the criterion above its "
                      "assurance, a width with no room first")
            << plan
            << Rows{input(plan, Input::Items),
                    input(plan, Input::TypeOneRate),
                    chosen(tails, "two-sided"),
                    input(plan, Input::Dropout),
                    input(plan, Input::PlanningAlpha),
                    input(plan, Input::Width),
                    chosen(captions::criterion, "Assurance"),
                    input(plan, Input::Assurance)}
            << answered(plan)
            << Lines{"An interval must fit between 0 and 1: a width of .50 around .80 cannot; at "
                     "most .40 can.",
                     widths[0], widths[1], std::string(roundingNote)}
            << answerText(specOf(Question::Precision).answer(plan.inputs));
    }
    {
        // Around .75 an interval may be up to .50 wide, so .15 brings no warning and the notes
        // start with the width texts. The tails read "two-sided" as in the case before, since an
        // interval leaves no choice of them.
        Plan plan = on(Question::Precision);
        plan.inputs[Input::PlanningAlpha] = 0.75;
        plan.inputs[Input::Width] = 0.15;
        const std::array widths = widthTexts(plan.inputs);
        QTest::newRow("precision, two-stage: the criterion where the assurance it does not read "
                      "would be")
            << plan
            << Rows{input(plan, Input::Items),
                    input(plan, Input::TypeOneRate),
                    chosen(tails, "two-sided"),
                    input(plan, Input::Dropout),
                    input(plan, Input::PlanningAlpha),
                    input(plan, Input::Width),
                    chosen(captions::criterion, "Width at the planning value (two-stage)")}
            << answered(plan) << Lines{widths[0], widths[1], std::string(roundingNote)}
            << std::string("109 subjects");
    }
    {
        // Two groups have items of their own, so the shared number of items is missing from the
        // rows and the error rate comes first.
        Plan plan = on(Question::TwoAlphas);
        QTest::newRow("two alphas, independent groups: no study items, the design above its "
                      "inputs")
            << plan
            << Rows{input(plan, Input::TypeOneRate),
                    chosen(tails, "two-tailed"),
                    input(plan, Input::Dropout),
                    chosen(captions::method, "Exact (Feldt's F distribution)"),
                    chosen(captions::design, "Independent groups"),
                    input(plan, Input::Items1),
                    input(plan, Input::Items2),
                    input(plan, Input::Alpha1),
                    input(plan, Input::Alpha2),
                    input(plan, Input::SizeRatio),
                    input(plan, Input::Power)}
            << answered(plan)
            << Lines{otherMethodText(Question::TwoAlphas, plan.inputs), std::string(roundingNote)}
            << answerText(specOf(Question::TwoAlphas).answer(plan.inputs));
    }
    {
        // The design is set first and the inputs belonging to it afterwards. The correlation is
        // close to its bound: √(.80 × .70) is about .7483, so .748 still has an answer.
        Plan plan = withDesign(on(Question::TwoAlphas), Design::SameSubjects);
        plan.inputs[Input::ScaleItems1] = 10;
        plan.inputs[Input::ScaleItems2] = 10;
        plan.inputs[Input::ScaleAlpha1] = 0.8;
        plan.inputs[Input::ScaleAlpha2] = 0.7;
        plan.inputs[Input::Correlation] = 0.748;
        plan.inputs[Input::Power] = 0.8;
        Lines notes = detailsOf(Question::TwoAlphas, plan.inputs);
        // The expected notes come from the model, so without this count an empty list from
        // detailsOf would match a sheet that had lost its notes. A QCOMPARE that fails here leaves
        // the data function, and the rows below are not added.
        QCOMPARE(notes.size(), std::size_t(3));
        notes.emplace_back(roundingNote);
        QTest::newRow("two alphas, same subjects: the one method there is, whatever was chosen")
            << plan
            << Rows{input(plan, Input::TypeOneRate),
                    chosen(tails, "two-tailed"),
                    input(plan, Input::Dropout),
                    chosen(captions::method, "Normal approximation (Bonett)"),
                    chosen(captions::design, "Same subjects, two scales"),
                    input(plan, Input::ScaleItems1),
                    input(plan, Input::ScaleItems2),
                    input(plan, Input::ScaleAlpha1),
                    input(plan, Input::ScaleAlpha2),
                    input(plan, Input::Correlation),
                    input(plan, Input::Power)}
            << answered(plan) << notes << std::string("108 subjects");
    }
    {
        // With 2 items, 20 subjects and an alpha of .70, the first interval runs from .242 to
        // .881. The notes hold the rounding note alone.
        Plan plan = on(Question::Obtained);
        plan.inputs[Input::ObtainedAlpha] = 0.7;
        plan.inputs[Input::Items] = 2;
        plan.inputs[Input::ObtainedSubjects] = 20;
        plan.inputs[Input::NullAlpha] = 0.5;
        QTest::newRow("obtained alpha: its tails, no dropout or method, the comparison of none")
            << plan
            << Rows{input(plan, Input::Items),
                    input(plan, Input::TypeOneRate),
                    chosen(tails, "two-tailed"),
                    input(plan, Input::ObtainedAlpha),
                    input(plan, Input::ObtainedSubjects),
                    input(plan, Input::NullAlpha),
                    chosen(captions::secondAlpha, "None")}
            << obtainedAnswers(plan) << Lines{std::string(roundingNote)}
            << std::string(".242 to .881");
    }
    {
        // Choosing an independent group adds three inputs below the comparison and one answer row
        // for the difference, which obtainedAnswers appends by the same condition.
        Plan plan = on(Question::Obtained);
        plan.inputs.comparison = Comparison::Independent;
        plan.inputs.tails = Tails::One;
        QTest::newRow("obtained alpha, an independent group: its inputs and its test")
            << plan
            << Rows{input(plan, Input::Items),
                    input(plan, Input::TypeOneRate),
                    chosen(tails, "one-tailed"),
                    input(plan, Input::ObtainedAlpha),
                    input(plan, Input::ObtainedSubjects),
                    input(plan, Input::NullAlpha),
                    chosen(captions::secondAlpha, "Independent group"),
                    input(plan, Input::SecondObtainedAlpha),
                    input(plan, Input::ObtainedItems2),
                    input(plan, Input::ObtainedSubjects2)}
            << obtainedAnswers(plan) << Lines{std::string(roundingNote)}
            << intervalText(plan.inputs, IntervalMethod::Feldt);
    }
}

void tst_PlanSheet::showsWhatTheQuestionReads()
{
    QFETCH(Plan, plan);
    QFETCH(Rows, inputs);
    QFETCH(Rows, answers);
    QFETCH(Lines, notes);
    QFETCH(std::string, answer);

    // The file name, version and date go in as they would for a saved plan; they affect the source
    // and the footer, which have a test of their own.
    const PlanSheet sheet = planSheet(plan, "study.tarnikplan", "3.0", printed);
    QCOMPARE(text(sheet.title), u"Tarnik plan: "_s + text(tabOf(plan.question)));
    // Shown and expected rows both go into the message, since a row too many or in the wrong place
    // is hard to find from a bare failure.
    QVERIFY2(sheet.inputs == inputs,
             ("shown:" + rowsText(sheet.inputs) + "\nexpected:" + rowsText(inputs)).c_str());
    QVERIFY2(sheet.answers == answers, rowsText(sheet.answers).c_str());
    QCOMPARE(text(sheet.answers.front().text), text(answer));
    QCOMPARE(texts(sheet.notes), texts(notes));
    QCOMPARE(text(sheet.report), text(planReport(plan)));
    QCOMPARE(text(sheet.referencesHtml), text(referencesHtml()));
    // The caption already says the unit.
    for (const SheetRow &row : sheet.inputs)
        QVERIFY2(!row.text.ends_with("%"), row.text.c_str());
}

// Follows one plan through the titles above the chart and the table: with an answer in subjects,
// with a power, with a range that cannot be used, and for a question that has neither chart nor
// table.
void tst_PlanSheet::curveAndTableAreTitledAsTheirExports()
{
    Plan plan = examplePlan();
    plan.tablesRecruit = true;
    plan.inputs[Input::Dropout] = 10;
    PlanSheet sheet = planSheet(plan, {}, "3.0", printed);
    // The chart varies the alternative alpha, so its title leaves that input out. The table varies
    // the number of items as well, and its title names neither.
    const std::array along{Input::AlternativeAlpha};
    QCOMPARE(text(sheet.chartTitle), text(contextLine(specOf(Question::Test), plan.inputs, along)));
    QCOMPARE(text(sheet.tableTitle),
             u"Subjects needed (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Type "
             "I error rate .05, two-tailed; Alpha under the null hypothesis "
             ".70; Power .85; to recruit, allowing for 10 % dropout"_s);
    QCOMPARE(text(sheet.tableCorner),
             u"Alpha under the alternative hypothesis \\ Number of items"_s);

    // A power is no number of subjects to recruit.
    sheet = planSheet(on(Question::Power, plan), {}, "3.0", printed);
    // The plan still asks for tables of subjects to recruit with 10 % dropout, so it is the
    // question alone that keeps the dropout out of the title.
    QVERIFY(sheet.tableTitle.starts_with("Power of the test"));
    QVERIFY(!sheet.tableTitle.ends_with("dropout"));
    QCOMPARE(text(sheet.tableCorner), u"Number of subjects \\ Number of items"_s);

    QCOMPARE(text(sheet.tableProblem), QString());

    // Ranges the window refuses give why in place of the table, as the window says it.
    plan.tables[std::size_t(Question::Test)].rows = {0.9, 0.8, 0.05};
    // The rows now run from .9 to .8, which is backwards for a step of .05.
    sheet = planSheet(plan, {}, "3.0", printed);
    QCOMPARE(
        text(sheet.tableProblem),
        text(tableProblemText(RangeProblem::Backwards, Input::AlternativeAlpha, Input::Items)));
    // Two empty texts would have compared equal above, so the reason is also required to say
    // something. The title stays even when there is no table under it.
    QVERIFY(!sheet.tableProblem.empty());
    QVERIFY(!sheet.tableTitle.empty());

    sheet = planSheet(on(Question::Obtained), {}, "3.0", printed);
    QCOMPARE(text(sheet.chartTitle), QString());
    QCOMPARE(text(sheet.tableTitle), QString());
}

// The simulation line has three forms: empty without a result, the bare result while it fits the
// plan, and the result after a preface once the plan has moved on.
void tst_PlanSheet::simulationResultSaysWhetherItIsCurrent()
{
    QCOMPARE(text(planSheet(examplePlan(), {}, "3.0", printed).simulation), QString());

    const Plan current = withResult(examplePlan());
    const std::string result = model::simulation::resultText(*current.simulation.result);
    // The standard errors follow from the counts: √(.844 × .156 / 10,000) is about .0036, written
    // .004, and √(.049 × .951 / 10,000) about .0022, written .002.
    QVERIFY(result.starts_with("Power .844 (SE .004), Type I error rate .049 (SE .002)"));
    QCOMPARE(text(planSheet(current, {}, "3.0", printed).simulation), text(result));

    Plan changed = current;
    changed.inputs[Input::AlternativeAlpha] = 0.85;
    QCOMPARE(text(planSheet(changed, {}, "3.0", printed).simulation),
             text(captions::otherInputs) + text(result));
    changed = current;
    // The seed is part of the check too. The plan was set back to the current one first, so the
    // seed is the one difference that can bring the preface.
    changed.simulation.seed = 2;
    QCOMPARE(text(planSheet(changed, {}, "3.0", printed).simulation),
             text(captions::otherInputs) + text(result));

    // After the study there is nothing to check by simulation.
    QCOMPARE(text(planSheet(on(Question::Obtained, current), {}, "3.0", printed).simulation),
             QString());
}

// Without a file name the source is a phrase, and with one it is the name unchanged.
void tst_PlanSheet::sourceAndFooter()
{
    const Plan plan = examplePlan();
    const PlanSheet untitled = planSheet(plan, {}, "3.0", printed);
    QCOMPARE(text(untitled.source), u"Untitled plan"_s);
    QCOMPARE(text(untitled.footer), u"Tarnik 3.0, 4 January 2027"_s);
    const PlanSheet named = planSheet(plan, "study.tarnikplan", "3.1", {2026, 12, 31});
    QCOMPARE(text(named.source), u"study.tarnikplan"_s);
    QCOMPARE(text(named.footer), u"Tarnik 3.1, 31 December 2026"_s);
    // Month 13 has no name, so the date is dropped together with the comma before it, and the
    // version stands alone.
    QCOMPARE(text(planSheet(plan, {}, "3.0", {2027, 13, 1}).footer), u"Tarnik 3.0"_s);
    QCOMPARE(text(pageText(2, 3)), u"Page 2 of 3"_s);
}

// The month is tested at both ends, 1 and 12, and just past them at 0 and 13, where the text must
// be empty.
void tst_PlanSheet::dateText_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the day without a leading zero") << 2027 << 1 << 4 << u"4 January 2027"_s;
    QTest::newRow("the last month") << 1999 << 12 << 31 << u"31 December 1999"_s;
    QTest::newRow("a month below 1") << 2027 << 0 << 4 << QString();
    QTest::newRow("a month past 12") << 2027 << 13 << 4 << QString();
}

void tst_PlanSheet::dateText()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, expected);

    // The call is qualified because, inside the class, the plain name means this test slot and not
    // the model's function.
    QCOMPARE(text(model::planning::dateText({year, month, day})), expected);
}

// This main creates no application object, which these texts do not need. The moc include after it
// is required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(tst_PlanSheet)
#include "tst_plansheet.moc"
