#include "model/questions.h"

#include <cmath>

#include "model/numbertext.h"
#include "model/planninginternal.h"
#include "model/questionsinternal.h"

// The Obtained alpha question's words: its fields, its report and the inputs item scores give.
namespace model::planning {

namespace {

using detail::invalidReport;
using detail::noBreakSpace;
using detail::whole;

constexpr std::string_view minusSign = "\u2212";
constexpr std::string_view feldtReference = "(Feldt, 1965)";

// With a minus sign, as print has it: "−.152", "−2.41".
std::string signedText(std::string text)
{
    if (text.starts_with('-'))
        text.replace(0, 1, minusSign);
    return text;
}

// ".242", "−.152", "1.020": exactly `decimals` decimals, no zero before the point of a value
// below one.
std::string limitText(double value, int decimals)
{
    std::string text = decimalText(value, decimals, decimals);
    const std::size_t zero = text.starts_with('-') ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0)
        text.erase(zero, 1);
    return signedText(text);
}

// "94.8", rounded down as a chance is, so that a coverage never reads higher than it is.
std::string coverageText(double coverage)
{
    return decimalText(100.0 * detail::roundedDown(coverage, 3), 1, 1);
}

std::string statisticText(double value)
{
    return signedText(decimalText(value, 2, 2));
}

bool isValid(const Inputs &inputs)
{
    return std::isfinite(interval(obtainedAlpha(inputs), inputs[Input::TypeOneRate], inputs.tails,
                                  IntervalMethod::Feldt)
                             .lower);
}

std::string pWithTails(double p, Tails tails)
{
    return pText(p) + (tails == Tails::One ? ", one-tailed" : "");
}

} // namespace

std::string_view comparisonText(Comparison comparison)
{
    switch (comparison) {
    case Comparison::None:
        return "None";
    case Comparison::Independent:
        return "Independent group";
    case Comparison::SameSubjects:
        return "Same subjects";
    }
    return {};
}

ObtainedAlpha obtainedAlpha(const Inputs &inputs)
{
    return {.alpha = inputs[Input::ObtainedAlpha],
            .k = whole(inputs[Input::Items]),
            .n = whole(inputs[Input::ObtainedSubjects])};
}

ObtainedAlpha secondObtainedAlpha(const Inputs &inputs)
{
    const bool same = inputs.comparison == Comparison::SameSubjects;
    return {.alpha = inputs[Input::SecondObtainedAlpha],
            .k = whole(inputs[same ? Input::ObtainedScaleItems2 : Input::ObtainedItems2]),
            .n = whole(inputs[same ? Input::ObtainedSubjects : Input::ObtainedSubjects2])};
}

std::string_view intervalCaption(IntervalMethod method)
{
    switch (method) {
    case IntervalMethod::Feldt:
        return "Feldt's interval";
    case IntervalMethod::Bonett:
        return "Bonett's interval";
    case IntervalMethod::NormalTheory:
        return "Normal-theory interval";
    }
    return {};
}

std::string intervalText(const Inputs &inputs, IntervalMethod method)
{
    const Interval limits
        = interval(obtainedAlpha(inputs), inputs[Input::TypeOneRate], inputs.tails, method);
    if (!std::isfinite(limits.lower) || !std::isfinite(limits.coverage))
        return std::string(invalidText);
    std::string text = limitText(limits.lower, 3) + " to "
        + (inputs.tails == Tails::One ? std::string("1") : limitText(limits.upper, 3));
    if (method != IntervalMethod::Feldt)
        text += "; covers " + coverageText(limits.coverage) + std::string(noBreakSpace) + "%";
    return text;
}

std::string nullTestText(const Inputs &inputs)
{
    const FTest test = oneAlphaTest(obtainedAlpha(inputs), inputs[Input::NullAlpha], inputs.tails);
    if (!std::isfinite(test.p))
        return std::string(invalidText);
    return "F(" + groupedText(test.df1) + ", " + groupedText(test.df2)
        + ") = " + statisticText(test.f) + ", " + pText(test.p);
}

std::string differenceText(const Inputs &inputs)
{
    const ObtainedAlpha first = obtainedAlpha(inputs);
    const ObtainedAlpha second = secondObtainedAlpha(inputs);
    switch (inputs.comparison) {
    case Comparison::None:
        return {};
    case Comparison::Independent: {
        const IndependentTest test = independentTest(first, second, inputs.tails);
        if (!std::isfinite(test.exactP) || !std::isfinite(test.zP))
            return std::string(invalidText);
        std::string text = "Exact " + pText(test.exactP);
        text.append(" (W = ").append(statisticText(test.w)).append("); Bonett's z = ");
        return text.append(statisticText(test.z)).append(", ").append(pText(test.zP));
    }
    case Comparison::SameSubjects: {
        const SameSubjectsTest test = sameSubjectsTest(
            first, second.alpha, second.k, inputs[Input::ObtainedCorrelation], inputs.tails);
        if (!std::isfinite(test.p))
            return std::string(invalidText);
        return "Log-ratio z = " + statisticText(test.z) + ", " + pText(test.p);
    }
    }
    return {};
}

