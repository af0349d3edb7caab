/*
 * Checks the descriptions of the planning questions against the behaviour they promise: which
 * inputs and choices move an answer or a report, how values, limits, answers and tables are
 * written, and how typed text is read. Most tests start from one published case, change an input
 * or a choice on a copy, and compare the model's text with a literal. The broader ones walk
 * through the questions and inputs the model lists, so a new question or input is tested without a
 * new row. Expected numbers thus depend on the starting inputs, whose 135 subjects come from the
 * exact test.
 */
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/plan.h"
#include "model/questions.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

// Declared at global scope for use in addColumn and QFETCH, which pass values through Qt's
// meta-type system.
Q_DECLARE_METATYPE(mp::TestQuestion)
Q_DECLARE_METATYPE(mp::Answer)
Q_DECLARE_METATYPE(mp::SampleSize)
Q_DECLARE_METATYPE(mp::Input)
Q_DECLARE_METATYPE(mp::Question)
Q_DECLARE_METATYPE(mp::RangeProblem)
Q_DECLARE_METATYPE(mp::Method)
Q_DECLARE_METATYPE(mp::Design)
Q_DECLARE_METATYPE(mp::Criterion)
Q_DECLARE_METATYPE(mp::ReadState)
Q_DECLARE_METATYPE(mp::Tails)
Q_DECLARE_METATYPE(mp::TableFormat)
using InputsChange = void (*)(mp::Inputs &inputs);
// A plain function pointer can be stored in a data column, and a lambda without captures converts
// to one. That lets a row carry a change to make to the inputs.
Q_DECLARE_METATYPE(InputsChange)

namespace {

// The first published case: k 5, .70 against .80, .05 two-tailed, power .85 needs 139.
constexpr mp::TestQuestion published{.k = 5,
                                     .nullAlpha = 0.7,
                                     .alternativeAlpha = 0.8,
                                     .typeOneRate = 0.05,
                                     .tails = mp::Tails::Two,
                                     .power = 0.85};

// QStrings are printed by QCOMPARE when they differ and can hold the Greek letters and subscripts
// of the texts. The size goes with the pointer, as a view need not be null-terminated.
QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// An input's own box, or a table's From, To or Step box over it.
mp::InputSpec boxFor(mp::Input input, bool tableRange)
{
    // The two boxes of one input differ in their limits: the number of subjects goes up to
    // 10,000,000 in its own box and up to 100,000,000 in a table's. The reading and writing tests
    // choose between them with this flag.
    return tableRange ? mp::tableRangeSpec(input) : mp::specOf(input);
}

// Looks a question up by position. Several data functions pass int(mp::Question::…) as the index,
// so the list from questions() has to keep the order of the enumerators; otherwise a row would
// test a question other than the one it names.
const mp::QuestionSpec &questionAt(int index)
{
    return mp::questions()[std::size_t(index)];
}

// Values the input's box accepts other than the current one: its limits, the ends of its
// table's range, and a step either way.
std::vector<double> otherValues(mp::Input input, double current)
{
    const mp::InputSpec &box = mp::specOf(input);
    // Far values matter as much as near ones: a sample size is a whole number, and a small step in
    // an input may leave it where it was. The limits and the table's ends give the answer a chance
    // to move.
    std::vector<double> candidates{box.minimum, box.maximum, current + box.step,
                                   current - box.step};
    if (box.table) {
        candidates.push_back(box.table->from);
        candidates.push_back(box.table->to);
    }
    // The current value must go, because it could not change anything, and so must a step that
    // leaves the box. With 5 items, the limits 2 and 1000 both stay; with 2 items the minimum
    // would be the current value and the step below it outside.
    std::erase_if(candidates, [&](double value) {
        return value == current || value < box.minimum || value > box.maximum;
    });
    return candidates;
}

// Raises the first letter so that an input's name can follow a question's in one word. The name
// must not be empty, since its first character is written to.
QString capitalised(std::string_view name)
{
    QString text = qtText(name);
    text[0] = text[0].toUpper();
    return text;
}

// Used both as an input that must be refused and as the expected value of a reading that gives no
// number.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
// Taken from the model, so the tests ask that an input is refused and do not depend on how the
// refusal is worded.
const QString refused = qtText(mp::invalidText);

// Sets one count and leaves the second group's at its default, which makes it the size of a single
// group. Sizes for two groups are written out with both counts where they are needed.
mp::SampleSize subjects(std::int64_t n)
{
    return {.outcome = mp::SampleSize::Outcome::Finite, .n = n};
}

} // namespace

// The descriptions of the planning questions, which every window is built from.
class tst_Questions : public QObject
{
    Q_OBJECT
private slots:
    // Slots ending in _data feed the slot of the same name, and a slot without such a partner runs
    // once. Several slots share their name with the model function they test, so calls to the
    // model need their mp:: prefix: without it the name would mean the slot.
    void notesBesideTheAnswer_data();
    void notesBesideTheAnswer();
    void inputsReachTheAnswerAndReportAsDescribed_data();
    void inputsReachTheAnswerAndReportAsDescribed();
    void choicesMatterWhereTheyAreOffered_data();
    void choicesMatterWhereTheyAreOffered();
    void tailsMatterWhereTheyAreChosen_data();
    void tailsMatterWhereTheyAreChosen();
    void boxNamesAreUnique();
    void pointTextReadsTheInputsOwnValue_data();
    void pointTextReadsTheInputsOwnValue();
    void startingInputsTakeTheCalculatorsQuestion_data();
    void startingInputsTakeTheCalculatorsQuestion();
    void refusesEachInputOutsideItsLimits_data();
    void refusesEachInputOutsideItsLimits();
    void answerAndCellText_data();
    void answerAndCellText();
    void recruitText_data();
    void recruitText();
    void valueText_data();
    void valueText();
    void limitsText_data();
    void limitsText();
    void pointTextWritesTheAnswer_data();
    void pointTextWritesTheAnswer();
    void otherMethodText_data();
    void otherMethodText();
    void widthTexts_data();
    void widthTexts();
    void choiceTexts();
    void tableProblemText_data();
    void tableProblemText();
    void readInput_data();
    void readInput();
    void boxText_data();
    void boxText();
    void tableRangeSpecKeepsAllButTheLimits();
    void exampleQuestionIsThePublishedCase();
    void contextLine_data();
    void contextLine();
    void tableCell_data();
    void tableCell();
    void tableText_data();
    void tableText();
    void detailsOf_data();
    void detailsOf();
    void twoAlphasAnswerAndDetails_data();
    void twoAlphasAnswerAndDetails();
};

// Adds a row for every question with every method, criterion and input, also where the choice has
// no effect on the question. An input left out of a description is thus tested as thoroughly as
// one that is named.
void tst_Questions::inputsReachTheAnswerAndReportAsDescribed_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("input");
    QTest::addColumn<mp::Method>("method");
    QTest::addColumn<mp::Criterion>("criterion");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("reported");

    // The position q is stored in the row as a number, and the test turns it back into the
    // question through questionAt.
    for (std::size_t q = 0; q < mp::questions().size(); ++q) {
        const mp::QuestionSpec &question = mp::questions()[q];
        for (const mp::Method method : {mp::Method::Exact, mp::Method::Approximation}) {
            for (const mp::Criterion criterion :
                 {mp::Criterion::TwoStage, mp::Criterion::ExpectedWidth,
                  mp::Criterion::Assurance}) {
                for (std::size_t i = 0; i < mp::inputCount; ++i) {
                    // Relies on the inputs being numbered from 0 to inputCount − 1 without gaps.
                    const auto input = mp::Input(i);
                    // The assurance counts for its own criterion alone, an input of a design
                    // with it alone.
                    const bool counts
                        = (input != mp::Input::Assurance || criterion == mp::Criterion::Assurance)
                        && mp::isShown(input, mp::Inputs{});
                    // Being listed is not enough: the assurance is listed for precision but moves
                    // nothing under the other two criteria. Inputs of a design or comparison that
                    // default inputs do not show are expected to have no effect, so the starting
                    // inputs used by the test have to agree with those defaults.
                    const bool read = std::ranges::count(question.inputs, input) > 0 && counts;
                    const bool reported
                        = std::ranges::count(question.reported, input) > 0 && counts;
                    // The role goes into the row's name, so a failure says at once what was
                    // expected. An input can be reported without being read: the dropout changes
                    // the number to recruit but not the answer.
                    const char *role = read
                        ? (reported ? "read and reported" : "read, not reported")
                        : (reported ? "reported, not read" : "neither read nor reported");
                    QTest::addRow(
                        "%s, %s, %s: %s, %s", question.name.data(), mp::methodText(method).data(),
                        mp::criterionText(criterion).data(), mp::specOf(input).name.data(), role)
                        << int(q) << int(i) << method << criterion << read << reported;
                }
            }
        }
    }
}

