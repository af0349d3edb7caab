// Arbitrary numbers, NaN, infinities, huge and negative values among them, through every
// public function of the model. A crash, a sanitizer's report, an exception, a text that reads
// "nan" or "inf", or an answer unlike its header's promise stops the run.
//
// The enumerations take only their named values, as their type promises a caller.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/itemscores.h"
#include "model/numbertext.h"
#include "model/plan.h"
#include "model/planning.h"
#include "model/questions.h"
#include "model/samplesize.h"
#include "model/simulation.h"
#include "model/sliderpositions.h"
#include "model/twoalphas.h"

namespace mp = model::planning;

namespace {

// Goes to stderr, then aborts, so the fuzzing engine sees a crash and can keep the input that
// caused it. Both texts are printed with an explicit length because a string_view need not end in
// a zero byte.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {})
{
    std::fprintf(stderr, "tarnik_fuzz: %.*s: %.*s\n", int(what.size()), what.data(),
                 int(detail.size()), detail.data());
    std::abort();
}

// Used in place of assert, which vanishes when NDEBUG is defined. The detail is evaluated before
// the call even when the condition holds, so it should stay cheap and valid in both cases.
void expect(bool holds, std::string_view what, std::string_view detail = {})
{
    if (!holds)
        fail(what, detail);
}

// Any text the model makes.
const std::string &checked(const std::string &text, std::string_view what)
{
    // Works on a lower case copy, so "NaN", "INF" and "nan" are caught alike while the failure
    // message shows the text as the model wrote it. The search is for a substring: a model text
    // with "information" or "infinite" in it would fail too, so wording passed through here has to
    // avoid those letters.
    std::string lower = text;
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
    expect(lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos, what,
           text);
    // Hands back the reference it was given, not a copy. When the argument is a temporary, the
    // caller must copy the result within the same statement, as numberTexts does with its const
    // std::string locals.
    return text;
}

// For texts that must say something whatever the input. Where an empty text is a legitimate
// answer, such as the power text of an invalid question, callers use checked instead.
const std::string &checkedWords(const std::string &text, std::string_view what)
{
    expect(!text.empty(), what, "empty");
    return checked(text, what);
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Values at and around every limit, and those no input should take.
const std::vector<double> &edgeNumbers()
{
    // Built once, on the first call, and shared by later ones. It holds 25 listed values and 6 for
    // each of 7 limits, 67 in all, so the single byte that number() spends on an index can reach
    // each of them. A list longer than 256 would leave its tail unreachable.
    static const std::vector<double> numbers = [] {
        std::vector<double> all{notANumber,
                                -notANumber,
                                infinity,
                                -infinity,
                                0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.5,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                1e14,
                                -1e14,
                                9.3e18,
                                -9.3e18,
                                1e300,
                                0.05,
                                0.7,
                                0.8,
                                0.85,
                                139,
                                0.00005,
                                mp::largestTableValue};
        for (const mp::Limits limits :
             {mp::itemLimits, mp::alphaLimits, mp::typeOneRateLimits, mp::powerLimits,
              mp::subjectLimits, mp::widthLimits, mp::dropoutLimits}) {
            for (const double end : {limits.minimum, limits.maximum}) {
                all.push_back(end);
                // The neighbouring doubles on both sides of a limit catch a comparison that is
                // strict where it should include the end, or the reverse. One neighbour of each
                // end lies just inside the limits and the other just outside.
                all.push_back(std::nextafter(end, -infinity));
                all.push_back(std::nextafter(end, infinity));
            }
        }
        return all;
    }();
    return numbers;
}

// The two int64 extremes provoke overflow in sums and products, and the pair around
// largestSampleSize tests that the cap itself is accepted or refused consistently with its
// neighbour.
constexpr std::array<std::int64_t, 14> edgeCounts{
    std::numeric_limits<std::int64_t>::min(),
    std::numeric_limits<std::int64_t>::max(),
    -1,
    0,
    1,
    2,
    3,
    5,
    100,
    1000,
    1001,
    mp::largestSampleSize,
    mp::largestSampleSize + 1,
    100'000'000'000'000,
};

// Turns the raw bytes into typed values, front to back through one cursor, with no other source of
// randomness, so the same input replays the same calls. It does not own the bytes, which must
// outlive it and the views that rest() returns. Adding, removing or reordering a read changes what
// the later bytes of a stored input mean.
class Reader
{
public:
    Reader(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    { }

    std::uint8_t byte()
    {
        // Running out of input is not an error: later reads give zero. A short input therefore
        // still completes its whole case, with 0.0 from number() and 0 from count() once the bytes
        // are spent.
        if (m_at >= m_size)
            return 0;
        return m_data[m_at++];
    }

    std::uint64_t bits()
    {
        std::uint64_t value = 0;
        // The first byte read ends up most significant, whatever the machine's own byte order, so
        // a stored input gives the same value everywhere.
        for (int i = 0; i < 8; ++i)
            value = value << 8 | byte();
        return value;
    }

    // One byte picks among four sources. Raw bit patterns alone would rarely fall within a
    // probability's narrow limits, so the others supply limits, plausible decimals and ordinary
    // fractions.
    double number()
    {
        const std::uint8_t kind = byte();
        switch (kind % 4) {
        case 0: {
            const std::uint64_t raw = bits();
            double value;
            // Copies the bit pattern rather than casting a pointer, which would break the aliasing
            // rules. Any pattern may come out, among them NaN, infinities and subnormal numbers.
            std::memcpy(&value, &raw, sizeof value);
            return value;
        }
        case 1:
            // The index byte is taken modulo the list's size, so it is in range for any byte.
            return edgeNumbers()[byte() % edgeNumbers().size()];
        case 2:
            // Four decimals, as the boxes take them, within and around every input's limits.
            return double(std::int16_t(byte() << 8 | byte())) / 10'000.0;
        default:
            // Keeps the low 32 of the 64 bits as a signed number and divides by 1 to 256. The
            // added 1 rules out a division by zero.
            return double(std::int32_t(bits())) / double(1 + byte());
        }
    }

    // A third of the selector values give raw 64 bit numbers, a third the listed edges, and the
    // rest 2 to 65537, a span in which ordinary item and subject counts are common.
    std::int64_t count()
    {
        switch (byte() % 3) {
        case 0:
            return std::int64_t(bits());
        case 1:
            return edgeCounts[byte() % edgeCounts.size()];
        default:
            return 2 + (byte() << 8 | byte());
        }
    }

    // From -128 to 127, so counts of decimals come out negative and absurdly large as well as
    // sensible.
    int small() { return int(std::int8_t(byte())); }
    mp::Tails tails() { return byte() % 2 ? mp::Tails::One : mp::Tails::Two; }
    // Now and then a value no enumerator names.
    mp::Method method() { return mp::Method(byte() % 3); }
    // As with method(), the remainder may name no criterion. planningQuestions compares against
    // the three named ones, so a value outside them is expected to be answered as invalid.
    mp::Criterion criterion() { return mp::Criterion(byte() % 4); }
    mp::Input input() { return mp::Input(byte() % mp::inputCount); }
    const mp::QuestionSpec &question() { return mp::questions()[byte() % mp::questions().size()]; }
    // May also give a value other than Independent and SameSubjects, which designValid in
    // planningQuestions treats as invalid.
    mp::Design design() { return mp::Design(byte() % 3); }
    mp::RangeProblem problem()
    {
        constexpr std::array problems{
            mp::RangeProblem::None,         mp::RangeProblem::Empty,
            mp::RangeProblem::Backwards,    mp::RangeProblem::OutsideLimits,
            mp::RangeProblem::TooManyCells, mp::RangeProblem::TooManyDecimals};
        return problems[byte() % problems.size()];
    }
    // The outcome and the count are drawn independently, so a Finite size may carry a negative or
    // enormous n. Functions that accept a SampleSize have to cope with pairs that the model's own
    // calculations might not produce.
    mp::SampleSize sampleSize()
    {
        constexpr std::array outcomes{
            mp::SampleSize::Outcome::Finite, mp::SampleSize::Outcome::EqualAlphas,
            mp::SampleSize::Outcome::TooLarge, mp::SampleSize::Outcome::Invalid};
        return {.outcome = outcomes[byte() % outcomes.size()], .n = count()};
    }
    // Members in a braced list are initialised from left to right, so from, to and step take their
    // bytes in that order.
    mp::Range range() { return {.from = number(), .to = number(), .step = number()}; }
    // Returns a view into the input itself, with no copy and no terminating zero. The cursor moves
    // to the end, so reads after this one give zero.
    std::string_view rest()
    {
        const auto *text = reinterpret_cast<const char *>(m_data + m_at);
        const std::size_t left = m_size - m_at;
        m_at = m_size;
        return {text, left};
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Both ends belong to the range. NaN compares false with everything, so it is outside any limits
// without a test of its own.
bool within(mp::Limits limits, double value)
{
    return value >= limits.minimum && value <= limits.maximum;
}

// Compares as integers, because a large int64 loses its last digits when turned into a double:
// 9007199254740993 would become 9007199254740992. The limits are converted instead, so they must
// be whole numbers that fit in 64 bits.
bool withinCount(mp::Limits limits, std::int64_t value)
{
    return value >= std::int64_t(limits.minimum) && value <= std::int64_t(limits.maximum);
}

bool namedTails(mp::Tails tails)
{
    return tails == mp::Tails::One || tails == mp::Tails::Two;
}

// A valid question's answer is never Invalid and a finite one is within the subjects' limits;
// any other question's is Invalid.
void checkAnswer(mp::SampleSize size, bool valid, std::string_view what)
{
    // Checks both directions: a valid question answered Invalid fails, and so does an invalid one
    // that gets a number. EqualAlphas and TooLarge count as answers to a valid question.
    expect(valid == (size.outcome != mp::SampleSize::Outcome::Invalid), what, "validity");
    if (size.outcome == mp::SampleSize::Outcome::Finite)
        expect(withinCount(mp::subjectLimits, size.n), what, "finite size");
    checkedWords(mp::sampleSizeText(size), what);
}

// Works out each question's validity here from the published limits alone, then holds the model to
// it. One test question is drawn first and its members are reused for the power, precision and two
// alpha questions, so a single input puts the same numbers through all four. A new rule of
// validity in the model needs the matching condition here, or the run stops.
void planningQuestions(Reader &in)
{
    const mp::TestQuestion test{.k = in.count(),
                                .nullAlpha = in.number(),
                                .alternativeAlpha = in.number(),
                                .typeOneRate = in.number(),
                                .tails = in.tails(),
                                .power = in.number()};
    const bool testValid = withinCount(mp::itemLimits, test.k)
        && within(mp::alphaLimits, test.nullAlpha) && within(mp::alphaLimits, test.alternativeAlpha)
        && within(mp::typeOneRateLimits, test.typeOneRate) && namedTails(test.tails)
        && within(mp::powerLimits, test.power);
    const double dropout = in.number();
    const bool dropoutValid = within(mp::dropoutLimits, dropout);
    const mp::SampleSize needed = mp::sampleSize(test);
    checkAnswer(needed, testValid, "test");
    // The report must have words even for an invalid question or dropout, so no validity is asked
    // first.
    checkedWords(mp::report(test, dropout), "test report");
    // The calls above leave the method out and those from here on pass it. An unnamed method makes
    // the answer invalid even when the question itself is sound, hence methodValid as an extra
    // condition.
    const mp::Method method = in.method();
    const bool methodValid = method == mp::Method::Exact || method == mp::Method::Approximation;
    checkAnswer(mp::sampleSize(test, method), testValid && methodValid, "test by a method");
    checkedWords(mp::report(test, dropout, method), "test report by a method");
    const mp::SampleSize recruited = mp::toRecruit(needed, dropout);
    // A needed size that is TooLarge or EqualAlphas must stay something other than Invalid on its
    // way through toRecruit; only a bad question or a bad dropout may make it so.
    checkAnswer(recruited, testValid && dropoutValid, "recruited");
    // Allowing for dropout can only add subjects. A dropout of 0 may leave the number as it was,
    // so equality passes.
    if (recruited.outcome == mp::SampleSize::Outcome::Finite)
        expect(recruited.n >= needed.n, "recruited", "fewer than needed");
    // The calculator may give no size, which passes; when it does give one, it must be at least 3.
    if (const auto shown = mp::calculatorSampleSize(test))
        expect(*shown >= 3, "calculator's sample size");
    const bool rateValid
        = within(mp::typeOneRateLimits, test.typeOneRate) && namedTails(test.tails);
    // Equality of two booleans demands a finite deviate for each valid rate and a NaN or infinity
    // for each invalid one.
    expect(std::isfinite(mp::criticalDeviate(test.typeOneRate, test.tails)) == rateValid,
           "critical deviate");
    expect(std::isfinite(mp::powerDeviate(test.power)) == within(mp::powerLimits, test.power),
           "power deviate");

    const mp::PowerQuestion power{.k = test.k,
                                  .nullAlpha = test.nullAlpha,
                                  .alternativeAlpha = test.alternativeAlpha,
                                  .typeOneRate = test.typeOneRate,
                                  .tails = test.tails,
                                  .n = in.count()};
    const bool powerValid = withinCount(mp::itemLimits, power.k)
        && within(mp::alphaLimits, power.nullAlpha)
        && within(mp::alphaLimits, power.alternativeAlpha)
        && within(mp::typeOneRateLimits, power.typeOneRate) && namedTails(power.tails)
        && withinCount(mp::subjectLimits, power.n);
    const double reached = mp::power(power);
    // The conditional binds more loosely than the comparisons and &&, so this reads: a valid
    // question gives a probability from 0 to 1, an invalid one gives NaN and not 0 or some other
    // number.
    expect(powerValid ? reached >= 0 && reached <= 1 : std::isnan(reached), "power", "range");
    const double exact = mp::power(power, method);
    expect(powerValid && methodValid ? exact >= 0 && exact <= 1 : std::isnan(exact),
           "power by a method", "range");
    checkedWords(mp::report(power, dropout, method), "power report by a method");
    // The text must be empty exactly when the question is invalid. That is why the next line uses
    // checked, which lets an empty text pass.
    expect(mp::powerText(reached).empty() != powerValid, "power text");
    checked(mp::powerText(reached), "power text");
    checkedWords(mp::report(power, dropout), "power report");

    const mp::PrecisionQuestion precision{.k = test.k,
                                          .planningAlpha = test.nullAlpha,
                                          .typeOneRate = test.typeOneRate,
                                          .width = in.number(),
                                          .criterion = in.criterion(),
                                          .assurance = in.number()};
    // The assurance matters only under the Assurance criterion. Under the other two, even a NaN
    // assurance must leave the question valid.
    const bool criterionValid = precision.criterion == mp::Criterion::TwoStage
        || precision.criterion == mp::Criterion::ExpectedWidth
        || (precision.criterion == mp::Criterion::Assurance
            && within(mp::assuranceLimits, precision.assurance));
    const bool intervalValid = withinCount(mp::itemLimits, precision.k)
        && within(mp::alphaLimits, precision.planningAlpha)
        && within(mp::typeOneRateLimits, precision.typeOneRate)
        && within(mp::widthLimits, precision.width);
    checkAnswer(mp::sampleSize(precision), intervalValid && criterionValid, "precision");
    checkedWords(mp::report(precision, dropout), "precision report");
    const std::int64_t n = in.count();
    const double chance = mp::widthAssurance(precision, n);
    // Here n is drawn freely and validity is not predicted, so NaN is accepted as the answer to an
    // impossible question, but a number outside 0 to 1 is not.
    expect(std::isnan(chance) || (chance >= 0 && chance <= 1), "width assurance", "range");
    checked(mp::chanceText(chance), "chance text");
    // Written as a negation so that NaN passes: NaN < 0 is false. Writing it as >= 0 would reject
    // NaN.
    expect(!(mp::expectedWidth(precision, n) < 0), "expected width", "negative");

    const mp::TwoAlphaQuestion alphas{.design = in.design(),
                                      .k1 = test.k,
                                      .k2 = in.count(),
                                      .alpha1 = test.nullAlpha,
                                      .alpha2 = test.alternativeAlpha,
                                      .typeOneRate = test.typeOneRate,
                                      .tails = test.tails,
                                      .power = test.power,
                                      .sizeRatio = in.number(),
                                      .correlation = in.number()};
    // Each design has its own extra member: the size ratio counts for Independent, the correlation
    // for SameSubjects, and the other one may be nonsense. The correlation must also respect a
    // ceiling that depends on the two alphas, so a value within correlationLimits can still be
    // invalid.
    const bool designValid = alphas.design == mp::Design::Independent
        ? within(mp::sizeRatioLimits, alphas.sizeRatio)
        : alphas.design == mp::Design::SameSubjects
            && within(mp::correlationLimits, alphas.correlation)
            && alphas.correlation <= mp::largestCorrelation(alphas.alpha1, alphas.alpha2);
    // Builds on testValid because k1, both alphas, the rate, the tails and the power are copied
    // from the test question. Only k2, the design's member and the method are new.
    const bool alphasValid
        = testValid && withinCount(mp::itemLimits, alphas.k2) && designValid && methodValid;
    const mp::SampleSize twoSizes = mp::sampleSize(alphas, method);
    checkAnswer(twoSizes, alphasValid, "two alphas");
    // The size n2 is examined only for independent groups, and only when finite.
    if (twoSizes.outcome == mp::SampleSize::Outcome::Finite
        && alphas.design == mp::Design::Independent)
        expect(twoSizes.n2 >= mp::smallestGroup, "two alphas", "group 2 too small");
    const double twoPower = mp::power(alphas, n, method);
    expect(std::isnan(twoPower) || (twoPower >= 0 && twoPower <= 1), "two alphas' power", "range");
    checkedWords(mp::report(alphas, dropout, method), "two alphas report");

    // Unlike needed above, this size comes from no calculation, so toRecruit is tried with counts
    // outside the subjects' limits. If it still answers Finite, the number must have come out
    // within them.
    const mp::SampleSize any = in.sampleSize();
    checkedWords(mp::sampleSizeText(any), "any sample size");
    const mp::SampleSize anyRecruited = mp::toRecruit(any, in.number());
    if (anyRecruited.outcome == mp::SampleSize::Outcome::Finite)
        expect(withinCount(mp::subjectLimits, anyRecruited.n), "any recruited");
}

// Called for ranges that checkTable may have refused, so values() has to hold its promises alone.
// An end that is NaN makes the comparisons below false, so such a range must give an empty list to
// pass.
void checkValues(const mp::Range &range)
{
    const std::vector<double> values = mp::values(range);
    expect(values.size() <= std::size_t(mp::largestTable), "values", "too many");
    for (std::size_t i = 0; i < values.size(); ++i) {
        expect(std::isfinite(values[i]), "values", "not finite");
        // Within the range as taken to four decimals, each after the one before.
        expect(values[i] <= range.to + 0.00005 && values[i] >= range.from - 0.00005, "values",
               "outside the range");
        // Strictly greater, so a step too small to change a value at four decimals must not yield
        // the same number twice.
        if (i > 0)
            expect(values[i] > values[i - 1], "values", "repeated or backwards");
    }
}

void tables(Reader &in)
{
    const mp::Range rows = in.range();
    const mp::Range columns = in.range();
    // The limits are arbitrary too: they may be reversed or NaN, and checkTable must still return
    // one of its problems or None.
    const double limits[] = {in.number(), in.number(), in.number(), in.number()};
    const mp::RangeProblem problem
        = mp::checkTable(rows, limits[0], limits[1], columns, limits[2], limits[3]);
    checkValues(rows);
    checkValues(columns);
    if (problem == mp::RangeProblem::None) {
        // checkValues has bounded each list on its own; an accepted table must also keep their
        // product within the same bound. For example, with 20 rows and 30 columns the 600 cells
        // are what counts, not the 50 values. Neither list may be empty.
        const std::size_t cells = mp::values(rows).size() * mp::values(columns).size();
        expect(cells >= 1 && cells <= std::size_t(mp::largestTable), "table", "cells");
    }
    checked(mp::tableProblemText(in.problem(), in.input(), in.input()), "table problem");
}

// Starts from a full set of inputs and then overwrites up to three at random, so combinations
// arise that startingInputs alone might not give. The choices below are set last and replace the
// tails given to startingInputs.
mp::Inputs anyInputs(Reader &in)
{
    mp::Inputs inputs = mp::startingInputs({.k = in.count(),
                                            .nullAlpha = in.number(),
                                            .alternativeAlpha = in.number(),
                                            .typeOneRate = in.number(),
                                            .tails = in.tails(),
                                            .power = in.number()});
    for (int changes = in.byte() % 4; changes > 0; --changes)
        inputs[in.input()] = in.number();
    inputs.tails = in.tails();
    inputs.method = in.method();
    inputs.criterion = in.criterion();
    inputs.design = in.design();
    inputs.comparison = mp::allComparisons[in.byte() % mp::allComparisons.size()];
    return inputs;
}

void describedQuestions(Reader &in)
{
    const mp::Inputs inputs = anyInputs(in);
    // Each question is asked of the same inputs, including those that its own page might not show,
    // so an answer must not depend on unrelated inputs being sensible.
    for (const mp::QuestionSpec &question : mp::questions()) {
        const mp::Answer answer = question.answer(inputs);
        checkedWords(mp::answerText(answer), "answer");
        checkedWords(mp::cellText(answer), "cell");
        const mp::SampleSize recruit = mp::recruitOf(answer, inputs);
        checkedWords(mp::recruitText(recruit), "recruit");
        checkedWords(question.report(inputs), "report");
        checked(question.note(inputs), "note");
        checked(mp::otherMethodText(question.question, inputs), "other method");
        for (const std::string &text : mp::widthTexts(inputs))
            checked(text, "width texts");
        // An answer that cannot be drawn gives no value at all; a NaN or infinite height would be
        // a failure.
        if (const std::optional<double> y = mp::plotted(answer))
            expect(std::isfinite(*y), "plotted");
        const mp::ChartSpec &chart = mp::chartOf(question, inputs);
        const mp::Sweep sweep = chart.sweep(inputs);
        std::vector<double> heights;
        // The first and the middle point stand for the whole sweep, which keeps one run short. An
        // empty sweep gives index 0 twice and both are skipped; a single value is simply tried
        // twice.
        for (const std::size_t at : {std::size_t(0), sweep.values.size() / 2}) {
            if (at >= sweep.values.size())
                continue;
            checkedWords(mp::pointText(question, inputs, sweep.values[at]), "point");
            mp::Inputs there = inputs;
            there[chart.along] = sweep.values[at];
            // The argument of value_or is evaluated even when there is a height, so each point
            // consumes a number from the input. The substitute may be NaN or infinite, which is
            // how chartTop gets to see such heights.
            heights.push_back(mp::plotted(question.answer(there)).value_or(in.number()));
        }
        // The place need not be one of the sweep's values, nor within the input's limits, and the
        // text must still say something.
        checkedWords(mp::pointText(question, inputs, in.number()), "point anywhere");
        const std::optional<double> current
            = in.byte() % 2 ? std::optional(in.number()) : mp::plotted(answer);
        const double top = mp::chartTop(question, heights, current);
        // Only NaN is refused. The heights and the current value may themselves be infinite, so no
        // finite top is demanded.
        expect(!std::isnan(top), "chart top");
    }

    const mp::Input input = in.input();
    const double value = in.number();
    checked(mp::valueText(input, value), "value");
    checkedWords(mp::limitsText(input), "limits");
    expect(std::isfinite(mp::tableLimit(input)), "table limit");
    checkedWords(mp::cellText(in.number()), "any power cell");
    checkedWords(mp::answerText(in.sampleSize()), "any answer");
    checkedWords(mp::recruitText(in.sampleSize()), "any recruit");
    // The results are dropped: these calls are run only for a crash, an exception or a sanitizer's
    // report.
    mp::pageInputs(in.question());
    mp::sharedInputs();
    mp::testQuestion(inputs);
    mp::powerQuestion(inputs);
    mp::precisionQuestion(inputs);
    mp::twoAlphaQuestion(inputs);
    mp::isShown(input, inputs);
    checked(mp::inputsProblem(in.question().question, inputs), "inputs' problem");
    // The method and the criterion may be unnamed values, for which an empty text is accepted, so
    // checked is used and not checkedWords.
    checked(std::string(mp::methodText(inputs.method)), "method text");
    checked(std::string(mp::criterionText(inputs.criterion)), "criterion text");

    // After the study: any inputs give limits, coverages and p values in words or numbers.
    for (const mp::IntervalMethod method : mp::allIntervalMethods) {
        checkedWords(mp::intervalText(inputs, method), "interval");
        const mp::Interval limits
            = mp::interval(mp::obtainedAlpha(inputs), in.number(), in.tails(), method);
        // NaN stands for a coverage that cannot be given; the limits themselves are only exercised
        // here, not judged.
        expect(std::isnan(limits.coverage) || (limits.coverage >= 0 && limits.coverage <= 1),
               "coverage");
    }
    checkedWords(mp::nullTestText(inputs), "test of one alpha");
    const std::string difference = mp::differenceText(inputs);
    // The text is empty exactly when no comparison was chosen. With one chosen, even impossible
    // inputs must yield words.
    expect(difference.empty() == (inputs.comparison == mp::Comparison::None), "test of two alphas",
           difference);
    checked(difference, "test of two alphas");
    checkedWords(mp::obtainedReport(inputs), "obtained report");
    for (const mp::Question question : mp::allQuestions) {
        checked(mp::confidenceText(question, inputs), "confidence");
        mp::isEnabled(question, input, inputs);
    }
    const double p = mp::oneAlphaTest(mp::obtainedAlpha(inputs), in.number(), in.tails()).p;
    expect(std::isnan(p) || (p >= 0 && p <= 1), "p of one alpha");
    checked(mp::pText(in.number()), "any p");

    // The simulation check takes any question; a replication runs where it is small.
    namespace ms = model::simulation;
    std::optional<ms::SimulationQuestion> check = ms::checkOf(in.question().question, inputs);
    // Where checkOf has no simulation to offer, a question is made from free numbers, so prepare
    // is also met with counts and alphas that it must refuse.
    if (!check)
        check = ms::SimulationQuestion{.k = in.count(),
                                       .n = in.count(),
                                       .nullAlpha = in.number(),
                                       .alternativeAlpha = in.number(),
                                       .typeOneRate = in.number(),
                                       .tails = in.tails()};
    check->items = ms::Items(in.byte() % 4);
    check->replications = in.count();
    check->seed = in.bits();
    const ms::Preparation prepared = ms::prepare(*check);
    // Exactly one of the two is given: a simulation ready to run, or the reason why there is none.
    expect(prepared.simulation.has_value() == prepared.reason.empty(), "simulation", "reason");
    checked(prepared.reason, "simulation reason");
    // A run draws about n times k scores per replication, so large questions are only prepared.
    // With 100 items, 200 subjects make 20,000 and run, while 201 do not. The simulation is tested
    // first, so the product is formed only for a question that prepare accepted.
    if (prepared.simulation && check->n * check->k <= 20'000) {
        // The last argument caps the replications at 2, as the next check confirms, however many
        // the question asked for.
        const ms::SimulationCounts counts = ms::simulate(*prepared.simulation, in.count(), 2);
        expect(counts.replications <= 2, "simulation", "replications");
        checked(ms::resultText(*prepared.simulation, counts), "simulation result");
    }
}

void numberTexts(Reader &in)
{
    const double value = in.number();
    const int most = in.small();
    const int least = in.small();
    // The two counts of decimals are unrelated, so least may exceed most and either may be
    // negative. An empty text is allowed, but a text that is given must be one that readNumber
    // accepts.
    const std::string decimal = checked(model::decimalText(value, most, least), "decimal");
    expect(decimal.empty() || model::readNumber(decimal).has_value(), "decimal reads back",
           decimal);
    const std::string proportion = checked(model::proportionText(value, most), "proportion");
    expect(proportion.empty() || model::readNumber(proportion).has_value(), "proportion reads back",
           proportion);
    checked(model::proportionText(value), "proportion");
    checked(model::resultText(value), "result");
    const std::string grouped = model::groupedText(in.count());
    // A minus may stand only at the front, and a comma neither at the front nor right after the
    // minus. So "-1,000" passes, while "1-000", ",100" and "-,100" fail. The smallest int64, whose
    // positive counterpart does not exist, reaches this through count().
    expect(!grouped.empty() && grouped.find_first_not_of("-0123456789,") == std::string::npos
               && grouped.find('-', 1) == std::string::npos && !grouped.starts_with(',')
               && !grouped.starts_with("-,"),
           "grouped", grouped);

    const model::SliderInputs slider{.r = in.number(),
                                     .k = in.count(),
                                     .o = in.number(),
                                     .Type1 = in.number(),
                                     .Type2 = in.number()};
    checked(model::resultText(model::sampleSize(slider)), "calculator result");
    const mp::TestQuestion fromSlider = mp::calculatorQuestion(slider);
    checkedWords(mp::report(fromSlider, 0), "calculator's question report");
    // Rows are numbered from 1: the remainder 0 to 5 plus 1 gives rows 1 to 6, and likewise 1 to 8
    // for the power.
    const model::Deviate &type1 = model::type1ErrorRow(1 + in.byte() % 6);
    const model::Deviate &power = model::powerRow(1 + in.byte() % 8);
    // Positions stay in whole steps that a slider could take: k from 2 to 100, r and o from 1 to
    // 99. The free numbers above cover the values in between and beyond.
    model::SliderPosition position{.k = 2 + in.byte() % 99,
                                   .r = 1 + in.byte() % 99,
                                   .o = 1 + in.byte() % 99,
                                   .type1 = 1 + in.byte() % 6,
                                   .power = 1 + in.byte() % 8};
    checked(model::resultText(model::sampleSize(position.inputs())), "slider result");
    expect(std::isfinite(type1.value) && std::isfinite(power.value), "slider tables");

    const mp::Input input = in.input();
    // A table's range box and a page's own box may have different limits, so the readings below
    // are judged against the spec chosen here and not against fixed limits.
    const mp::InputSpec spec = in.byte() % 2 ? mp::tableRangeSpec(input) : mp::specOf(input);
    const std::string_view typed = in.rest();
    // Text such as "inf" or digits too many for a double must be refused, not returned as an
    // infinite number.
    if (const std::optional<double> read = model::readNumber(typed))
        expect(std::isfinite(*read), "read number");
    const mp::InputReading reading = mp::readInput(spec, typed);
    switch (reading.state) {
    case mp::ReadState::Valid:
        // The comparisons also exclude NaN, and a valid reading must carry no problem.
        expect(reading.value >= spec.minimum && reading.value <= spec.maximum
                   && reading.problem.empty(),
               "valid input");
        break;
    case mp::ReadState::Incomplete:
    case mp::ReadState::Refused:
        // A reading that is no value must hold NaN, so that it cannot be mistaken for a number,
        // and must explain itself.
        expect(std::isnan(reading.value), "input that is no value");
        checkedWords(reading.problem, "problem of input that is no value");
        // Quotes what was typed, which may hold any word.
        expect(!mp::keptText(spec, typed, spec.minimum).empty(), "what leaving a box kept");
        break;
    }
    if (reading.state == mp::ReadState::Valid) {
        const double stepped = mp::steppedValue(spec, reading.value, int(in.byte()) - 128);
        // A step must stop at the limits, and its result must be one that the input's own rounding
        // leaves unchanged; otherwise the number shown and the number held could drift apart.
        expect(stepped >= spec.minimum && stepped <= spec.maximum
                   && mp::heldValue(spec, stepped) == stepped,
               "a step within the limits, in the input's decimals");
    }

    // The same text as a plan file: read, it writes a file that reads back as the same plan.
    const mp::PlanReading plan = mp::readPlan(typed);
    if (plan.plan) {
        const mp::PlanReading again = mp::readPlan(mp::planFile(*plan.plan, "0.0"));
        // Compares the optional plans, so a written file that cannot be read back fails as surely
        // as one that reads back differently.
        expect(again.plan == plan.plan, "a plan written and read back");
    } else {
        expect(!plan.problem.empty(), "why a file is no plan");
    }
}

// The rest of the input as item scores: when it gives some, they are analysed and written out.
void itemScores(Reader &in)
{
    namespace sc = model::scores;
    const sc::ScoresReading reading = sc::readScores(in.rest());
    // Either scores or a problem, never both and never neither.
    expect(reading.scores.has_value() == reading.problem.empty(), "item scores", "problem");
    // A problem quotes a cell, which may read "nan".
    if (!reading.scores) {
        // The wording cannot be searched for "nan", since it may quote the input, so only its
        // ending is tested: a whole sentence or a question.
        expect(reading.problem.ends_with('.') || reading.problem.ends_with('?'),
               "why there are no scores", reading.problem);
        return;
    }
    const sc::ItemScores &scores = *reading.scores;
    const auto k = std::int64_t(scores.names.size());
    expect(k >= sc::fewestItems && scores.rows >= sc::fewestRows && scores.leftOut >= 0,
           "item scores", "too few");
    // The scores lie in one flat list with a cell for each item in each kept row: 10 rows of 4
    // items need exactly 40.
    expect(scores.scores.size() == std::size_t(scores.rows * k), "item scores", "count");
    expect(std::ranges::all_of(scores.scores, [](double x) { return std::isfinite(x); }),
           "item scores", "not finite");

    const sc::ScoresAnalysis analysis = sc::analyse(scores);
    expect(analysis.k == k && analysis.n == scores.rows && analysis.leftOut == scores.leftOut
               && analysis.items.size() == scores.names.size(),
           "scores analysed", "counts");
    // There is no lower bound, since items that correlate negatively can push alpha below zero,
    // even below -1.
    expect(std::isfinite(analysis.alpha) && analysis.alpha <= 1, "alpha");
    checkedWords(sc::readingText(analysis), "scores read");
    sc::ScoresAnalysis named = analysis;
    for (std::size_t j = 0; j < analysis.items.size(); ++j) {
        const sc::ItemStatistics &item = analysis.items[j];
        // The deviation must be above zero, so an item with the same score in each row must not
        // get this far. NaN needs its own test, because the negated comparison lets it through.
        expect(std::isfinite(item.mean) && !(item.standardDeviation <= 0)
                   && !std::isnan(item.standardDeviation),
               "item's mean and deviation");
        // NaN is allowed for a correlation that has no value, for instance when the sum of the
        // other items does not vary.
        expect(std::isnan(item.correctedCorrelation)
                   || (item.correctedCorrelation >= -1 && item.correctedCorrelation <= 1),
               "item's correlation");
        // With two items, deleting one leaves a single item, for which alpha is undefined, so NaN
        // is required. With three or more it must not exceed 1, and NaN passes the negated
        // comparison.
        expect(k == 2 ? std::isnan(item.alphaIfDeleted) : !(item.alphaIfDeleted > 1),
               "alpha if the item is deleted");
        // The name must come back unchanged. It is compared and not searched, as an item called
        // "Nancy" would trip the search for "nan".
        expect(sc::cellText(item, sc::Column::Item) == item.name, "item's name");
        for (const sc::Column column :
             {sc::Column::Mean, sc::Column::StandardDeviation, sc::Column::CorrectedCorrelation,
              sc::Column::AlphaIfDeleted})
            checked(sc::cellText(item, column), "item's cell");
        // The names are the input's own words.
        named.items[j].name = "Q" + std::to_string(j + 1);
    }
    for (const sc::Format format : {sc::Format::TabSeparated, sc::Format::Csv}) {
        const std::string table = checked(sc::itemTableText(named, format), "item table");
        // One heading line and one line per item, each ending in a line break: 4 items make 5.
        expect(std::ranges::count(table, '\n') == k + 1, "item table", "lines");
        // Writes the table once more with the input's own names, for crashes and sanitizer reports
        // only; its text may rightly contain "nan".
        sc::itemTableText(analysis, format);
    }
}

} // namespace

// The entry point that libFuzzer calls for each input, with C linkage so that it finds the name.
// The first byte picks one of five groups and the rest feeds it: a first byte of 7 leaves 2 and
// runs describedQuestions. An empty input reads as zero and runs planningQuestions on zeros.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        Reader in(data, size);
        switch (in.byte() % 5) {
        case 0:
            planningQuestions(in);
            break;
        case 1:
            tables(in);
            break;
        case 2:
            describedQuestions(in);
            break;
        case 3:
            numberTexts(in);
            break;
        default:
            itemScores(in);
            break;
        }
    } catch (const std::exception &error) {
        // The model is expected to answer bad numbers with a value or a text, so an exception that
        // reaches this point is a failure. Catching it here puts its message in the report before
        // the abort.
        fail("exception", error.what());
    } catch (...) {
        fail("exception", "not a std::exception");
    }
    return 0;
}