std::string confidenceText(Question question, const Inputs &inputs)
{
    const double rate = inputs[Input::TypeOneRate];
    if ((question != Question::Precision && question != Question::Obtained)
        || !typeOneRateLimits.contains(rate))
        return {};
    return decimalText(100.0 * (1.0 - rate), 6, 0) + std::string(noBreakSpace) + "% interval";
}

std::string obtainedReport(const Inputs &inputs)
{
    const ObtainedAlpha obtained = obtainedAlpha(inputs);
    const Interval feldt
        = interval(obtained, inputs[Input::TypeOneRate], inputs.tails, IntervalMethod::Feldt);
    const FTest test = oneAlphaTest(obtained, inputs[Input::NullAlpha], inputs.tails);
    const std::string difference = differenceText(inputs);
    if (!isValid(inputs) || !std::isfinite(test.p) || difference == invalidText)
        return invalidReport();
    const bool one = inputs.tails == Tails::One;
    std::string text = "Coefficient alpha was " + valueText(Input::ObtainedAlpha, obtained.alpha)
        + ", " + (one ? "one-sided " : "")
        + decimalText(100.0 * (1.0 - inputs[Input::TypeOneRate]), 6, 0) + std::string(noBreakSpace)
        + "% CI [" + limitText(feldt.lower, 2) + ", "
        + (one ? std::string("1") : limitText(feldt.upper, 2)) + "] " + std::string(feldtReference)
        + ", n = " + groupedText(obtained.n) + ", k = " + groupedText(obtained.k)
        + "; H0: α = " + valueText(Input::NullAlpha, inputs[Input::NullAlpha]) + ", F("
        + groupedText(test.df1) + ", " + groupedText(test.df2) + ") = " + statisticText(test.f)
        + ", " + pWithTails(test.p, inputs.tails) + ".";
    const ObtainedAlpha second = secondObtainedAlpha(inputs);
    switch (inputs.comparison) {
    case Comparison::None:
        break;
    case Comparison::Independent: {
        const IndependentTest two = independentTest(obtained, second, inputs.tails);
        text += " In an independent group, alpha was "
            + valueText(Input::SecondObtainedAlpha, second.alpha) + ", n = " + groupedText(second.n)
            + ", k = " + groupedText(second.k)
            + "; the exact test of equal alphas under the model gave W = " + statisticText(two.w)
            + ", " + pWithTails(two.exactP, inputs.tails)
            + " (Feldt, 1965; Feldt, Woodruff & Salih, 1987), and Bonett's test z = "
            + statisticText(two.z) + ", " + pText(two.zP) + " (Bonett, 2003).";
        break;
    }
    case Comparison::SameSubjects: {
        const SameSubjectsTest two = sameSubjectsTest(
            obtained, second.alpha, second.k, inputs[Input::ObtainedCorrelation], inputs.tails);
        text += " A second scale the same subjects answered had alpha "
            + valueText(Input::SecondObtainedAlpha, second.alpha) + ", k = " + groupedText(second.k)
            + ", its total correlating r = "
            + valueText(Input::ObtainedCorrelation, inputs[Input::ObtainedCorrelation])
            + " with the first's; the log-ratio z test of equal alphas gave z = "
            + statisticText(two.z) + ", " + pWithTails(two.p, inputs.tails) + ".";
        break;
    }
    }
    return text + " " + assumptionsText(Question::Obtained, inputs);
}

ScoresTaken withScores(Inputs inputs, const scores::ScoresAnalysis &analysis)
{
    const InputSpec &alpha = specOf(Input::ObtainedAlpha);
    const double held = heldValue(alpha, analysis.alpha);
    if (!std::isfinite(analysis.alpha) || !(held >= alpha.minimum && held <= alpha.maximum)) {
        return {std::nullopt,
                "The scores' alpha is " + limitText(analysis.alpha, 3)
                    + ", and an obtained alpha must be from "
                    + valueText(alpha.input, alpha.minimum) + " to "
                    + valueText(alpha.input, alpha.maximum) + "."};
    }
    for (const auto &[input, count] :
         {std::pair{Input::Items, analysis.k}, std::pair{Input::ObtainedSubjects, analysis.n}}) {
        const InputSpec &spec = specOf(input);
        if (!(count >= spec.minimum && count <= spec.maximum)) {
            return {std::nullopt,
                    "The scores give " + groupedText(count) + " for the "
                        + std::string(spec.caption) + ", which must be from "
                        + valueText(input, spec.minimum) + " to " + valueText(input, spec.maximum)
                        + "."};
        }
    }
    inputs[Input::ObtainedAlpha] = held;
    inputs[Input::Items] = double(analysis.k);
    inputs[Input::ObtainedSubjects] = double(analysis.n);
    return {inputs, {}};
}

Inputs usedForPlanning(Inputs inputs)
{
    inputs[Input::PlanningAlpha] = inputs[Input::ObtainedAlpha];
    inputs[Input::AlternativeAlpha] = inputs[Input::ObtainedAlpha];
    return inputs;
}

} // namespace model::planning