// An input the description leaves out must not move the answer or the report, or the window
// would show a stale page; one it names must, or the window would show a box that does nothing.
void tst_Questions::inputsReachTheAnswerAndReportAsDescribed()
{
    QFETCH(int, question);
    QFETCH(int, input);
    QFETCH(mp::Method, method);
    QFETCH(mp::Criterion, criterion);
    QFETCH(bool, read);
    QFETCH(bool, reported);

    // Method and criterion are set on the base before anything is computed, so each comparison
    // below differs from it in one input and nothing else.
    const mp::QuestionSpec &described = questionAt(question);
    const auto changed = mp::Input(input);
    mp::Inputs base = mp::startingInputs(published);
    base.method = method;
    base.criterion = criterion;
    const mp::Answer baseAnswer = described.answer(base);
    const std::string baseReport = described.report(base);

    const std::vector<double> values = otherValues(changed, base[changed]);
    // Without another value to try, the loop would not run, and an input expected to have no
    // effect would pass untested.
    QVERIFY(!values.empty());
    bool answerMoved = false;
    for (const double value : values) {
        mp::Inputs other = base;
        other[changed] = value;
        // The answer may stay the same at some values, since sizes are rounded to whole subjects,
        // so one move among all the values is enough. The report writes the input itself and has
        // to differ at each value, or stay the same at each if the input is not reported.
        answerMoved = answerMoved || described.answer(other) != baseAnswer;
        const QString report = qtText(described.report(other));
        QVERIFY2((report != qtText(baseReport)) == reported,
                 qPrintable(u"at %1: "_s.arg(value) + report));
    }
    // Compared after the loop, because the answer is judged over all the values together. An input
    // that should not be read fails if a single value moves the answer.
    QCOMPARE(answerMoved, read);
}

// The columns say whether the choice of a method or of a criterion should change the question's
// answer and report. No question has both set: an interval has no method to choose, and the tests
// have no criterion.
void tst_Questions::choicesMatterWhereTheyAreOffered_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<bool>("method");
    QTest::addColumn<bool>("criterion");

    QTest::newRow("test") << int(mp::Question::Test) << true << false;
    QTest::newRow("power") << int(mp::Question::Power) << true << false;
    QTest::newRow("precision") << int(mp::Question::Precision) << false << true;
    // The method counts here because the starting design is independent groups. With the same
    // subjects the approximation is used whatever the method says.
    QTest::newRow("two alphas") << int(mp::Question::TwoAlphas) << true << false;
}

// The method moves the test's and the power's answers and reports, the criterion the
// interval's; neither moves another question's.
void tst_Questions::choicesMatterWhereTheyAreOffered()
{
    QFETCH(int, question);
    QFETCH(bool, method);
    QFETCH(bool, criterion);

    const mp::QuestionSpec &described = questionAt(question);
    // One set of starting inputs serves as the base for both choices, and every variant is a copy
    // of it with a single choice changed.
    const mp::Inputs exact = mp::startingInputs(published);
    mp::Inputs approximation = exact;
    approximation.method = mp::Method::Approximation;
    QCOMPARE(described.answer(exact) != described.answer(approximation), method);
    QCOMPARE(described.report(exact) != described.report(approximation), method);
    // These are the two criteria other than the starting one. Each is compared with the base and
    // not with the other, so for precision both have to give a size different from that of the
    // two-stage criterion.
    for (const mp::Criterion other : {mp::Criterion::ExpectedWidth, mp::Criterion::Assurance}) {
        mp::Inputs changed = exact;
        changed.criterion = other;
        QCOMPARE(described.answer(exact) != described.answer(changed), criterion);
        QCOMPARE(described.report(exact) != described.report(changed), criterion);
    }
}

// Takes the questions from the model's list, so one added there is tested without a change here.
void tst_Questions::tailsMatterWhereTheyAreChosen_data()
{
    QTest::addColumn<int>("question");
    for (std::size_t q = 0; q < mp::questions().size(); ++q)
        QTest::addRow("%s", mp::questions()[q].name.data()) << int(q);
}

// The window offers the choice of tails only where the sides are the test's to choose.
void tst_Questions::tailsMatterWhereTheyAreChosen()
{
    QFETCH(int, question);
    const mp::QuestionSpec &described = questionAt(question);
    const mp::Inputs two = mp::startingInputs(published);
    mp::Inputs one = two;
    one.tails = mp::Tails::One;
    // The expectation is read from the question's own description. Precision has fixed sides, so a
    // leftover choice of one tail must change neither its answer nor its report, while a test's
    // size falls from 135 to 109 with one tail.
    const bool chosen = described.sides == mp::Sides::Chosen;
    QCOMPARE(described.answer(one) != described.answer(two), chosen);
    QCOMPARE(described.report(one) != described.report(two), chosen);
}

// The window finds each box by its name; two boxes of one name would take each other's values.
void tst_Questions::boxNamesAreUnique()
{
    QStringList names;
    for (const mp::Input input : mp::sharedInputs())
        names.append(qtText(mp::specOf(input).name));
    for (const mp::QuestionSpec &question : mp::questions()) {
        // A page's box has the question's name in front of the input's, so the same input can
        // stand on several pages. Shared inputs have one box for all questions and keep their bare
        // name, which must not equal one of the joined names either.
        for (const mp::Input input : mp::pageInputs(question))
            names.append(qtText(question.name) + capitalised(mp::specOf(input).name));
    }
    // Makes sure that pages added names of their own; otherwise the shared ones alone would be
    // checked.
    QVERIFY(names.size() > int(mp::sharedInputs().size()));
    // A set drops duplicates, so a smaller size than the list's means that a name occurs twice.
    // The message then lists them all.
    const QSet<QString> unique(names.begin(), names.end());
    QVERIFY2(unique.size() == names.size(), qPrintable(names.join(u", "_s)));
}

// Each row gives the pointer's position, the value it should be read at and the beginning of the
// text. Where the beginning stops before the answer, the test works the answer out itself.
void tst_Questions::pointTextReadsTheInputsOwnValue_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("read");
    QTest::addColumn<QString>("start");

    const auto test = int(mp::Question::Test);
    const auto power = int(mp::Question::Power);
    const auto precision = int(mp::Question::Precision);
    const auto twoAlphas = int(mp::Question::TwoAlphas);
    // The box for an alpha holds three decimals, so .8213 becomes .821 before the size is
    // computed. The 84 subjects are those for .821, the value the text shows, and not for the
    // exact position.
    QTest::newRow("test: .8213 is read at three decimals")
        << test << 0.8213 << 0.821 << u"ρ₁ = .821: 84 subjects"_s;
    QTest::newRow("test: past the top is the largest alpha")
        << test << 1.2 << 0.999 << u"ρ₁ = .999: "_s;
    QTest::newRow("test: below zero is the smallest alpha")
        << test << -0.05 << 0.001 << u"ρ₁ = .001: "_s;
    // The axis is continuous but subjects are whole, so 134.6 rounds to 135. That is the exact
    // test's own answer for the published case, and its power of .8502 just reaches the .85 asked
    // for.
    QTest::newRow("power: 134.6 subjects are 135, the exact test's answer")
        << power << 134.6 << 135.0 << u"N = 135: power .8502"_s;
    // Positions outside the limits are moved to the nearest limit and not refused: .4 subjects
    // become 3, and 20,000,000 become 10,000,000.
    QTest::newRow("power: the axis's start is the fewest subjects")
        << power << 0.4 << 3.0 << u"N = 3: power "_s;
    QTest::newRow("power: past the most subjects")
        << power << 2e7 << 1e7 << u"N = 10,000,000: power "_s;
    QTest::newRow("precision: .15049 is read at .15")
        << precision << 0.15049 << 0.15 << u"width = .15: "_s;
    QTest::newRow("precision: below the narrowest width")
        << precision << 0.002 << 0.01 << u"width = .01: "_s;
    QTest::newRow("two groups: .7004 is read at .70")
        << twoAlphas << 0.7004 << 0.7 << u"ρ₂ = .70: "_s;
    QTest::newRow("two groups: past the top is the largest alpha")
        << twoAlphas << 1.0 << 0.999 << u"ρ₂ = .999: "_s;
}

// The pointer lies anywhere on the curve, but the text names a value the input's box could hold,
// and the answer there.
void tst_Questions::pointTextReadsTheInputsOwnValue()
{
    QFETCH(int, question);
    QFETCH(double, x);
    QFETCH(double, read);
    QFETCH(QString, start);

    const mp::QuestionSpec &described = questionAt(question);
    const mp::Inputs inputs = mp::startingInputs(published);
    const QString text = qtText(mp::pointText(described, inputs, x));
    QVERIFY2(text.startsWith(start), qPrintable(text));
    // Pointing at the read value itself must give the same text, which shows that both the value
    // and the answer come from the rounded position.
    QCOMPARE(text, qtText(mp::pointText(described, inputs, read)));
    mp::Inputs at = inputs;
    // Each chart varies one input of its question, so the answer is worked out again with that
    // input set to the read value and the rest unchanged.
    at[described.chart.along] = read;
    const QString answer = qtText(mp::answerText(described.answer(at)));
    // There are two endings because a power has the word "power" before it, as in "N = 135: power
    // .8502", while a size follows the colon directly.
    QVERIFY2(text.endsWith(u": "_s + answer) || text.endsWith(u": power "_s + answer),
             qPrintable(text + u" for "_s + answer));
}

