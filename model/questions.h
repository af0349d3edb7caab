#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/itemscores.h"
#include "model/obtained.h"
#include "model/planning.h"
#include "model/twoalphas.h"

// The planning questions as data: what each one asks for, how its inputs are written and
// limited, what its answer, chart, table and report are. Every front end builds its windows
// from these descriptions, so a question or an input is added here and nowhere else.
//
// The functions take any of an enumeration's named values and any numbers: inputs outside
// their limits, as planning.h gives them, are answered in words, never as "nan" or "inf".
namespace model::planning {

enum class Input {
    Items,
    TypeOneRate,
    Dropout,
    NullAlpha,
    AlternativeAlpha,
    Power,
    Subjects,
    PlanningAlpha,
    Width,
    Assurance,
    Alpha1,
    Alpha2,
    Items1,
    Items2,
    SizeRatio,
    ScaleItems1,
    ScaleItems2,
    ScaleAlpha1,
    ScaleAlpha2,
    Correlation,
    ObtainedAlpha,
    ObtainedSubjects,
    SecondObtainedAlpha,
    ObtainedItems2,
    ObtainedSubjects2,
    ObtainedScaleItems2,
    ObtainedCorrelation, // the last: inputCount follows from it
};
inline constexpr std::size_t inputCount = std::size_t(Input::ObtainedCorrelation) + 1;

// How an input's values are written, and how far a table's range over it may be typed. No
// enumerator is zero, so a description that leaves one out fails its compile-time check.
// A ratio may pass 1, so it keeps its zero: "0.50".
enum class Scale { Count = 1, Proportion, Percent, Ratio };

struct InputSpec
{
    Input input;
    std::string_view name; // of its box: "nullAlpha"; a question's page puts its own name first
    std::string_view caption;
    std::string_view accessibleName;
    std::string_view unit; // after the value, where the caption does not already say it
    std::string_view symbol; // as a chart's pointer names the value: "ρ₁ = .82"
    Scale scale;
    double minimum;
    double maximum;
    double step;
    int decimals; // none: a whole number
    double starting; // where the calculator gives no value
    bool shared; // one value for every question, shown once above them
    bool takesTails; // comes with the choice of one or two tails
    std::optional<Range> table; // where a table over this input starts; none: no table runs over it
};
const InputSpec &specOf(Input input);
// The input a plan file or a link names so (its InputSpec::name); none for another name.
std::optional<Input> inputNamed(std::string_view name);
// How far a table's range may be typed, so that one outside the input's limits can be entered
// and refused with a message.
double tableLimit(Input input);
// A table's From, To or Step box over an input: its description with limits 0 to tableLimit(input).
InputSpec tableRangeSpec(Input input);

// How a box takes a text typed into it. Refused: a text it does not take at all, with a
// character no number has.
enum class ReadState { Valid, Incomplete, Refused };
struct InputReading
{
    ReadState state;
    double value; // NaN unless Valid
    // Why the text is no value, in words; empty for a Valid one. A Refused text gets the
    // limits, for a front end that cannot refuse the keys that make it.
    std::string problem;
};
// The value a box for an input reads from a text, as the planning window's boxes read it:
// spaces around it dropped, a comma or a full stop as the decimal point, digits alone
// otherwise, at most the input's decimals and within its limits. The problem names the caption:
// "Number of items: from 2 to 1000", "Number of items: a whole number", "Type I error rate: at
// most 4 decimals". Takes any input's description with finite limits and any UTF-8 text.
InputReading readInput(const InputSpec &spec, std::string_view text);
// What a box left with a text it does not take says, having gone back to the value it held
// when it was entered: "Expected dropout (%): 95 is above 90; kept 10.0". Empty for a text the
// box takes. Takes any input's description, any UTF-8 text and a value readInput() gave.
std::string keptText(const InputSpec &spec, std::string_view text, double kept);

// An input holds exactly a decimal with at most its decimals: the one nearest `value`, as
// readInput() reads it from its text. Takes any finite value.
double heldValue(const InputSpec &spec, double value);
// `steps` of the input's step from `value` (negative: down), counted in units of its last
// decimal so that .700 up by .100 holds .800 exactly as readInput() reads ".800"; kept within
// the input's limits. Takes a finite value.
double steppedValue(const InputSpec &spec, double value, int steps);

// The text a box for an input shows for a value, which readInput() reads back as that value: a
// count in plain digits ("12345": a thousands separator would read as a decimal comma), other
// values with all the input's decimals, a proportion without its zero (".700", "10.0").
std::string boxText(const InputSpec &spec, double value);

// What the Obtained alpha question compares the alpha with: nothing, the alpha of an
// independent group, or that of a second scale the same subjects answered.
enum class Comparison { None, Independent, SameSubjects };
inline constexpr std::array allComparisons{Comparison::None, Comparison::Independent,
                                           Comparison::SameSubjects};

// The values a question is answered for.
struct Inputs
{
    std::array<double, inputCount> values{};
    // Choices rather than numbers: the tails and method of the Test and Power questions, and
    // what the Precision question's interval keeps to.
    Tails tails = Tails::Two;
    Method method = Method::Exact;
    Criterion criterion = Criterion::TwoStage;
    Design design = Design::Independent; // of the Two alphas question
    Comparison comparison = Comparison::None; // of the Obtained alpha question

