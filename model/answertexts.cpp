/*
 * Turns the answer to a planning question, held as either a power or a sample size, into the words
 * shown in a cell, a sentence or a chart. Functions that take an Answer first put it through one
 * validity check, so a number out of range reads as invalid input and not as a figure. The lines
 * around the answer are worked out afresh from the inputs, with nothing kept between calls. An
 * empty string or list means there is nothing to say, and detailsOf drops such lines.
 */
#include "model/questions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "model/numbertext.h"
#include "model/planninginternal.h"
#include "model/questionsinternal.h"

namespace model::planning {

using detail::whole;

namespace {

// NaN fails both comparisons, so a power that could not be computed counts as no answer.
bool isPower(double power)
{
    return power >= 0.0 && power <= 1.0;
}

// Only a Finite size has its numbers checked against subjectLimits. EqualAlphas and TooLarge pass
// as answers because they have words of their own, and an n2 of 0 means there is no second size to
// check.
bool isAnswered(const Answer &answer)
{
    if (const double *power = std::get_if<double>(&answer))
        return isPower(*power);
    const auto size = std::get<SampleSize>(answer);
    return size.outcome != SampleSize::Outcome::Invalid
        && (size.outcome != SampleSize::Outcome::Finite
            || (subjectLimits.contains(double(size.n))
                && (size.n2 == 0 || subjectLimits.contains(double(size.n2)))));
}

// The one method there is, the exact power at its answer, and the test to run after the study.
std::vector<std::string> sameSubjectsTexts(const Inputs &inputs)
{
    const TwoAlphaQuestion question = twoAlphaQuestion(inputs);
    const SampleSize size = sampleSize(question, Method::Approximation);
    if (size.outcome == SampleSize::Outcome::Invalid)
        return {};
    std::vector<std::string> texts{std::string(sameSubjectsMethodText)};
    // Without a finite size there is no n to work out a power at, so only the method and the test
    // to run are listed.
    if (size.outcome == SampleSize::Outcome::Finite) {
        texts.push_back("Exact power with the correlation known: "
                        + powerText(power(question, size.n, Method::Exact)) + " at "
                        + groupedText(size.n));
    }
    texts.emplace_back("Test to run: the z test of ln((1 − α̂1)/(1 − α̂2)) with the sample "
                       "correlation r of the totals");
    return texts;
}

} // namespace

SampleSize recruitOf(const Answer &answer, const Inputs &inputs)
{
    if (!isAnswered(answer))
        return {.outcome = SampleSize::Outcome::Invalid};
    // When the answer is a power, the number of subjects was given, so that input is the size to
    // which dropout is applied.
    const SampleSize needed = std::holds_alternative<double>(answer)
        ? SampleSize{SampleSize::Outcome::Finite, whole(inputs[Input::Subjects])}
        : std::get<SampleSize>(answer);
    return toRecruit(needed, inputs[Input::Dropout]);
}

// Shorter than answerText so that it fits a table: no unit, and brief words for the cases without
// a number.
std::string cellText(const Answer &answer)
{
    if (!isAnswered(answer))
        return "invalid input";
    if (const double *power = std::get_if<double>(&answer))
        return powerText(*power);
    const auto size = std::get<SampleSize>(answer);
    // Settled before n2 is looked at, so that this outcome is never printed as a number.
    if (size.outcome == SampleSize::Outcome::EqualAlphas)
        return "equal alphas";
    // Group 1's, as the table's first line says, so that a cell stays one number.
    return size.n2 == 0 ? sampleSizeText(size) : groupedText(size.n);
}

// The unit is added only to a single size. TooLarge with an n2 of 0 gets it too, so the words
// sampleSizeText has for that outcome must read well before "subjects".
std::string answerText(const Answer &answer)
{
    if (!isAnswered(answer))
        return std::string(invalidText);
    if (const double *power = std::get_if<double>(&answer))
        return powerText(*power);
    const auto size = std::get<SampleSize>(answer);
    const std::string text = sampleSizeText(size);
    if (size.outcome == SampleSize::Outcome::EqualAlphas || size.n2 != 0)
        return text;
    return text + " subjects";
}

// The size converts to an Answer for both calls, so the wording and the validity check are those
// of answerText. A size of 120 with no second group reads "120 subjects to recruit", while the
// phrases for equal alphas and invalid input stand alone.
std::string recruitText(SampleSize size)
{
    const std::string text = answerText(size);
    if (size.outcome == SampleSize::Outcome::EqualAlphas || !isAnswered(size))
        return text;
    return text + " to recruit";
}

std::string calculatorNote(const Inputs &inputs)
{
    const TestQuestion question = testQuestion(inputs);
    const std::optional<std::int64_t> shown = calculatorSampleSize(question);
    if (!shown)
        return {};
    const SampleSize approximation = sampleSize(question, Method::Approximation);
    // Compared with the approximation even when the exact method is chosen. An approximation that
    // is not finite never matches, so the note is still given then.
    if (approximation.outcome == SampleSize::Outcome::Finite && approximation.n == *shown)
        return {};
    std::string note = "The calculator shows " + std::to_string(*shown)
        + ": it rounds its normal deviates to three decimals";
    // Beside an exact answer the rounding explains only the gap from the approximation.
    if (inputs.method == Method::Exact)
        note += ", where the normal approximation gives " + sampleSizeText(approximation);
    return note + ".";
}

std::string_view methodText(Method method)
{
    // No default case here or in the switches below, so a compiler that warns of unhandled
    // enumerators can point out a new one. The return after the switch serves a value outside the
    // enumeration.
    switch (method) {
    case Method::Exact:
        return "Exact (Feldt's F distribution)";
    case Method::Approximation:
        return "Normal approximation (Bonett)";
    }
    return {};
}

std::string_view designText(Design design)
{
    switch (design) {
    case Design::Independent:
        return "Independent groups";
    case Design::SameSubjects:
        return "Same subjects, two scales";
    }
    return {};
}

std::string_view criterionText(Criterion criterion)
{
    switch (criterion) {
    case Criterion::TwoStage:
        return "Width at the planning value (two-stage)";
    case Criterion::ExpectedWidth:
        return "Expected width";
    case Criterion::Assurance:
        return "Assurance";
    }
    return {};
}

// Answers the same question by the method that was not chosen, for comparison. It is empty where
// there is no second method to compare with or where that method gives no size or power.
std::string otherMethodText(Question question, const Inputs &inputs)
{
    if (question == Question::Precision || fixedMethod(question, inputs))
        return {};
    const bool exactChosen = inputs.method == Method::Exact;
    const Method other = exactChosen ? Method::Approximation : Method::Exact;
    // Without the choice's own words in brackets: "Normal approximation", not "… (Bonett)".
    const std::string name = exactChosen ? "Normal approximation" : std::string(methodText(other));
    // The number of subjects is an input here, so only the power is worked out again. An empty
    // power drops the whole line, so that the method's name does not stand alone.
    if (question == Question::Power) {
        const std::string text = powerText(power(powerQuestion(inputs), other));
        return text.empty() ? text : name + ": " + text;
    }
    // Only the method differs in the copy, so both answers rest on the same inputs.
    Inputs asOther = inputs;
    asOther.method = other;
    const Answer answer = specOf(question).answer(asOther);
    // std::get throws if the variant holds a power, so a question that gets this far must answer
    // with a sample size.
    const SampleSize size = std::get<SampleSize>(answer);
    if (size.outcome != SampleSize::Outcome::Finite
        && size.outcome != SampleSize::Outcome::TooLarge)
        return {};
    // Without the total, which the exact power's brackets follow.
    std::string text
        = name + ": " + (size.n2 == 0 ? answerText(size) : groupsText(size.n, size.n2));
    // The approximation's size need not reach the power asked for, so the exact power at that size
    // is put beside it. A size that is TooLarge has no n to work this out at.
    if (exactChosen && size.outcome == SampleSize::Outcome::Finite) {
        double reached = 0;
        if (question == Question::Test) {
            PowerQuestion at = powerQuestion(inputs);
            // Replaces the number of subjects from the inputs, which plays no part in the question
            // of how many are needed.
            at.n = size.n;
            reached = power(at, Method::Exact);
        } else {
            reached = power(twoAlphaQuestion(inputs), size.n, Method::Exact);
        }
        text += " (exact power " + powerText(reached) + ")";
    }
    return text;
}

// Fills both texts or leaves both empty; detailsOf relies on this and tests only the first.
std::array<std::string, 2> widthTexts(const Inputs &inputs)
{
    const PrecisionQuestion question = precisionQuestion(inputs);
    const SampleSize size = sampleSize(question);
    if (size.outcome != SampleSize::Outcome::Finite)
        return {};
    const double expected = expectedWidth(question, size.n);
    return {"Expected width at " + groupedText(size.n) + ": "
                + (std::isfinite(expected) ? proportionText(expected, 3) : "unbounded"),
            "Chance of a width of at most " + valueText(Input::Width, question.width) + ": "
                + chanceText(widthAssurance(question, size.n))};
}

// The height of an answer on the chart: the power itself, or group 1's size. EqualAlphas and
// TooLarge are valid answers in words but have no height, so they give no value.
std::optional<double> plotted(const Answer &answer)
{
    if (!isAnswered(answer))
        return std::nullopt;
    if (const double *power = std::get_if<double>(&answer))
        return *power;
    const auto size = std::get<SampleSize>(answer);
    if (size.outcome != SampleSize::Outcome::Finite)
        return std::nullopt;
    return double(size.n);
}

std::string pointText(const QuestionSpec &question, const Inputs &inputs, double x)
{
    // NaN would pass through both std::round and std::clamp unchanged and end up as an input.
    if (!std::isfinite(x))
        return std::string(invalidText);
    const Input along = chartOf(question, inputs).along;
    const InputSpec &spec = specOf(along);
    const double scale = std::pow(10.0, spec.decimals);
    Inputs at = inputs;
    // Rounds to the decimals the input is shown with, then clamps, so that rounding cannot carry
    // the value past a limit. With two decimals, 0.8149 becomes 81.49, then 81, then 0.81. The
    // answer is worked out at this value, so it belongs to the number printed beside it.
    at[along] = std::clamp(std::round(x * scale) / scale, spec.minimum, spec.maximum);
    const Answer answer = question.answer(at);
    if (!isAnswered(answer))
        return std::string(invalidText);
    const std::string text = answerText(answer);
    return std::string(spec.symbol) + " = " + valueText(along, at[along]) + ": "
        + (question.kind == AnswerKind::Power ? "power " + text : text);
}

// Infinite and NaN heights are left out, since one of them would spoil the scale. Where the top is
// neither One nor Highest, it is three times the current answer and at least 10: a current answer
// of 40 gives 120.
double chartTop(const QuestionSpec &question, std::span<const double> heights,
                std::optional<double> current)
{
    if (question.chart.top == ChartTop::One)
        return 1;
    std::vector<double> finite;
    std::copy_if(heights.begin(), heights.end(), std::back_inserter(finite),
                 [](double height) { return std::isfinite(height); });
    // Both the highest and the middle height below need at least one element.
    if (finite.empty())
        return 10;
    if (question.chart.top == ChartTop::Highest)
        return *std::max_element(finite.begin(), finite.end());
    // value_or would hand on a NaN or an infinity, so such a value is treated as missing.
    if (current && !std::isfinite(*current))
        current.reset();
    return std::max(10.0, 3 * current.value_or(finite[finite.size() / 2]));
}

// Rounds a fifth of the span up to 1, 2, 5 or 10 times a power of ten, so that about five steps at
// most fit in. A span of 120 gives 24, which lies above 20 and so becomes 50. The span must be
// above 0 for its logarithm to be finite.
double tickStep(double span)
{
    const double rough = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

// Gives the next step up in the series 1, 2, 5, 10, so 20 becomes 50 and 50 becomes 100. It
// expects a step from that series.
double coarserStep(double step)
{
    // The small addition guards against a logarithm that lands just below a whole number. Without
    // it, 0.001 could be taken as 10 times 0.0001, and the result would be 0.001 again, no coarser
    // than before.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double factor = step / power;
    // The bounds lie between the factors 1, 2 and 5, so a small rounding error in the division
    // does not change the choice.
    return (factor < 1.5 ? 2 : factor < 3.5 ? 5 : 10) * power;
}

// Sample sizes are whole numbers, so their ticks are never closer than 1: a top of 2 would
// otherwise give steps of 0.5.
double answerTickStep(const QuestionSpec &question, double top)
{
    return question.kind == AnswerKind::Power ? tickStep(top) : std::max(1.0, tickStep(top));
}

std::vector<std::string> detailsOf(Question question, const Inputs &inputs)
{
    switch (question) {
    case Question::Test:
    case Question::Power:
        if (std::string other = otherMethodText(question, inputs); !other.empty())
            return {std::move(other)};
        return {};
    case Question::Precision: {
        auto [expected, chance] = widthTexts(inputs);
        if (expected.empty())
            return {};
        return {std::move(expected), std::move(chance)};
    }
    case Question::TwoAlphas:
        // Comes before the comparison of methods, because this design has only one method and
        // lists its own lines.
        if (inputs.design == Design::SameSubjects)
            return sameSubjectsTexts(inputs);
        if (std::string other = otherMethodText(question, inputs); !other.empty())
            return {std::move(other)};
        return {};
    case Question::Obtained:
        return {};
    }
    return {};
}

// These conditions must stay in step with detailsOf and the functions it calls: a change in when a
// power or chance is shown there needs the same change here.
std::string_view roundingNoteOf(Question question, const Inputs &inputs)
{
    // Asked as the lines under the answer decide what they show, without working out their
    // powers and chances a second time.
    constexpr auto finite = SampleSize::Outcome::Finite;
    const bool shown = [&] {
        switch (question) {
        // With the approximation chosen, the line beneath gives the exact method's size without a
        // power, so there is nothing for the note to refer to.
        case Question::Test:
            // The approximation's answer with its exact power.
            return inputs.method == Method::Exact
                && sampleSize(testQuestion(inputs), Method::Approximation).outcome == finite;
        case Question::Power:
            return isAnswered(specOf(question).answer(inputs));
        case Question::Precision:
            // The chance of a width no wider than asked.
            return sampleSize(precisionQuestion(inputs)).outcome == finite;
        case Question::TwoAlphas:
            // The approximation's answer with its exact power, or for the same subjects the exact
            // power with the correlation known.
            return (inputs.design == Design::SameSubjects || inputs.method == Method::Exact)
                && sampleSize(twoAlphaQuestion(inputs), Method::Approximation).outcome == finite;
        // Judged by the text itself: whatever differs from the invalid wording counts as a shown
        // interval.
        case Question::Obtained:
            return intervalText(inputs, IntervalMethod::Bonett) != invalidText;
        }
        return false;
    }();
    return shown ? roundingNote : std::string_view();
}

std::string warningOf(Question question, const Inputs &inputs)
{
    if (question != Question::Precision)
        return {};
    const PrecisionQuestion asked = precisionQuestion(inputs);
    if (sampleSize(asked).outcome == SampleSize::Outcome::Invalid)
        return {};
    // Around the planning value, as far below it as above.
    const double room = 2.0 * std::min(asked.planningAlpha, 1.0 - asked.planningAlpha);
    // In floating point, 1 − 0.8 comes out slightly below 0.2. The tolerance keeps a width of
    // exactly 0.4 from being refused for that.
    if (asked.width <= room + 1e-12)
        return {};
    return "An interval must fit between 0 and 1: a width of "
        + valueText(Input::Width, asked.width) + " around "
        + valueText(Input::PlanningAlpha, asked.planningAlpha) + " cannot; at most "
        + valueText(Input::Width, room) + " can.";
}

std::string assumptionsText(Question question, const Inputs &inputs)
{
    const std::string items(itemsAssumed);
    const bool exact = inputs.method == Method::Exact;
    switch (question) {
    case Question::Test:
    case Question::Power:
        return exact ? "The exact test assumes " + items + "."
                     : "Bonett's approximation assumes " + items
                + ", and a sample large enough for ln(1 − α̂) to be near normal.";
    case Question::Precision:
        return "Feldt's interval assumes " + items + ".";
    case Question::TwoAlphas:
        // Decided before the method is looked at, since the delta method applies to this design
        // whichever method the inputs hold.
        if (inputs.design == Design::SameSubjects)
            return "The delta method assumes " + items
                + " within each scale, and a sample large enough for its normal approximation.";
        return exact ? "The exact test assumes " + items + " in each group, and independent groups."
                     : "Bonett's z test assumes " + items
                + " in each group, independent groups, and samples large enough for its normal "
                  "approximation.";
    case Question::Obtained:
        return "Feldt's interval and test assume " + items
            + (inputs.comparison == Comparison::Independent
                   ? "; the test of the difference also assumes independent groups."
                   : inputs.comparison == Comparison::SameSubjects
                   ? "; the log-ratio z test also assumes a sample large enough for its normal "
                     "approximation."
                   : ".");
    }
    return {};
}

// Holds markup, with ampersands written as entities, so it must be inserted as HTML and not as
// plain text. The view refers to a string literal and stays valid for the whole run.
std::string_view referencesHtml()
{
    return "<p>Bonett, D. G. (2002). Sample size requirements for testing and estimating "
           "coefficient alpha. <i>Journal of Educational and Behavioral Statistics, 27</i>, "
           "335–340.</p>"
           "<p>Bonett, D. G. (2003). Sample size requirements for comparing two alpha "
           "coefficients. <i>Applied Psychological Measurement, 27</i>, 72–74.</p>"
           "<p>Bonett, D. G., &amp; Wright, T. A. (2015). Cronbach's alpha reliability: Interval "
           "estimation, hypothesis testing, and sample size planning. <i>Journal of "
           "Organizational Behavior, 36</i>, 3–15.</p>"
           "<p>Feldt, L. S. (1965). The approximate sampling distribution of Kuder–Richardson "
           "reliability coefficient twenty. <i>Psychometrika, 30</i>, 357–370.</p>"
           "<p>Feldt, L. S. (1969). A test of the hypothesis that Cronbach's alpha or "
           "Kuder–Richardson coefficient twenty is the same for two tests. <i>Psychometrika, "
           "34</i>, 363–373.</p>"
           "<p>Feldt, L. S. (1980). A test of the hypothesis that Cronbach's alpha reliability "
           "coefficient is the same for two tests administered to the same sample. "
           "<i>Psychometrika, 45</i>, 99–105.</p>"
           "<p>Feldt, L. S., Woodruff, D. J., &amp; Salih, F. A. (1987). Statistical inference "
           "for coefficient alpha. <i>Applied Psychological Measurement, 11</i>, 93–103.</p>"
           "<p>Finney, D. J. (1938). The distribution of the ratio of estimates of the two "
           "variances in a sample from a normal bi-variate population. <i>Biometrika, 30</i>, "
           "190–192.</p>";
}

} // namespace model::planning