// The second column is the number of subjects the Power question should start with: the exact
// test's size for the start, or the input's ordinary starting value where there is no usable size.
void tst_Questions::startingInputsTakeTheCalculatorsQuestion_data()
{
    QTest::addColumn<mp::TestQuestion>("start");
    QTest::addColumn<double>("subjects");

    QTest::newRow("the exact test's 135 for the published 139") << published << 135.0;
    mp::TestQuestion oneTail = published;
    oneTail.tails = mp::Tails::One;
    QTest::newRow("one tail needs 109") << oneTail << 109.0;
    // Equal alphas leave no difference to detect, so no finite sample reaches the power and there
    // is no size to take over.
    mp::TestQuestion equal = published;
    equal.alternativeAlpha = equal.nullAlpha;
    QTest::newRow("equal alphas leave the subjects at their start")
        << equal << mp::specOf(mp::Input::Subjects).starting;
    // A difference of .001 between the alphas with two items needs more than 10,000,000 subjects,
    // which the box for the subjects could not hold.
    const mp::TestQuestion huge{
        .k = 2, .nullAlpha = 0.5, .alternativeAlpha = 0.501, .typeOneRate = 0.05, .power = 0.9};
    QTest::newRow("past the largest sample, the subjects stay at their start")
        << huge << mp::specOf(mp::Input::Subjects).starting;
}

void tst_Questions::startingInputsTakeTheCalculatorsQuestion()
{
    QFETCH(mp::TestQuestion, start);
    QFETCH(double, subjects);

    const mp::Inputs inputs = mp::startingInputs(start);
    QCOMPARE(inputs[mp::Input::Items], double(start.k));
    QCOMPARE(inputs[mp::Input::TypeOneRate], start.typeOneRate);
    QCOMPARE(inputs.tails, start.tails);
    QCOMPARE(inputs[mp::Input::NullAlpha], start.nullAlpha);
    QCOMPARE(inputs[mp::Input::AlternativeAlpha], start.alternativeAlpha);
    QCOMPARE(inputs[mp::Input::Power], start.power);
    QCOMPARE(inputs[mp::Input::Dropout], mp::specOf(mp::Input::Dropout).starting);

    // The expected number is that of the exact test, which is why the published case gives 135
    // here and not its published 139.
    QCOMPARE(inputs[mp::Input::Subjects], subjects);
    // The Power question then shows the power asked for, which one subject fewer would miss.
    if (subjects != mp::specOf(mp::Input::Subjects).starting) {
        // Checked from the other side, by the power that the number gives. The rows that keep the
        // ordinary starting value are skipped, as that value was not computed from the power asked
        // for.
        mp::PowerQuestion reached = mp::powerQuestion(inputs);
        QVERIFY2(mp::power(reached, inputs.method) >= start.power,
                 qPrintable(QString::number(mp::power(reached, inputs.method))));
        // One subject fewer has to miss the power, or the size was not the smallest one: 135
        // subjects reach .85 and 134 do not.
        --reached.n;
        QVERIFY(mp::power(reached, inputs.method) < start.power);
    }
}

// Each input a question reads or reports, just below its limits, just above them and not a
// number: the answer, the number to recruit and the report are words, never a number.
void tst_Questions::refusesEachInputOutsideItsLimits_data()
{
    QTest::addColumn<mp::Question>("question");
    QTest::addColumn<mp::Input>("input");
    QTest::addColumn<double>("value");

    for (const mp::QuestionSpec &question : mp::questions()) {
        // Goes through the reported inputs and not just those the answer reads, so that the
        // dropout is among them: it must be refused for the number to recruit even though the
        // answer does without it.
        for (const mp::Input input : question.reported) {
            const mp::InputSpec &box = mp::specOf(input);
            const bool proportion = box.scale == mp::Scale::Proportion;
            // Halfway to zero from the least alpha, just short of a correlation of zero.
            const double below = !proportion ? box.minimum - 1
                : box.minimum > 0            ? box.minimum / 2
                                             : -0.001;
            // Halfway to one from the largest value, so that it too stays a proportion: an alpha
            // past .999 is tried at .9995. Counts and percentages go one above, such as 1001
            // items.
            const double above = proportion ? (box.maximum + 1) / 2 : box.maximum + 1;
            // Not a number gets a turn of its own because every ordered comparison with it is
            // false, so a check written as "below the minimum or above the maximum" would let it
            // through.
            for (const double value : {below, above, notANumber}) {
                QTest::addRow("%s: %s at %g", question.name.data(), box.name.data(), value)
                    << question.question << input << value;
            }
        }
    }
}

void tst_Questions::refusesEachInputOutsideItsLimits()
{
    QFETCH(mp::Question, question);
    QFETCH(mp::Input, input);
    QFETCH(double, value);

    const mp::QuestionSpec &described = mp::specOf(question);
    mp::Inputs inputs = mp::startingInputs(published);
    // The other inputs keep their valid starting values, so the refusal can be traced to this one.
    inputs[input] = value;
    // The assurance is read for its own criterion alone, an input of a design with it.
    if (input == mp::Input::Assurance)
        inputs.criterion = mp::Criterion::Assurance;
    // An input that belongs to a design is read under that design alone, so the design has to be
    // switched or the bad value would go unnoticed. Inputs without a design leave the starting one
    // in place.
    inputs.design = mp::designOf(input).value_or(inputs.design);
    const mp::Answer answer = described.answer(inputs);
    // Checked first and for every input, since the number to recruit depends on the answer's
    // inputs and on the dropout.
    QCOMPARE(qtText(mp::recruitText(mp::recruitOf(answer, inputs))), refused);
    QCOMPARE(qtText(described.report(inputs)), u"No answer: an input is outside its limits."_s);
    // The dropout takes no part in the answer, which is still a proper number here, so the checks
    // on the answer's own text end.
    if (input == mp::Input::Dropout)
        return;
    QCOMPARE(qtText(mp::answerText(answer)), refused);
    QCOMPARE(qtText(mp::cellText(answer)), u"invalid input"_s);
    // A refused answer has no point on the curve.
    QVERIFY(!mp::plotted(answer));
    // The pointer keeps the chart's own input within its limits.
    const mp::Input along = mp::chartOf(described, inputs).along;
    if (input != along)
        QCOMPARE(qtText(mp::pointText(described, inputs, inputs[along])), refused);
}