    double operator[](Input input) const { return values[std::size_t(input)]; }
    double &operator[](Input input) { return values[std::size_t(input)]; }
    friend bool operator==(const Inputs &, const Inputs &) = default;
};

// The calculator's question, with starting values for the other questions taken from it.
// Takes any question; the Power question starts at the size the exact test needs where that is
// finite.
Inputs startingInputs(const TestQuestion &start);

// The inputs with the calculator's five values and its tails in place of theirs, as "Use the
// Calculator's Values" takes them; the rest stay.
Inputs withCalculator(Inputs inputs, const TestQuestion &calculator);

// The design an input of the Two alphas question belongs to; none for the other inputs.
std::optional<Design> designOf(Input input);
// Whether a window shows the input with the inputs' choices: an input of a design or a
// comparison only with it.
bool isShown(Input input, const Inputs &inputs);

// The question the inputs ask, with their method or criterion, counts rounded to whole numbers.
// Takes any inputs: a count that is not finite or is far past its limits reads as 0, which the
// question refuses.
TestQuestion testQuestion(const Inputs &inputs);
PowerQuestion powerQuestion(const Inputs &inputs);
PrecisionQuestion precisionQuestion(const Inputs &inputs);
TwoAlphaQuestion twoAlphaQuestion(const Inputs &inputs);

// A sample size, or the power.
using Answer = std::variant<SampleSize, double>;

// The planning questions, then the Obtained alpha question, asked after the study: it has no
// sample size, chart or table, but intervals and tests of the alpha obtained.
enum class Question { Test, Power, Precision, TwoAlphas, Obtained };
inline constexpr std::array allQuestions{Question::Test, Question::Power, Question::Precision,
                                         Question::TwoAlphas, Question::Obtained};

enum class AnswerKind { Subjects = 1, Power };
// An interval has two sides whatever the tests use.
enum class Sides { Chosen = 1, Two };

// Where a chart's curve runs: values of its input, and the x axis around them. For inputs
// outside their limits a value may be NaN, whose answer is invalid.
struct Sweep
{
    std::vector<double> values;
    double axisFrom;
    double axisTo;
};

// How high a chart's y axis reaches.
enum class ChartTop {
    One = 1, // a power
    Highest, // the highest point: the curve is bounded on both sides
    ThreeTimesCurrent, // sample sizes rise without bound towards equal alphas
};

struct ChartSpec
{
    Input along;
    std::string_view name; // for screen readers; on screen, the axes and the group say it
    std::string_view xTitle;
    std::string_view yTitle;
    ChartTop top;
    Sweep (*sweep)(const Inputs &inputs);
};

struct QuestionSpec
{
    Question question;
    std::string_view name; // of its page, and the first part of its boxes' names
    std::string_view tab;
    std::string_view answerCaption;
    AnswerKind kind;
    Sides sides;
    // What the answer reads: the shared inputs first, then the question's own, as its page
    // shows them. A table may run over any of them.
    std::span<const Input> inputs;
    std::span<const Input> reported; // the inputs its report names
    ChartSpec chart;
    Input tableRows; // the table's inputs at first
    Input tableColumns;
    Answer (*answer)(const Inputs &inputs);
    std::string (*report)(const Inputs &inputs);
    // A note beside the answer, or nothing.
    std::string (*note)(const Inputs &inputs);
};

// The planning questions, each with an answer, a chart and a table: every question but
// Obtained, in their order.
std::span<const QuestionSpec> questions();
// Takes a planning question.
const QuestionSpec &specOf(Question question);
// The planning question a plan file or a link names so (its QuestionSpec::name); null for
// another name.
const QuestionSpec *questionNamed(std::string_view name);
// Any question's name in plan files and links, and its tab: "obtained", "Obtained alpha" for
// the one after the study. Empty for a value that is none of them.
std::string_view nameOf(Question question);
std::string_view tabOf(Question question);
// The question of that name, the Obtained alpha question among them; none for another name.
std::optional<Question> questionOfName(std::string_view name);
// What plans and links named the Two alphas question before it took two designs, when it asked
// for one number of items and equal groups.
inline constexpr std::string_view twoGroupsName = "twoGroups";
// The inputs as such a plan or link meant them: independent groups with the number of items in
// each and equal sizes. Shown on that question, which had Bonett's approximation alone, they
// keep its answer by that method.
Inputs fromTwoGroups(Inputs inputs, Question shown);
// The input such a plan's or link's table ran over, as the Two alphas table takes it: the one
// number of items is group 2's, beside group 2's alpha as the table starts.
Input twoGroupsTableInput(Input input);

// Whether the question's answers read the input with the inputs' choices: one of its inputs,
// shown, and the assurance only for its criterion.
bool isRead(const QuestionSpec &question, Input input, const Inputs &inputs);
// Whether a window takes a value in the input's box while the question is shown: the inputs it
// reads, and the expected dropout, which the subjects to recruit read on every planning
// question.
bool isEnabled(Question question, Input input, const Inputs &inputs);
// The chart of the question's answer with the inputs' design.
const ChartSpec &chartOf(const QuestionSpec &question, const Inputs &inputs);

// The question's own inputs, shown on its page rather than once for all.
std::vector<Input> pageInputs(const QuestionSpec &question);
// The inputs shown once, above every question.
std::vector<Input> sharedInputs();

// An answer that is invalid: the Invalid sample size, a finite one outside subjectLimits or a
// power outside 0 to 1 (NaN). The texts below write it in words.

// The answer as subjects to recruit for the expected dropout; for a power, the subjects it
// was computed for. Invalid for an invalid answer or inputs outside their limits.
SampleSize recruitOf(const Answer &answer, const Inputs &inputs);

// ".75", ".0025", "5", "12.5", "12,345": no digit before the point of a proportion, at least
// two decimals, none that adds nothing; counts are whole numbers. Takes any finite value,
// within the input's limits or not (a count up to 10^15); anything else gives the empty text.
std::string valueText(Input input, double value);
// "Number of subjects from 3 to 10,000,000"
std::string limitsText(Input input);
// One cell of a table: "139", "12,345", ".8511", "equal alphas", "more than 10,000,000";
// "invalid input" for an invalid answer.
std::string cellText(const Answer &answer);
// "139 subjects", "164 in group 1 and 328 in group 2 (492 subjects)", ".8511", or the model's
// words; invalidText for an invalid answer.
std::string answerText(const Answer &answer);
// "155 subjects to recruit", "172 in group 1 and 345 in group 2 (517 subjects) to recruit";
// invalidText for an invalid size.
std::string recruitText(SampleSize size);
// "The calculator shows 140: …" where its rounded deviates give another sample size than the
// approximation, which it computes; with the exact method chosen, the note gives the
// approximation's number too. The calculator's number in its own plain digits. Empty for inputs
// off its grid or invalid.
std::string calculatorNote(const Inputs &inputs);

// The choices as a window offers them: "Exact (Feldt's F distribution)", "Normal approximation
// (Bonett)"; "Width at the planning value (two-stage)", "Expected width", "Assurance". Empty for
// a value that is none of the named ones.
std::string_view methodText(Method method);
std::string_view criterionText(Criterion criterion);
// A choice as plan files and links name it.
template<typename Choice> struct Named
{
    Choice choice;
    std::string_view name;
};
inline constexpr std::array<Named<Method>, 2> methodNames{
    {{Method::Exact, "exact"}, {Method::Approximation, "approximation"}}};
inline constexpr std::array<Named<Criterion>, 3> criterionNames{
    {{Criterion::TwoStage, "two-stage"},
     {Criterion::ExpectedWidth, "expected width"},
     {Criterion::Assurance, "assurance"}}};
// A link says "two" or "one"; plan files and windows write tailsText().
inline constexpr std::array<Named<Tails>, 2> tailsNames{{{Tails::Two, "two"}, {Tails::One, "one"}}};
// The choice of that name, or none.
template<typename Choice, std::size_t count>
constexpr std::optional<Choice> choiceNamed(const std::array<Named<Choice>, count> &names,
                                            std::string_view name)
{
    for (const Named<Choice> &named : names) {
        if (named.name == name)
            return named.choice;
    }
    return std::nullopt;
}
// The choice's name, or the empty text for a value that is none of them.
template<typename Choice, std::size_t count>
constexpr std::string_view nameOf(const std::array<Named<Choice>, count> &names, Choice choice)
{
    for (const Named<Choice> &named : names) {
        if (named.choice == choice)
            return named.name;
    }
    return {};
}
// What an answer, a chart or a table shows while a box holds a text that is no value.
inline constexpr std::string_view waitingText = "Waiting for a valid value";
// The other method's answer under a Test or Power answer: "Normal approximation: 139 subjects
// (exact power .8599)" with the exact method chosen, "Exact (Feldt's F distribution): 135
// subjects" with the approximation; "Normal approximation: .8511" on Power. Empty for the other
// questions, inputs outside their limits and equal alphas on Test.
std::string otherMethodText(Question question, const Inputs &inputs);
// Beside the Precision answer, Feldt's interval at its number of subjects whatever the
// criterion: "Expected width at 109: .153" and "Chance of a width of at most .15: .48", the
// chance rounded down. Both empty where the answer is not a finite number.
std::array<std::string, 2> widthTexts(const Inputs &inputs);
// The choices of design as a window offers them: "Independent groups", "Same subjects, two
// scales". Empty for a value that is none of them.
std::string_view designText(Design design);
inline constexpr std::array allDesigns{Design::Independent, Design::SameSubjects};
inline constexpr std::array<Named<Design>, 2> designNames{
    {{Design::Independent, "independent"}, {Design::SameSubjects, "same subjects"}}};
// Why the same subjects' question offers no choice of method.
inline constexpr std::string_view sameSubjectsMethodText
    = "Same subjects: the delta method's normal approximation; no exact sample size is given here.";
// Why the inputs have no answer although each is within its limits, in a sentence naming the
// box: a correlation of the scale totals above √(ρ₁ρ₂). Empty otherwise.
std::string inputsProblem(Question question, const Inputs &inputs);
// The answer as a number to plot, or nothing where there is none or it is invalid.
std::optional<double> plotted(const Answer &answer);
// "ρ₁ = .82: 95 subjects": the answer with the chart's input at x, rounded to the input's
// decimals and kept within its limits. invalidText for an x that is not finite or inputs
// outside their limits.
std::string pointText(const QuestionSpec &question, const Inputs &inputs, double x);
// The top of the chart's y axis for the curve's heights and the current answer; heights and
// a current answer that are not finite are passed over.
double chartTop(const QuestionSpec &question, std::span<const double> heights,
                std::optional<double> current);
// About five ticks over a span, at 1, 2 or 5 times a power of ten; and the next step of that
// series, for labels that would crowd. Take a positive finite span or step.
double tickStep(double span);
double coarserStep(double step);
// The step of the answer's axis up to top: whole subjects have no tick between two of them.
double answerTickStep(const QuestionSpec &question, double top);

// Said once on a question's page, beside the first power or chance it shows.
inline constexpr std::string_view roundingNote
    = "Powers and chances are rounded down, so that they never overstate.";
// roundingNote where the question's answer or the lines under it give a power, a chance or a
// coverage; the empty text otherwise and for inputs outside their limits.
std::string_view roundingNoteOf(Question question, const Inputs &inputs);
// A warning beside the answer where it answers less than was asked: on Precision, a width the
// planning value leaves no room for between 0 and 1, "An interval must fit between 0 and 1: a
// width of .90 around .80 cannot; at most .40 can.". Empty otherwise.
std::string warningOf(Question question, const Inputs &inputs);
// What the method the question's report names assumes, in a sentence that ends the report:
// "The exact test assumes normally distributed items with equal variances and equal
// covariances."
std::string assumptionsText(Question question, const Inputs &inputs);
// What every method here assumes of the items.
inline constexpr std::string_view itemsAssumed
    = "normally distributed items with equal variances and equal covariances";

// The method a question answers by whatever the choice, where it offers none: the same
// subjects' design has the delta method's approximation alone.
std::optional<Method> fixedMethod(Question question, const Inputs &inputs);
// Whether the choice of method changes what the question shows: not for an interval's width,
// which is Feldt's, nor after the study, where every method's interval is shown.
bool readsMethod(Question question);
// Whether the question's table can show the subjects to recruit: a power is no number of them.
bool recruits(const QuestionSpec &question);
// Why a table cannot be made, in a sentence; empty when it can.
std::string tableProblemText(RangeProblem problem, Input rows, Input columns);

// The question, its method and every input it reads but those varied, in words on one line,
// so that an exported table or chart says what it answers: "Subjects needed (Bonett, 2002,
// eq. 5); Type I error rate .05, two-tailed; Alpha under the null hypothesis .70; Power .85".
// The tails stay named where the error rate is varied. Takes any question and inputs.
std::string contextLine(const QuestionSpec &question, const Inputs &inputs,
                        std::span<const Input> varied);

// What a table over the rows' and the columns' inputs answers, as its first line says it: the
// context line, with the dropout allowed for where toRecruit.
std::string tableTitle(const QuestionSpec &question, const Inputs &inputs, Input rows,
                       Input columns, bool toRecruit);
// The corner of a table, naming both inputs as "rows \ columns": "Alpha under the alternative
// hypothesis \ Number of items".
std::string tableCorner(Input rows, Input columns);

// One cell of a table: the question's answer with the rows' input at rowValue and the
// columns' at columnValue, or where toRecruit the subjects to recruit for the inputs' dropout.
// Takes any values; those outside their limits give an invalid answer.
Answer tableCell(const QuestionSpec &question, Inputs inputs, Input rows, double rowValue,
                 Input columns, double columnValue, bool toRecruit);

enum class TableFormat { TabSeparated, Csv };
// A table as text: a first line of one field, the context line (with the dropout allowed for
// where toRecruit), then a header row of the columns' values and a header column of the rows'
// values, the corner naming both inputs as "rows \ columns", then the cells' texts, a number of
// subjects in plain digits ("19491") for spreadsheets to read. Takes the cells row after row, one
// for each pair of values; a missing one is written as an empty field. Tab-separated lines end in
// LF. CSV follows RFC 4180: a field with a comma or a quote is quoted, lines end in CR LF.
std::string tableText(const QuestionSpec &question, const Inputs &inputs, Input rows,
                      std::span<const double> rowValues, Input columns,
                      std::span<const double> columnValues, std::span<const Answer> cells,
                      bool toRecruit, TableFormat format);

// What the answer rests on, a line each, shown under it: the other method's answer on Test,
// Power and Two alphas, Feldt's interval at the answer on Precision (widthTexts), and for the
// same subjects the one method there is, the exact power with the correlation known and the
// test to run. None where there is nothing to say, as for inputs outside their limits.
std::vector<std::string> detailsOf(Question question, const Inputs &inputs);

// After the study: the Obtained alpha question.

// Its inputs, the shared ones first, as its page shows them; those of a comparison only with it.
std::span<const Input> obtainedInputs();
// The choices of comparison as a window offers them: "None", "Independent group", "Same
// subjects". Empty for a value that is none of them.
std::string_view comparisonText(Comparison comparison);
inline constexpr std::array<Named<Comparison>, 3> comparisonNames{
    {{Comparison::None, "none"},
     {Comparison::Independent, "independent"},
     {Comparison::SameSubjects, "same subjects"}}};
// The comparison an input belongs to; none for the inputs every comparison shows or none does.
std::optional<Comparison> comparisonOf(Input input);

// The alpha obtained, and the second one, with the inputs' counts rounded to whole numbers.
// Takes any inputs, as testQuestion() does.
ObtainedAlpha obtainedAlpha(const Inputs &inputs);
ObtainedAlpha secondObtainedAlpha(const Inputs &inputs);

// "Feldt's interval", "Bonett's interval", "Normal-theory interval". Empty for a value that is
// none of them.
std::string_view intervalCaption(IntervalMethod method);
inline constexpr std::string_view nullTestCaption = "Test of H0";
inline constexpr std::string_view differenceCaption = "Test of the difference";

// ".242 to .881", ".290 to 1" for a lower limit alone (one-tailed); an approximate interval with
// its exact coverage, rounded down as a chance is: ".282 to .887; covers 94.8 %". invalidText
// for inputs outside their limits.
std::string intervalText(const Inputs &inputs, IntervalMethod method);
// Feldt's F test of the alpha under the null hypothesis: "F(19, 19) = 1.67, p = .139".
// invalidText for inputs outside their limits.
std::string nullTestText(const Inputs &inputs);
// The second alpha's test, exact p first: "Exact p = .013 (W = 1.58); Bonett's z = 2.41,
// p = .016" for an independent group, "Log-ratio z = 2.41, p = .016" for the same subjects.
// Empty with no comparison; invalidText for inputs outside their limits.
std::string differenceText(const Inputs &inputs);
// "95 % interval", the confidence 1 − the Type I error rate, where a question gives an
// interval (Precision and Obtained alpha); empty elsewhere and for a rate outside its limits.
std::string confidenceText(Question question, const Inputs &inputs);
// One paragraph in APA style: "Coefficient alpha was .70, 95 % CI [.24, .88] (Feldt, 1965),
// n = 20, k = 2; H0: α = .50, F(19, 19) = 1.67, p = .139.", then the comparison's test. The
// sentence of invalidText for inputs outside their limits.
std::string obtainedReport(const Inputs &inputs);

// The inputs with the alpha, the number of items and the subjects that item scores gave, the
// alpha held to its box's decimals; or why they cannot take them, in a sentence.
struct ScoresTaken
{
    std::optional<Inputs> inputs;
    std::string problem;
};
ScoresTaken withScores(Inputs inputs, const scores::ScoresAnalysis &analysis);
// The obtained alpha as the next study's planning value on Precision and its alternative on
// Test.
Inputs usedForPlanning(Inputs inputs);

// The works the methods come from, as HTML paragraphs in UTF-8.
std::string_view referencesHtml();

// The question the planning starts from where the calculator has not been touched: k 5, .70
// against .80, a two-tailed .05 and power .85.
constexpr TestQuestion exampleQuestion()
{
    return {.k = 5,
            .nullAlpha = 0.7,
            .alternativeAlpha = 0.8,
            .typeOneRate = 0.05,
            .tails = Tails::Two,
            .power = 0.85};
}

} // namespace model::planning