// Pairs each kind of answer with its two texts: the full one with its unit, and the short one for
// a table's cell. Sizes are grouped in thousands from 10,000 on, powers have four decimals, and
// whatever cannot be a real answer turns into words.
void tst_Questions::answerAndCellText_data()
{
    QTest::addColumn<mp::Answer>("answer");
    QTest::addColumn<QString>("answerText");
    QTest::addColumn<QString>("cellText");

    QTest::newRow("subjects") << mp::Answer(subjects(139)) << u"139 subjects"_s << u"139"_s;
    QTest::newRow("four digits stay plain")
        << mp::Answer(subjects(9999)) << u"9999 subjects"_s << u"9999"_s;
    QTest::newRow("grouped from 10,000 on")
        << mp::Answer(subjects(5'176'831)) << u"5,176,831 subjects"_s << u"5,176,831"_s;
    // The total is the sum of both groups, 164 + 12,345 = 12,509. A cell has room for one number
    // and gives group 1's; the other group follows from the size ratio.
    QTest::newRow("two groups: both, and group 1's in a cell")
        << mp::Answer(mp::SampleSize{mp::SampleSize::Outcome::Finite, 164, 12'345})
        << u"164 in group 1 and 12,345 in group 2 (12,509 subjects)"_s << u"164"_s;
    // Each group is held to the limit of 10,000,000 by itself, so one group past it makes the
    // whole answer invalid although the other is small.
    QTest::newRow("two groups: a group past the most is invalid")
        << mp::Answer(mp::SampleSize{mp::SampleSize::Outcome::Finite, 164, 10'000'001}) << refused
        << u"invalid input"_s;
    QTest::newRow("too large") << mp::Answer(
        mp::SampleSize{.outcome = mp::SampleSize::Outcome::TooLarge})
                               << u"more than 10,000,000 subjects"_s << u"more than 10,000,000"_s;
    QTest::newRow("equal alphas") << mp::Answer(
        mp::SampleSize{.outcome = mp::SampleSize::Outcome::EqualAlphas})
                                  << u"no finite sample size: the two alphas are equal"_s
                                  << u"equal alphas"_s;
    // Powers are cut off and not rounded: .851195 is written .8511, where rounding would give
    // .8512. A power shown as .85 has therefore been reached, which the next row tests just below
    // that mark.
    QTest::newRow("power to four decimals, no leading zero")
        << mp::Answer(0.851195) << u".8511"_s << u".8511"_s;
    QTest::newRow("power rounded down: .849999 is short of .85")
        << mp::Answer(0.849999) << u".8499"_s << u".8499"_s;
    QTest::newRow("a power of one") << mp::Answer(1.0) << u"1.0000"_s << u"1.0000"_s;
    QTest::newRow("a power that is not a number")
        << mp::Answer(notANumber) << refused << u"invalid input"_s;
    QTest::newRow("a power past one") << mp::Answer(1.5) << refused << u"invalid input"_s;
    QTest::newRow("the invalid size")
        << mp::Answer(mp::SampleSize{.outcome = mp::SampleSize::Outcome::Invalid}) << refused
        << u"invalid input"_s;
    // Marked finite but smaller than the least number of subjects, 3, so the outcome alone does
    // not make a size valid.
    QTest::newRow("a finite size below three")
        << mp::Answer(subjects(2)) << refused << u"invalid input"_s;
}

void tst_Questions::answerAndCellText()
{
    QFETCH(mp::Answer, answer);
    QFETCH(QString, answerText);
    QFETCH(QString, cellText);
    QCOMPARE(qtText(mp::answerText(answer)), answerText);
    QCOMPARE(qtText(mp::cellText(answer)), cellText);
}

// The number to recruit is written like the answer with a few words added, and the total of two
// groups comes before those words: 12,345 + 24,690 = 37,035. An invalid size gets the plain
// refusal, without "to recruit" after it.
void tst_Questions::recruitText_data()
{
    QTest::addColumn<mp::SampleSize>("size");
    QTest::addColumn<QString>("text");

    QTest::newRow("subjects") << subjects(155) << u"155 subjects to recruit"_s;
    QTest::newRow("two groups, grouped from 10,000 on")
        << mp::SampleSize{mp::SampleSize::Outcome::Finite, 12'345, 24'690}
        << u"12,345 in group 1 and 24,690 in group 2 (37,035 subjects) to recruit"_s;
    QTest::newRow("too large") << mp::SampleSize{.outcome = mp::SampleSize::Outcome::TooLarge}
                               << u"more than 10,000,000 subjects to recruit"_s;
    QTest::newRow("invalid, with nothing to recruit")
        << mp::SampleSize{.outcome = mp::SampleSize::Outcome::Invalid} << refused;
}

void tst_Questions::recruitText()
{
    QFETCH(mp::SampleSize, size);
    QFETCH(QString, text);
    QCOMPARE(qtText(mp::recruitText(size)), text);
}

// Values are written by the scale of their input: counts whole and grouped from 10,000 on,
// proportions without a leading zero and without trailing zeros beyond the second decimal,
// percentages with their decimal.
void tst_Questions::valueText_data()
{
    QTest::addColumn<mp::Input>("input");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("four digits stay plain") << mp::Input::Subjects << 9999.0 << u"9999"_s;
    QTest::newRow("a count grouped from 10,000 on")
        << mp::Input::Subjects << 12'345.0 << u"12,345"_s;
    QTest::newRow("a proportion without a leading zero") << mp::Input::Power << .85 << u".85"_s;
    QTest::newRow("a rate to four decimals") << mp::Input::TypeOneRate << .0025 << u".0025"_s;
    QTest::newRow("a percent with a decimal") << mp::Input::Dropout << 12.5 << u"12.5"_s;
    // The number is finite but far past the range of a 64-bit integer, and converting such a
    // double to one is undefined in C++. The text must be empty before it comes to that.
    QTest::newRow("a count past any whole number gives nothing")
        << mp::Input::Items << 1e300 << QString();
    QTest::newRow("a count that is not a number gives nothing")
        << mp::Input::Subjects << notANumber << QString();
    QTest::newRow("a proportion that is not a number gives nothing")
        << mp::Input::Power << notANumber << QString();
}

void tst_Questions::valueText()
{
    QFETCH(mp::Input, input);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(qtText(mp::valueText(input, value)), text);
}

// The limits follow the same writing rules as the values, including two decimals at least for a
// proportion: the lower limit of the power reads .50 beside an upper one of .9999.
void tst_Questions::limitsText_data()
{
    QTest::addColumn<mp::Input>("input");
    QTest::addColumn<QString>("text");

    QTest::newRow("subjects, grouped from 10,000 on")
        << mp::Input::Subjects << u"Number of subjects from 3 to 10,000,000"_s;
    QTest::newRow("items, plain") << mp::Input::Items << u"Number of items from 2 to 1000"_s;
    QTest::newRow("power without leading zeros")
        << mp::Input::Power << u"Power from .50 to .9999"_s;
}

void tst_Questions::limitsText()
{
    QFETCH(mp::Input, input);
    QFETCH(QString, text);
    QCOMPARE(qtText(mp::limitsText(input)), text);
}

// The column "changed" names one input to override with "value". Rows that only need the common
// case set the items to the 3 they already have.
void tst_Questions::pointTextWritesTheAnswer_data()
{
    QTest::addColumn<mp::Question>("question");
    QTest::addColumn<mp::Input>("changed");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");

    // k 3, .75 against .78, .01 two-tailed, power .95 needs 3273 subjects.
    QTest::newRow("power where the test's answer reaches .95")
        << mp::Question::Power << mp::Input::Items << 3.0 << 3273.0 << u"N = 3273: power .9500"_s;
    // The pointer at 3272.4 is read as 3272 subjects, whose power lies just under .95. Cut off
    // after four decimals it shows .9499, so the last subject visibly makes the difference.
    QTest::newRow("power one subject short of it, rounded down")
        << mp::Question::Power << mp::Input::Items << 3.0 << 3272.4 << u"N = 3272: power .9499"_s;
    QTest::newRow("subjects grouped from 10,000 on")
        << mp::Question::Power << mp::Input::Items << 3.0 << 20'000.0
        << u"N = 20,000: power 1.0000"_s;
    // A position that is not a number has no nearest limit to move to, so it is refused, unlike
    // one that is merely outside the axis.
    QTest::newRow("a pointer at no number")
        << mp::Question::Test << mp::Input::Items << 5.0 << notANumber << refused;
    QTest::newRow("items that are not a number")
        << mp::Question::Test << mp::Input::Items << notANumber << .8 << refused;
}

void tst_Questions::pointTextWritesTheAnswer()
{
    QFETCH(mp::Question, question);
    QFETCH(mp::Input, changed);
    QFETCH(double, value);
    QFETCH(double, x);
    QFETCH(QString, text);

    mp::Inputs inputs = mp::startingInputs(
        {.k = 3, .nullAlpha = .75, .alternativeAlpha = .78, .typeOneRate = .01, .power = .95});
    // The 3273 subjects are the approximation's answer, while startingInputs fills in the exact
    // test's size. Both the method and the number are therefore set by hand.
    inputs.method = mp::Method::Approximation;
    inputs[mp::Input::Subjects] = 3273;
    // Comes last, so that a row could override anything set above it.
    inputs[changed] = value;
    QCOMPARE(qtText(mp::pointText(mp::specOf(question), inputs, x)), text);
}

// The text names the method that was not chosen and gives its answer to the same inputs. It is
// empty where the other method has nothing to add: equal alphas, inputs outside their limits, or a
// question without a choice of method.
void tst_Questions::otherMethodText_data()
{
    QTest::addColumn<mp::Question>("question");
    QTest::addColumn<mp::Method>("method");
    QTest::addColumn<double>("alternative");
    QTest::addColumn<QString>("text");

    // The power in brackets is the exact test's at the approximation's 139 subjects. It shows how
    // far that size is from the .85 asked for, which the exact test already reaches at 135.
    QTest::newRow("test, exact chosen: the approximation's size and its exact power")
        << mp::Question::Test << mp::Method::Exact << .80
        << u"Normal approximation: 139 subjects (exact power .8599)"_s;
    QTest::newRow("test, approximation chosen: the exact size")
        << mp::Question::Test << mp::Method::Approximation << .80
        << u"Exact (Feldt's F distribution): 135 subjects"_s;
    // Too large a sample has no number of subjects at which a power could be worked out, so the
    // brackets are missing.
    QTest::newRow("test past the cap: no power")
        << mp::Question::Test << mp::Method::Exact << .7001
        << u"Normal approximation: more than 10,000,000 subjects"_s;
    QTest::newRow("test with equal alphas: nothing")
        << mp::Question::Test << mp::Method::Exact << .70 << QString();
    QTest::newRow("test outside the limits: nothing")
        << mp::Question::Test << mp::Method::Exact << 1.5 << QString();
    // Both power rows are for 135 subjects: the approximation gives .8407 there and the exact test
    // .8502. Each row expects the figure of the method that is not chosen.
    QTest::newRow("power, exact chosen")
        << mp::Question::Power << mp::Method::Exact << .80 << u"Normal approximation: .8407"_s;
    QTest::newRow("power, approximation chosen")
        << mp::Question::Power << mp::Method::Approximation << .80
        << u"Exact (Feldt's F distribution): .8502"_s;
    QTest::newRow("precision: none")
        << mp::Question::Precision << mp::Method::Exact << .80 << QString();
}

void tst_Questions::otherMethodText()
{
    QFETCH(mp::Question, question);
    QFETCH(mp::Method, method);
    QFETCH(double, alternative);
    QFETCH(QString, text);

    mp::Inputs inputs = mp::startingInputs(published);
    inputs.method = method;
    inputs[mp::Input::AlternativeAlpha] = alternative;
    // The power rows depend on this number, which startingInputs derives from the published case.
    // Checking it here tells a changed start apart from a changed text.
    QCOMPARE(inputs[mp::Input::Subjects], 135.0);
    QCOMPARE(qtText(mp::otherMethodText(question, inputs)), text);
}

// One planning value and width under three criteria show what each of them secures. The two-stage
// size of 109 leaves the expected width at .153, a little above .15; 113 subjects bring it down to
// .15; and 138 raise the chance of at most .15 to .80.
void tst_Questions::widthTexts_data()
{
    QTest::addColumn<mp::Criterion>("criterion");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("chance");

    QTest::newRow("two-stage: about half the time")
        << mp::Criterion::TwoStage << .15 << u"Expected width at 109: .153"_s
        << u"Chance of a width of at most .15: .48"_s;
    QTest::newRow("expected width")
        << mp::Criterion::ExpectedWidth << .15 << u"Expected width at 113: .15"_s
        << u"Chance of a width of at most .15: .53"_s;
    QTest::newRow("assurance") << mp::Criterion::Assurance << .15
                               << u"Expected width at 138: .135"_s
                               << u"Chance of a width of at most .15: .80"_s;
    QTest::newRow("outside the limits: nothing")
        << mp::Criterion::Assurance << 1.5 << QString() << QString();
}

void tst_Questions::widthTexts()
{
    QFETCH(mp::Criterion, criterion);
    QFETCH(double, width);
    QFETCH(QString, expected);
    QFETCH(QString, chance);

    mp::Inputs inputs = mp::startingInputs(published);
    inputs.criterion = criterion;
    // Around .75 there is room for a width of up to .50, so .15 is well within it and the last
    // row's 1.5 is refused for its own limits.
    inputs[mp::Input::PlanningAlpha] = .75;
    inputs[mp::Input::Width] = width;
    // Two texts come back in any case, the expected width first and the chance second. For refused
    // inputs both are empty, so a caller has to skip empty lines.
    const std::array<std::string, 2> texts = mp::widthTexts(inputs);
    QCOMPARE(qtText(texts[0]), expected);
    QCOMPARE(qtText(texts[1]), chance);
}

void tst_Questions::choiceTexts()
{
    QCOMPARE(qtText(mp::methodText(mp::Method::Exact)), u"Exact (Feldt's F distribution)"_s);
    QCOMPARE(qtText(mp::methodText(mp::Method::Approximation)), u"Normal approximation (Bonett)"_s);
    QCOMPARE(qtText(mp::criterionText(mp::Criterion::TwoStage)),
             u"Width at the planning value (two-stage)"_s);
    QCOMPARE(qtText(mp::criterionText(mp::Criterion::ExpectedWidth)), u"Expected width"_s);
    QCOMPARE(qtText(mp::criterionText(mp::Criterion::Assurance)), u"Assurance"_s);
    // The values just past the last enumerator stand for a choice that has no name. They must give
    // an empty text and not read beyond the names.
    QVERIFY(mp::methodText(mp::Method(2)).empty());
    QVERIFY(mp::criterionText(mp::Criterion(3)).empty());
}

// The test passes the subjects for the rows and the items for the columns, and the message about
// limits names them in that order, each with the limits of its own box. The other problems concern
// the ranges as such and name no input.
void tst_Questions::tableProblemText_data()
{
    QTest::addColumn<mp::RangeProblem>("problem");
    QTest::addColumn<QString>("text");

    QTest::newRow("limits of the subjects, grouped from 10,000 on")
        << mp::RangeProblem::OutsideLimits
        << u"No table: each range must stay within its input's limits, Number of subjects from 3 "
           u"to 10,000,000; Number of items from 2 to 1000."_s;
    QTest::newRow("the cells, grouped from 10,000 on")
        << mp::RangeProblem::TooManyCells
        << u"No table: it would have more than 10,000 cells. Take larger steps or narrower "
           u"ranges."_s;
    QTest::newRow("more decimals than the table writes")
        << mp::RangeProblem::TooManyDecimals
        << u"No table: from, to and step can have at most four decimals, as the table writes its "
           u"values."_s;
}

void tst_Questions::tableProblemText()
{
    QFETCH(mp::RangeProblem, problem);
    QFETCH(QString, text);
    QCOMPARE(qtText(mp::tableProblemText(problem, mp::Input::Subjects, mp::Input::Items)), text);
}

// Sorts typed text into three states. Valid text gives a number. Incomplete text is well formed or
// empty but not acceptable as it stands, for instance past the limits. Refused text has something
// that cannot belong to a number here, such as a sign, a letter or a second decimal mark. The last
// two give no number and a problem to show.
void tst_Questions::readInput_data()
{
    QTest::addColumn<mp::Input>("input");
    QTest::addColumn<bool>("tableRange");
    QTest::addColumn<QByteArray>("text"); // UTF-8, malformed or not
    QTest::addColumn<mp::ReadState>("state");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("problem");

    using enum mp::ReadState;
    // Shortens the rows for the number of items in its own box, which takes whole numbers from 2
    // to 1000.
    const auto items = [](const char *name, const QByteArray &text, mp::ReadState state,
                          double value, const QString &problem) {
        QTest::newRow(name) << mp::Input::Items << false << text << state << value << problem;
    };
    const QString itemLimits = u"Number of items: from 2 to 1000"_s;
    items("a whole number", "5", Valid, 5, {});
    items("the largest", "1000", Valid, 1000, {});
    items("spaces and a tab around it dropped", " 5\t", Valid, 5, {});
    // Spaces are recognised as Unicode characters and not as single bytes, so text pasted with a
    // no-break or ideographic space around it is read like any other.
    items("no-break, em and ideographic spaces dropped", "\u00a05\u2003\u3000", Valid, 5, {});
    items("the next-line control dropped", "5\u0085", Valid, 5, {});
    items("a zero-width space is no space", "\u200b5", Refused, notANumber, itemLimits);
    // The same value 85 as in the next-line row, but here as a lone byte. In UTF-8 that control
    // takes two bytes, so the text is malformed and must not be trimmed into a valid 5.
    items("a stray byte is no space", "5\x85", Refused, notANumber, itemLimits);
    // An ordinary space written in two bytes, which UTF-8 forbids; a lax decoder would accept it
    // and drop it. The literal is in two pieces because a hex escape takes in every hex digit
    // after it, and the 5 would become part of the byte.
    items("an overlong space is no space",
          "\xc0\xa0"
          "5",
          Refused, notANumber, itemLimits);
    items("a space inside", "5 5", Refused, notANumber, itemLimits);
    items("a point with no decimals", "5.", Valid, 5, {});
    items("a comma with no decimals", "5,", Valid, 5, {});
    // A comma is a decimal mark, so this is 5.5 and the problem asks for a whole number.
    items("a decimal where none is taken", "5,5", Incomplete, notANumber,
          u"Number of items: a whole number"_s);
    // For the same reason 1,000 is 1 with three decimals and not a thousand. It is reported as a
    // decimal, which keeps it from being taken for a number a thousand times smaller or larger.
    items("thousands are not set apart", "1,000", Incomplete, notANumber,
          u"Number of items: a whole number"_s);
    items("empty", "", Incomplete, notANumber, itemLimits);
    items("spaces alone", "  ", Incomplete, notANumber, itemLimits);
    items("a point alone", ".", Incomplete, notANumber, itemLimits);
    items("below the limits", "1", Incomplete, notANumber, itemLimits);
    items("above the limits", "1001", Incomplete, notANumber, itemLimits);
    // A number of 400 digits is beyond the largest double, about 1.8 × 10³⁰⁸. It is treated as
    // past the limits and not as malformed, since it consists of digits alone.
    items("too many digits for a double", QByteArray(400, '9'), Incomplete, notANumber, itemLimits);
    items("a minus sign", "-5", Refused, notANumber, itemLimits);
    items("a plus sign", "+5", Refused, notANumber, itemLimits);
    items("an exponent", "1e3", Refused, notANumber, itemLimits);
    items("two points", "5.5.5", Refused, notANumber, itemLimits);
    items("a point and a comma", "5.5,", Refused, notANumber, itemLimits);
    items("letters", "five", Refused, notANumber, itemLimits);
    // The character is a digit in Unicode but not one of 0 to 9, which are the only digits taken.
    items("digits of another script", "\u0665", Refused, notANumber, itemLimits);

    // The general form of the helper above, for rows that choose their input and whether it is the
    // input's own box or a table's.
    const auto row = [](const char *name, mp::Input input, bool tableRange, const QByteArray &text,
                        mp::ReadState state, double value, const QString &problem) {
        QTest::newRow(name) << input << tableRange << text << state << value << problem;
    };
    row("a proportion without its zero", mp::Input::TypeOneRate, false, ".05", Valid, 0.05, {});
    row("a proportion with a comma", mp::Input::TypeOneRate, false, "0,05", Valid, 0.05, {});
    row("as many decimals as taken", mp::Input::TypeOneRate, false, ".0001", Valid, 0.0001, {});
    // The value is also below the least rate of .0001, yet the problem named is the number of
    // decimals, so decimals are checked before limits.
    row("one decimal too many", mp::Input::TypeOneRate, false, ".00001", Incomplete, notANumber,
        u"Type I error rate: at most 4 decimals"_s);
    row("a proportion past its limits", mp::Input::TypeOneRate, false, ".6", Incomplete, notANumber,
        u"Type I error rate: from .0001 to .50"_s);
    row("a percentage with its decimal", mp::Input::Dropout, false, "12.5", Valid, 12.5, {});
    row("a percentage past its limits", mp::Input::Dropout, false, "95", Incomplete, notANumber,
        u"Expected dropout (%): from 0 to 90"_s);
    row("one decimal on the percentage", mp::Input::Dropout, false, "1.25", Incomplete, notANumber,
        u"Expected dropout (%): at most 1 decimals"_s);
    row("a table's range from zero", mp::Input::Subjects, true, "0", Valid, 0, {});
    // A table's range may be typed past the input's limits. Such a range is then explained in
    // place of the table, by the problem text for ranges outside their limits, and the box itself
    // accepts it.
    row("a table's range past the input's limits", mp::Input::Subjects, true, "20000000", Valid,
        20'000'000, {});
    row("a table's range past its own limits", mp::Input::Subjects, true, "100000001", Incomplete,
        notANumber, u"Number of subjects: from 0 to 100,000,000"_s);
    row("a table's proportion up to one", mp::Input::Power, true, "1", Valid, 1, {});
    // With the comma as a decimal mark this is 1.01, just past the most a proportion's range can
    // be.
    row("a table's proportion past one", mp::Input::Power, true, "1,01", Incomplete, notANumber,
        u"Power: from .00 to 1.00"_s);
}

void tst_Questions::readInput()
{
    QFETCH(mp::Input, input);
    QFETCH(bool, tableRange);
    QFETCH(QByteArray, text);
    QFETCH(mp::ReadState, state);
    QFETCH(double, value);
    QFETCH(QString, problem);

    const mp::InputSpec spec = boxFor(input, tableRange);
    // The bytes go in with their length and unconverted, so that malformed text reaches the reader
    // as it is.
    const mp::InputReading reading
        = mp::readInput(spec, std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(reading.state, state);
    QCOMPARE(qtText(reading.problem), problem);
    // Not a number never equals itself, so the rows without a value are checked with isnan.
    if (std::isnan(value))
        QVERIFY(std::isnan(reading.value));
    else
        QCOMPARE(reading.value, value);
}

// A box shows plain digits, without the grouping that values have elsewhere: the reader would take
// the comma in 12,345 for a decimal mark. Proportions and percentages have all the decimals their
// box takes, so .7 is written .700 in a box for an alpha.
void tst_Questions::boxText_data()
{
    QTest::addColumn<mp::Input>("input");
    QTest::addColumn<bool>("tableRange");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("a count without separators")
        << mp::Input::Subjects << false << 12345.0 << u"12345"_s;
    QTest::newRow("an alpha with all its decimals")
        << mp::Input::NullAlpha << false << 0.7 << u".700"_s;
    QTest::newRow("a rate") << mp::Input::TypeOneRate << false << 0.05 << u".0500"_s;
    QTest::newRow("a percentage") << mp::Input::Dropout << false << 10.0 << u"10.0"_s;
    QTest::newRow("a table's proportion up to one")
        << mp::Input::Power << true << 1.0 << u"1.0000"_s;
    QTest::newRow("a table's step of zero") << mp::Input::Width << true << 0.0 << u".000"_s;
}

void tst_Questions::boxText()
{
    QFETCH(mp::Input, input);
    QFETCH(bool, tableRange);
    QFETCH(double, value);
    QFETCH(QString, text);

    const mp::InputSpec spec = boxFor(input, tableRange);
    // Both calls use the same spec, because the limits differ between an input's own box and a
    // table's. The zero step, for instance, reads back as valid only with the table's.
    QCOMPARE(qtText(mp::boxText(spec, value)), text);
    // What a box shows reads back as what it holds.
    const mp::InputReading reading = mp::readInput(spec, mp::boxText(spec, value));
    QCOMPARE(reading.state, mp::ReadState::Valid);
    QCOMPARE(reading.value, value);
}

// Goes through all inputs, since the range box is derived from the input's own. The minimum is
// zero for every input because the same limits serve From, To and Step, and the maximum comes from
// tableLimit. The remaining fields have to match, or a range would be written and read differently
// from its input.
void tst_Questions::tableRangeSpecKeepsAllButTheLimits()
{
    for (std::size_t i = 0; i < mp::inputCount; ++i) {
        const auto input = mp::Input(i);
        const mp::InputSpec &own = mp::specOf(input);
        const mp::InputSpec range = mp::tableRangeSpec(input);
        QCOMPARE(range.minimum, 0.0);
        QCOMPARE(range.maximum, mp::tableLimit(input));
        QCOMPARE(range.input, input);
        QCOMPARE(range.caption, own.caption);
        QCOMPARE(range.scale, own.scale);
        QCOMPARE(range.decimals, own.decimals);
        QCOMPARE(range.step, own.step);
    }
}

void tst_Questions::exampleQuestionIsThePublishedCase()
{
    // Ties the case written out at the top to the example the model offers, so that numbers
    // expected here also hold for plans made from that example.
    QCOMPARE(mp::exampleQuestion(), published);
}

// The line says what is computed, by which source, and at which inputs. Inputs that a table or a
// chart varies are left out, as they have no single value to give.
void tst_Questions::contextLine_data()
{
    QTest::addColumn<mp::Question>("question");
    QTest::addColumn<mp::Tails>("tails");
    QTest::addColumn<mp::Method>("method");
    QTest::addColumn<mp::Criterion>("criterion");
    QTest::addColumn<QList<mp::Input>>("varied");
    QTest::addColumn<QString>("text");

    using mp::Input;
    const QString feldt = u"(Feldt, 1965; Feldt, Woodruff & Salih, 1987)"_s;
    QTest::newRow("test, exact: every input it reads")
        << mp::Question::Test << mp::Tails::Two << mp::Method::Exact << mp::Criterion::TwoStage
        << QList<Input>{}
        << u"Subjects needed "_s + feldt
            + u"; Number of items 5; Type I error rate .05, two-tailed; Alpha under the null "
              u"hypothesis .70; Alpha under the alternative hypothesis .80; Power .85"_s;
    // The error rate is varied and disappears, but the tails were chosen once for the whole table
    // and have to stay.
    QTest::newRow("varied inputs left out, the error rate's tails kept")
        << mp::Question::Test << mp::Tails::Two << mp::Method::Exact << mp::Criterion::TwoStage
        << QList<Input>{Input::TypeOneRate, Input::Items}
        << u"Subjects needed "_s + feldt
            + u"; two-tailed; Alpha under the null hypothesis .70; Alpha under the alternative "
              u"hypothesis .80; Power .85"_s;
    // The approximation brings another source with it. The 135 subjects are still the exact
    // test's, since the method is changed after the starting inputs were made.
    QTest::newRow("power, approximation, one tail")
        << mp::Question::Power << mp::Tails::One << mp::Method::Approximation
        << mp::Criterion::TwoStage << QList<Input>{Input::NullAlpha}
        << u"Power of the test (Bonett, 2002, eq. 5); Number of items 5; Type I error rate .05, "
           u"one-tailed; Alpha under the alternative hypothesis .80; Number of subjects 135"_s;
    // One tail is passed in on purpose: an interval has no choice of tails, so the line must not
    // mention it. The assurance is left out because the two-stage criterion does not read it.
    QTest::newRow("precision: its criterion, no tails, no assurance for another criterion")
        << mp::Question::Precision << mp::Tails::One << mp::Method::Exact << mp::Criterion::TwoStage
        << QList<Input>{}
        << u"Subjects needed (Bonett & Wright, 2015; Feldt, 1965); Criterion Width at the planning "
           u"value (two-stage); Number of items 5; Type I error rate .05; Planning value of alpha "
           u".80; Width of the interval .10"_s;
    QTest::newRow("precision: the assurance for its own criterion; no tails when varied")
        << mp::Question::Precision << mp::Tails::Two << mp::Method::Exact
        << mp::Criterion::Assurance << QList<Input>{Input::TypeOneRate, Input::Width}
        << u"Subjects needed "_s + feldt
            + u"; Criterion Assurance; Number of items 5; Planning value of alpha .80; "
              u"Assurance .80"_s;
    // The answer for two groups is named as group 1's, matching what a table's cell can hold. The
    // 5 items and the .70 come from the published case, which startingInputs also uses for the
    // groups.
    QTest::newRow("two groups")
        << mp::Question::TwoAlphas << mp::Tails::One << mp::Method::Exact << mp::Criterion::TwoStage
        << QList<Input>{Input::Alpha2, Input::Items2}
        << u"Subjects needed in group 1 (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Independent "
           u"groups; Type I error rate .05, one-tailed; Items in group 1 5; Alpha in group 1 .70; "
           u"Group 2 size relative to group 1 1.00; Power .85"_s;
}

void tst_Questions::contextLine()
{
    QFETCH(mp::Question, question);
    QFETCH(mp::Tails, tails);
    QFETCH(mp::Method, method);
    QFETCH(mp::Criterion, criterion);
    QFETCH(QList<mp::Input>, varied);
    QFETCH(QString, text);

    mp::Inputs inputs = mp::startingInputs(published);
    inputs.tails = tails;
    inputs.method = method;
    inputs.criterion = criterion;
    // The varied inputs are handed over as a view of the list's own memory, which lives until the
    // call is done.
    QCOMPARE(qtText(mp::contextLine(mp::specOf(question), inputs,
                                    std::span(varied.constData(), std::size_t(varied.size())))),
             text);
}

// Each row sets two inputs by way of the table and leaves the rest to the inputs given. The answer
// is the same as on the question's page, or the number to recruit in its place.
void tst_Questions::tableCell_data()
{
    QTest::addColumn<mp::Question>("question");
    QTest::addColumn<mp::Input>("rows");
    QTest::addColumn<double>("rowValue");
    QTest::addColumn<mp::Input>("columns");
    QTest::addColumn<double>("columnValue");
    QTest::addColumn<bool>("toRecruit");
    QTest::addColumn<QString>("text");

    using mp::Input;
    // The inputs' own null alpha is .50 and their dropout 10 %.
    QTest::newRow("the row's and the column's values, not the inputs'")
        << mp::Question::Test << Input::NullAlpha << .7 << Input::AlternativeAlpha << .8 << false
        << u"135"_s;
    // With 10 % dropout, 135 / .9 is exactly 150.
    QTest::newRow("to recruit for the dropout")
        << mp::Question::Test << Input::NullAlpha << .7 << Input::AlternativeAlpha << .8 << true
        << u"150"_s;
    QTest::newRow("equal alphas stay so to recruit")
        << mp::Question::Test << Input::NullAlpha << .8 << Input::AlternativeAlpha << .8 << true
        << u"equal alphas"_s;
    QTest::newRow("a power") << mp::Question::Power << Input::Subjects << 100.0 << Input::NullAlpha
                             << .7 << false << u".7376"_s;
    // A power cannot be recruited, so the cell turns to the subjects it belongs to: 100 / .9 is
    // about 111.1, and a part of a subject is rounded up to 112.
    QTest::newRow("the subjects a power is for, to recruit")
        << mp::Question::Power << Input::Subjects << 100.0 << Input::NullAlpha << .7 << true
        << u"112"_s;
    QTest::newRow("a value outside its limits")
        << mp::Question::Test << Input::NullAlpha << 1.5 << Input::AlternativeAlpha << .8 << false
        << u"invalid input"_s;
}

void tst_Questions::tableCell()
{
    QFETCH(mp::Question, question);
    QFETCH(mp::Input, rows);
    QFETCH(double, rowValue);
    QFETCH(mp::Input, columns);
    QFETCH(double, columnValue);
    QFETCH(bool, toRecruit);
    QFETCH(QString, text);

    mp::Inputs inputs = mp::startingInputs(published);
    // Set to a value that no row expects to be used, so a cell that ignored its row's or column's
    // value would show another number.
    inputs[mp::Input::NullAlpha] = .5;
    inputs[mp::Input::Dropout] = 10;
    const mp::Inputs before = inputs;
    const mp::Answer cell = mp::tableCell(mp::specOf(question), inputs, rows, rowValue, columns,
                                          columnValue, toRecruit);
    QCOMPARE(qtText(mp::cellText(cell)), text);
    // A power is a double and a size is not. The one case with a power is the Power question
    // without recruiting, so the type of the answer changes with that flag.
    QCOMPARE(std::holds_alternative<double>(cell), question == mp::Question::Power && !toRecruit);
    // A table computes many cells from one set of inputs. If a cell left its row's value behind,
    // the next ones would start from it.
    QVERIFY(inputs == before);
}

// The cells are chosen to cover what is hard to write: an answer with commas in it, a short one,
// and one that is missing. The context line leaves out both alphas because they are the table's
// rows and columns.
void tst_Questions::tableText_data()
{
    QTest::addColumn<mp::TableFormat>("format");
    QTest::addColumn<bool>("toRecruit");
    QTest::addColumn<int>("cellCount");
    QTest::addColumn<QString>("text");

    const QString context = u"Subjects needed (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Number "
                            u"of items 5; Type I error rate .05, two-tailed; Power .85"_s;
    const QString corner = u"Alpha under the null hypothesis \\ Alpha under the alternative "
                           u"hypothesis"_s;
    QTest::newRow("tab-separated, lines ending in LF")
        << mp::TableFormat::TabSeparated << false << 4
        << context + u"\n"_s + corner
            + u"\t.011\t.80\n.01\tmore than 10,000,000\t10\n.70\t19\t135\n"_s;
    // The context line and the answer "more than 10,000,000" contain commas and are quoted. The
    // corner has none and stays bare.
    QTest::newRow("CSV quotes a field with a comma, lines end in CR LF")
        << mp::TableFormat::Csv << false << 4
        << u'"' + context + u"\"\r\n"_s + corner
            + u",.011,.80\r\n.01,\"more than 10,000,000\",10\r\n.70,19,135\r\n"_s;
    // With 12.5 % dropout each size is divided by .875 and rounded up: 10 becomes 12, 19 becomes
    // 22 and 135 becomes 155. The cell without a finite size keeps its words.
    QTest::newRow("to recruit names the dropout")
        << mp::TableFormat::Csv << true << 4
        << u'"' + context + u"; to recruit, allowing for 12.5 % dropout\"\r\n"_s + corner
            + u",.011,.80\r\n.01,\"more than 10,000,000\",12\r\n.70,22,155\r\n"_s;
    // Three cells for a table of four. The last one is left empty, but its separator is still
    // written, so the row has as many fields as the others.
    QTest::newRow("a missing cell is an empty field") << mp::TableFormat::TabSeparated << false << 3
                                                      << context + u"\n"_s + corner
            + u"\t.011\t.80\n.01\tmore than 10,000,000\t10\n.70\t19\t\n"_s;
}

void tst_Questions::tableText()
{
    QFETCH(mp::TableFormat, format);
    QFETCH(bool, toRecruit);
    QFETCH(int, cellCount);
    QFETCH(QString, text);

    const mp::QuestionSpec &question = mp::specOf(mp::Question::Test);
    mp::Inputs inputs = mp::startingInputs(published);
    inputs[mp::Input::Dropout] = 12.5;
    const std::array rows{.01, .7};
    const std::array columns{.011, .8};
    // The cells form one flat list, a row after another with its columns in order. tableText
    // depends on that order to put each answer under its alpha.
    std::vector<mp::Answer> cells;
    for (const double row : rows) {
        for (const double column : columns)
            cells.push_back(mp::tableCell(question, inputs, mp::Input::NullAlpha, row,
                                          mp::Input::AlternativeAlpha, column, toRecruit));
    }
    // Drops the last cell for the row with three and leaves the others as they are.
    cells.resize(std::size_t(cellCount));
    QCOMPARE(qtText(mp::tableText(question, inputs, mp::Input::NullAlpha, rows,
                                  mp::Input::AlternativeAlpha, columns, cells, toRecruit, format)),
             text);
}

// The details are the lines under an answer, and their source depends on the question: the other
// method's answer for the test and the power, the two width texts for precision. One item is below
// the limit of 2, which must give an empty list and not a list of empty lines.
void tst_Questions::detailsOf_data()
{
    QTest::addColumn<mp::Question>("question");
    QTest::addColumn<double>("items");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("test: the other method")
        << mp::Question::Test << 5.0
        << QStringList{u"Normal approximation: 139 subjects (exact power .8599)"_s};
    QTest::newRow("power: the other method")
        << mp::Question::Power << 5.0 << QStringList{u"Normal approximation: .8407"_s};
    QTest::newRow("precision: the interval at the answer, a line each")
        << mp::Question::Precision << 5.0
        << QStringList{u"Expected width at 156: .101"_s,
                       u"Chance of a width of at most .10: .49"_s};
    QTest::newRow("test outside the limits: none") << mp::Question::Test << 1.0 << QStringList{};
    QTest::newRow("precision outside the limits: none")
        << mp::Question::Precision << 1.0 << QStringList{};
}

void tst_Questions::detailsOf()
{
    QFETCH(mp::Question, question);
    QFETCH(double, items);
    QFETCH(QStringList, lines);

    mp::Inputs inputs = mp::startingInputs(published);
    inputs[mp::Input::Items] = items;
    QStringList details;
    for (const std::string &line : mp::detailsOf(question, inputs))
        details.append(qtText(line));
    QCOMPARE(details, lines);
}

// Reads the same five positions for both designs; the fifth is the size ratio for independent
// groups and the correlation for the same subjects.
void tst_Questions::twoAlphasAnswerAndDetails_data()
{
    QTest::addColumn<mp::Design>("design");
    QTest::addColumn<mp::Method>("method");
    QTest::addColumn<QList<double>>("values"); // k1, k2, ρ1, ρ2, and R or ρ12
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("lines");

    const auto same = mp::Design::SameSubjects;
    const auto independent = mp::Design::Independent;
    // With a ratio of 2 the second group is twice the first, 328 to 164. The approximation's 161
    // and 322 are a little too few for the exact test, whose power there is .7949 and not the .80
    // asked for.
    QTest::newRow("independent, exact: the approximation's groups and their exact power")
        << independent << mp::Method::Exact << QList<double>{10, 10, .70, .80, 2}
        << u"164 in group 1 and 328 in group 2 (492 subjects)"_s
        << QStringList{u"Normal approximation: 161 in group 1 and 322 in group 2 (exact power "
                       u".7949)"_s};
    QTest::newRow("independent, approximation: the exact groups")
        << independent << mp::Method::Approximation << QList<double>{8, 8, .85, .70, 1}
        << u"77 in group 1 and 77 in group 2 (154 subjects)"_s
        << QStringList{u"Exact (Feldt's F distribution): 77 in group 1 and 77 in group 2"_s};
    // The lines are the same for either method, because this design has the approximation alone.
    const QStringList sameLines{
        qtText(mp::sameSubjectsMethodText),
        u"Exact power with the correlation known: .8015 at 108"_s,
        u"Test to run: the z test of ln((1 − α̂1)/(1 − α̂2)) with the sample correlation r of "
        u"the totals"_s};
    QTest::newRow("same subjects: the approximation whatever the method")
        << same << mp::Method::Exact << QList<double>{10, 10, .80, .70, .748} << u"108 subjects"_s
        << sameLines;
    // The correlation must stay below √(.80 × .70), about .7483. The row before this one has .748
    // and an answer; .749 is just past the bound and is refused, although it lies within the
    // limits of its own box.
    QTest::newRow("same subjects: a correlation past √(ρ₁ρ₂) has no answer")
        << same << mp::Method::Approximation << QList<double>{10, 10, .80, .70, .749}
        << qtText(mp::invalidText) << QStringList{};
}

// The reference plans of both designs, two-tailed at .05 with power .80, from the inputs as a
// window holds them.
void tst_Questions::twoAlphasAnswerAndDetails()
{
    QFETCH(mp::Design, design);
    QFETCH(mp::Method, method);
    QFETCH(QList<double>, values);
    QFETCH(QString, answer);
    QFETCH(QStringList, lines);

    mp::Inputs inputs = mp::startingInputs(published);
    inputs.design = design;
    inputs.method = method;
    inputs[mp::Input::Power] = .80;
    const bool independent = design == mp::Design::Independent;
    // Lists the inputs in the order of the row's values, so position i means the same thing in
    // both arrays. Each design has inputs of its own, and setting the other design's would have no
    // effect on the answer.
    const std::array<mp::Input, 5> read = independent
        ? std::array{mp::Input::Items1, mp::Input::Items2, mp::Input::Alpha1, mp::Input::Alpha2,
                     mp::Input::SizeRatio}
        : std::array{mp::Input::ScaleItems1, mp::Input::ScaleItems2, mp::Input::ScaleAlpha1,
                     mp::Input::ScaleAlpha2, mp::Input::Correlation};
    for (std::size_t i = 0; i < read.size(); ++i)
        inputs[read[i]] = values[qsizetype(i)];
    const mp::QuestionSpec &question = mp::specOf(mp::Question::TwoAlphas);
    QCOMPARE(qtText(mp::answerText(question.answer(inputs))), answer);
    QStringList details;
    for (const std::string &line : mp::detailsOf(question.question, inputs))
        details.append(qtText(line));
    QCOMPARE(details, lines);
    // A problem with the inputs must be reported exactly when the answer is refused. The
    // correlation past its bound tests this for inputs that are each within their limits but do
    // not go together.
    QCOMPARE(mp::inputsProblem(question.question, inputs).empty(),
             answer != qtText(mp::invalidText));
}

// A row changes the example plan and says which notes should stand beside its answer: a warning,
// the note on rounding, and the assumptions in the report. Each depends on something different, so
// a row gives all three.
void tst_Questions::notesBesideTheAnswer_data()
{
    QTest::addColumn<mp::Question>("question");
    QTest::addColumn<InputsChange>("change");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("rounding");
    QTest::addColumn<QString>("assumed"); // the start of what the report says is assumed
    // The conversion to InputsChange is needed because a lambda has a type of its own, which would
    // not match the column's.
    const auto none = InputsChange([](mp::Inputs &) {});
    QTest::newRow("exact test: the approximation's exact power")
        << mp::Question::Test << none << QString() << true << u"The exact test assumes"_s;
    // The line beneath gives the exact test's 135 subjects and no power, so there is no rounded
    // number for the note to refer to. With the exact test chosen, the .8599 in brackets calls for
    // it.
    QTest::newRow("approximation: subjects alone")
        << mp::Question::Test
        << InputsChange([](mp::Inputs &inputs) { inputs.method = mp::Method::Approximation; })
        << QString() << false << u"Bonett's approximation assumes"_s;
    // The null alpha is .70 as well, so the answer is in words and the other method adds no line.
    QTest::newRow("equal alphas: no number to check")
        << mp::Question::Test
        << InputsChange([](mp::Inputs &inputs) { inputs[mp::Input::AlternativeAlpha] = 0.7; })
        << QString() << false << u"The exact test assumes"_s;
    QTest::newRow("power") << mp::Question::Power << none << QString() << true
                           << u"The exact test assumes"_s;
    // The widest interval that fits: .80 leaves .20 above it, and twice that is .40. Computed in
    // doubles, 2 × (1 − .8) comes out a hair below .4, so an exact comparison there would bring a
    // warning that does not belong.
    QTest::newRow("a width with room")
        << mp::Question::Precision << InputsChange([](mp::Inputs &inputs) {
               inputs[mp::Input::PlanningAlpha] = 0.8;
               inputs[mp::Input::Width] = 0.4;
           })
        << QString() << true << u"Feldt's interval assumes"_s;
    QTest::newRow("a width past the room around .80")
        << mp::Question::Precision << InputsChange([](mp::Inputs &inputs) {
               inputs[mp::Input::PlanningAlpha] = 0.8;
               inputs[mp::Input::Width] = 0.9;
           })
        << u"An interval must fit between 0 and 1: a width of .90 around .80 cannot; at most .40 "
           "can."_s
        << true << u"Feldt's interval assumes"_s;
    // Here the lower end sets the limit. Below .10 there is .10 of room, so an interval around it
    // can be at most .20 wide.
    QTest::newRow("a width past the room above .10")
        << mp::Question::Precision << InputsChange([](mp::Inputs &inputs) {
               inputs[mp::Input::PlanningAlpha] = 0.1;
               inputs[mp::Input::Width] = 0.25;
           })
        << u"An interval must fit between 0 and 1: a width of .25 around .10 cannot; at most .20 "
           "can."_s
        << true << u"Feldt's interval assumes"_s;
    QTest::newRow("same subjects")
        << mp::Question::TwoAlphas
        << InputsChange([](mp::Inputs &inputs) { inputs.design = mp::Design::SameSubjects; })
        << QString() << true << u"The delta method assumes"_s;
    // The intervals come with coverages, which are numbers to round, so the note appears although
    // nothing is being planned.
    QTest::newRow("obtained alpha: coverages")
        << mp::Question::Obtained << none << QString() << true << u"Coefficient alpha was"_s;
}

// The warning and the rounding note follow the answer they stand beside, and each report names
// what its method assumes.
void tst_Questions::notesBesideTheAnswer()
{
    QFETCH(mp::Question, question);
    QFETCH(InputsChange, change);
    QFETCH(QString, warning);
    QFETCH(bool, rounding);
    QFETCH(QString, assumed);
    mp::Plan plan = mp::examplePlan();
    plan.question = question;
    // Applied after the question is set and before anything is read, so the notes and the report
    // all see the same changed inputs.
    change(plan.inputs);
    QCOMPARE(qtText(mp::warningOf(question, plan.inputs)), warning);
    QCOMPARE(qtText(mp::roundingNoteOf(question, plan.inputs)),
             rounding ? qtText(mp::roundingNote) : QString());
    // The report is searched and not compared as a whole, as its numbers are tested elsewhere. The
    // assumption about the items is required in every report, whatever the question or method.
    const QString report = qtText(mp::planReport(plan));
    QVERIFY2(report.contains(assumed) && report.contains(qtText(mp::itemsAssumed)),
             qPrintable(report));
}

// Runs the slots without an application object. The moc output is included because the class is
// defined in this source file.
QTEST_APPLESS_MAIN(tst_Questions)
#include "tst_questions.moc"
