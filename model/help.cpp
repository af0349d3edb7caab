/*
 * Builds the words that explain the planner, as short tips with longer plain texts for its inputs,
 * controls and options, and as one HTML help page made from the same texts. The explain overloads
 * return the plain texts; a control that offers options gets its text by gathering the
 * explanations of those options. Limits, captions and tab names are read from the model's specs
 * and constants, so the prose follows them when they change. The page is assembled section by
 * section, and its tables and worked examples are calculated through the model when the page is
 * built, apart from one simulation run whose counts are kept as constants. Plain text is escaped
 * once, where it enters a tag, and HTML is passed on as it is.
 */
#include "model/help.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/captions.h"
#include "model/itemscores.h"
#include "model/numbertext.h"
#include "model/plan.h"
#include "model/planninginternal.h"

namespace model::planning::help {

namespace {

using detail::noBreakSpace;

// Turns a view into an owned string, because std::string_view does not convert to std::string
// implicitly, and the sentences below are joined with + on strings.
std::string text(std::string_view words)
{
    return std::string(words);
}

// Gives the input's caption as a string ready for joining, so that a text naming another input
// uses the words of that input's spec.
std::string caption(Input input)
{
    return text(specOf(input).caption);
}

// Paragraphs of plain text, a blank line between two.
std::string paragraphs(std::initializer_list<std::string> parts)
{
    // The parts are joined with exactly "\n\n", the separator at which paragraphsHtml cuts the
    // text again. A change of one needs the same change in the other.
    std::string joined;
    for (const std::string &part : parts) {
        // An empty part adds neither text nor separator, so a paragraph left out does not leave a
        // double gap.
        if (part.empty())
            continue;
        // The separator goes in front of every part but the first one kept, so the result neither
        // begins nor ends with a blank line.
        if (!joined.empty())
            joined += "\n\n";
        joined += part;
    }
    return joined;
}

// "The box takes values from .001 to .999, with at most 3 decimals.", from the input's limits.
std::string takesText(Input input)
{
    // The limits, the unit and the number of decimals come from the input's spec, so changing a
    // limit there changes this sentence too.
    const InputSpec &spec = specOf(input);
    // The unit brings its own no-break space, which keeps it on the line of its number. An input
    // without a unit adds nothing, not even the space.
    const std::string unit
        = spec.unit.empty() ? std::string() : text(noBreakSpace) + text(spec.unit);
    // The unit stands once, after the maximum, and applies to both ends of the range.
    const std::string range
        = "from " + valueText(input, spec.minimum) + " to " + valueText(input, spec.maximum) + unit;
    // With no decimals allowed the sentence speaks of whole numbers, where the general form would
    // end in "at most 0 decimals".
    if (spec.decimals == 0)
        return "The box takes whole numbers " + range + ".";
    // Exactly one decimal takes the singular. Zero has already returned above, so the plural is
    // for two or more.
    return "The box takes values " + range + ", with at most " + std::to_string(spec.decimals)
        + (spec.decimals == 1 ? " decimal." : " decimals.");
}

// What the value is and the limits its box takes, then how it moves the answers.
Explanation described(Input input, std::string tip, const std::string &what,
                      const std::string &effect)
{
    // The first paragraph is the description followed by the sentence on limits, the second is the
    // effect. The description has to end as a full sentence, since only a space separates it from
    // "The box takes". The tip is a parameter by value and is moved into the result.
    return {std::move(tip), paragraphs({what + " " + takesText(input), effect})};
}

// The confidence of an interval at the rate: "95 % interval".
std::string confidenceAt(double typeOneRate)
{
    // Fresh inputs with only the rate set are enough here: a rate of 0.05 leaves a confidence of 1
    // − 0.05, or 95 %. Asking for Precision gives the wording of an interval with two sides.
    Inputs inputs;
    inputs[Input::TypeOneRate] = typeOneRate;
    return confidenceText(Question::Precision, inputs);
}

// Names a question by the label of its tab, so the sentences that send a reader to another tab
// match what that tab is called.
std::string tabText(Question question)
{
    return text(tabOf(question));
}

// "a, b and c"
std::string listed(const std::vector<std::string> &items)
{
    // The separator is written before each item. The first item is tested for before the last, so
    // a single item stands alone; two items give "a and b", three give "a, b and c", and an empty
    // vector gives an empty string.
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return list;
}

// "7, 24, 38, 24 and 7 %": the shares of the categories 1 to 5.
std::string sharesText(simulation::Items items)
{
    // The shares are proportions, so each is multiplied by 100, as .07 becomes 7. The percent sign
    // is written once after the whole list, held to the last number by a no-break space.
    std::vector<std::string> percents;
    for (const double share : simulation::categoryShares(items))
        percents.push_back(decimalText(100.0 * share, 1, 0));
    return listed(percents) + text(noBreakSpace) + "%";
}

// A choice's box: what it chooses, and its options in the order the box offers them.
struct Choice
{
    // Becomes the tip of the control's own Explanation.
    std::string tip;
    // The text that comes before the options. It is plain text, shown as paragraphs both in the
    // What's This? text and on the help page.
    std::string intro;
    // Pairs of an option's name and its explanation. A vector keeps the order of the box, which a
    // map keyed by name would lose.
    std::vector<std::pair<std::string, Explanation>> options;
};

// Works for every option type that has an explain overload and a function giving its caption. The
// array's length is deduced, so a longer list of options needs no change here. The overloads are
// defined further down and are found through their declarations in the header.
template<typename Option, std::size_t count, typename Caption>
std::vector<std::pair<std::string, Explanation>> optionsOf(const std::array<Option, count> &all,
                                                           Caption caption)
{
    // Each option is paired with its caption and its explanation, in the order of the array. An
    // option type without an explain overload does not compile.
    std::vector<std::pair<std::string, Explanation>> options;
    for (const Option option : all)
        options.emplace_back(text(caption(option)), explain(option));
    return options;
}

// The one place that knows which controls are choices among options. It returns nothing for the
// others, and explain(Control) and choiceHtml both use that to tell the two kinds apart.
std::optional<Choice> choiceOf(Control control)
{
    // The cases are written out without a default, so a compiler that warns about unhandled
    // enumerators points here when a control is added.
    switch (control) {
    case Control::Tails:
        // The two options are listed in place as a std::array whose type and length are deduced,
        // where the other choices pass a list shared with the rest of the model. The order written
        // here is the order in which the texts show them.
        return Choice{"Whether the tests count one tail or both.",
                      "Whether the tests count one tail or both. It comes with the "
                          + caption(Input::TypeOneRate)
                          + ", which it splits between the tails or keeps whole. On "
                          + tabText(Question::Precision)
                          + " an interval always has two sides, and the box "
                          + "gives way to the words \"" + text(captions::twoSided) + "\".",
                      optionsOf(std::array{Tails::Two, Tails::One}, tailsText)};
    case Control::Method:
        // The scope of the choice is part of its text: it names the questions the method changes
        // and those it leaves alone. A change to which questions read the method has to be made in
        // these sentences by hand, since only the tab names are looked up.
        return Choice{
            "How Test and Power, and Two alphas with independent groups, find their answers.",
            "How " + tabText(Question::Test) + " and " + tabText(Question::Power) + ", and "
                + tabText(Question::TwoAlphas) + " with independent groups, find their sample "
                + "sizes and powers, and with them their curves, tables and reports. A line under "
                + "each answer gives the other method's answer. The choice changes nothing on "
                + tabText(Question::Precision) + ", where an interval's width is Feldt's, nor on "
                + tabText(Question::Obtained) + ", after the study, where every interval is "
                + "shown; with the same subjects, " + tabText(Question::TwoAlphas)
                + " has one method, the delta method's normal approximation.",
            optionsOf(allMethods, methodText)};
    case Control::Criterion:
        // The interval's two ends differ by (1 − α̂)·(F₁₋α/₂ − Fα/₂), which is the width (1 −
        // α̂)·D in the text. D is fixed by the numbers of subjects and items and the rate, so the
        // width varies only through the sample alpha, and the criteria differ in how they deal
        // with that.
        return Choice{
            "What the Precision answer promises about the width of the interval.",
            "What the " + tabText(Question::Precision) + " answer promises about Feldt's "
                + "interval, 1 − (1 − α̂)·F₁₋α/₂ to 1 − (1 − α̂)·Fα/₂ with F(n − 1, (n − 1)(k − 1)). "
                + "Its width, (1 − α̂)·D with D = F₁₋α/₂ − Fα/₂, varies from study to study with "
                + "the sample alpha α̂. Beside the answer the tab gives the expected width at that "
                + "number of subjects and the chance of a width no wider than asked, whatever the "
                + "criterion.",
            optionsOf(allCriteria, criterionText)};
    case Control::Design:
        return Choice{"How the two alphas of the Two alphas question are obtained.",
                      "How the two alphas of the " + tabText(Question::TwoAlphas)
                          + " question are obtained. The choice sets the inputs the tab shows, "
                          + "the test it plans for and the test to run after the study.",
                      optionsOf(allDesigns, designText)};
    case Control::Comparison:
        return Choice{"What the obtained alpha is compared with.",
                      "What the obtained alpha is compared with, in the field \""
                          + text(differenceCaption) + "\". The second alpha's inputs show with "
                          + "the choice that reads them.",
                      optionsOf(allComparisons, comparisonText)};
    case Control::SimulationItems:
        // The assumption is quoted from itemsAssumed, the same words that open the assumptions
        // section of the help page, so the two cannot drift apart.
        return Choice{"What the simulated items' scores are like.",
                      "What the simulated items' scores are like. Every method assumes "
                          + text(itemsAssumed) + "; five-point items show how far an answer "
                          + "holds for the few categories of a rating scale.",
                      optionsOf(simulation::allItems, simulation::itemsText)};
    // These controls have no options to list. They leave the switch and give an empty optional,
    // and explain(Control) writes their texts itself.
    case Control::AllowForDropout:
    case Control::TableRows:
    case Control::TableColumns:
    case Control::Chart:
    case Control::Replications:
    case Control::Seed:
    case Control::Simulate:
    case Control::IncludeInReport:
    case Control::OpenScores:
    case Control::PasteScores:
    case Control::UseForPlanning:
    case Control::Report:
        break;
    }
    return std::nullopt;
}

// One text serves both axes of the table. The caller passes the two directions, "down" and
// "across", in the order that suits its axis, and the sentence about swapping then names the
// opposite one. The limits on cells and decimals are read from the constants.
std::string tableText(std::string_view axis, std::string_view other)
{
    return "The input that runs " + text(axis) + " the table of answers, with the values it runs "
        + "through: from, to and step. Any input of the question shown may run " + text(axis)
        + "; choosing the one that runs " + text(other)
        + " swaps the two, ranges and all. A table holds at most " + groupedText(largestTable)
        + " cells, and its values at most " + std::to_string(tableDecimals)
        + " decimals; a range that would pass them, or the "
        + "input's limits, is refused with the reason.";
}

// Lists what each question's curve runs along, as "tab, title" pairs separated by semicolons, for
// the middle of a sentence in the chart's explanation. The titles come from the chart specs, so a
// question whose axis changes needs no edit here.
std::string chartAlongText()
{
    std::string along;
    for (const QuestionSpec &question : questions()) {
        // The title can depend on the inputs, so it is asked for twice: first with default inputs,
        // then with the same-subjects design.
        Inputs inputs;
        std::string titles = text(chartOf(question, inputs).xTitle);
        inputs.design = Design::SameSubjects;
        // A second title is added after "or" only when the design changes it. A question whose
        // axis does not depend on the design keeps a single title.
        if (const std::string_view other = chartOf(question, inputs).xTitle;
            other != question.chart.xTitle)
            titles += " or " + text(other);
        // The separator is written only once something is in the list, so the text does not begin
        // with a semicolon.
        along += (along.empty() ? "" : "; ") + text(question.tab) + ", " + titles;
    }
    return along;
}

} // namespace

// Gives each input its tip and its longer text. The cases go through described, which adds the
// sentence on the limits of the box, so the texts here leave the limits out and need no edit when
// a limit moves.
Explanation explain(Input input)
{
    // These two captions are looked up once because sentences below refer to the inputs by name.
    const std::string nullAlpha = caption(Input::NullAlpha);
    const std::string alternative = caption(Input::AlternativeAlpha);
    switch (input) {
    case Input::Items:
        // The factor shows the small gain from more items: 2k/(k − 1) is 4 at k = 2, about 2.22 at
        // k = 10 and about 2.11 at k = 20. Going from 10 to 20 items thus lowers the factor by
        // only about 5 %.
        return described(
            input, "The number of items or parts in the scale, k.",
            "The number of items or parts in the scale, k, on every question but "
                + tabText(Question::TwoAlphas) + ", whose groups and scales have their own. On "
                + tabText(Question::Obtained) + " it is that of the scale whose alpha was "
                + "obtained.",
            "More items make the sample alpha vary less, so fewer subjects are needed: the F "
            "distribution's second degrees of freedom are (n − 1)(k − 1), and Bonett's factor "
            "2k/(k − 1) falls from 4 at two items towards 2. Past about ten items the gain is "
            "small.");
    case Input::TypeOneRate:
        // The rate 0.05 is an illustration and not the current input. Both the number and the
        // interval it gives are formatted by the model, so they look as they do on the tabs.
        return described(
            input, "The chance of rejecting the null hypothesis when it is true.",
            "The chance of rejecting the null hypothesis when it is true, a, one- or two-tailed "
            "as the Tails box says. On "
                + tabText(Question::Precision) + " and " + tabText(Question::Obtained)
                + " it sets the confidence of the interval, 1 − a: " + valueText(input, 0.05)
                + " gives a " + confidenceAt(0.05) + ".",
            "A smaller rate needs more subjects for the same power, or for the same width of a "
            "more confident interval.");
    case Input::Dropout:
        // The loss is divided out, not added on: for 100 subjects and a dropout of 10 %, 100 / 0.9
        // is 111.1, so 112 are recruited. Adding 10 % would give 110, of whom only 99 would be
        // expected to stay.
        return described(
            input, "The share of the subjects recruited that the study expects to lose.",
            "The share of the subjects recruited that the study expects to lose, in percent.",
            "It changes no answer. Beside each sample size the tab gives the number to recruit, "
            "⌈N / (1 − dropout)⌉, in each group where there are two; on "
                + tabText(Question::Power) + " it is given for the number of subjects. "
                + tabText(Question::Obtained) + " does not read it.");
    case Input::NullAlpha:
        // With ρ₀ = .7 and ρ₁ = .8, δ is .3/.2 = 1.5. With equal alphas δ is 1 and ln δ is 0,
        // which stands squared in the denominator of the approximate formula, hence no finite
        // sample size.
        return described(
            input, "Coefficient alpha under the null hypothesis, ρ₀, which the test is to reject.",
            "Coefficient alpha under the null hypothesis H0: α = ρ₀, which the test is to "
            "reject: often the lowest alpha the scale's use would accept. On "
                + tabText(Question::Obtained) + " it is the value the " + text(nullTestCaption)
                + " tests.",
            "How far the two alphas lie apart on the scale of 1 − α, δ = (1 − ρ₀)/(1 − ρ₁), sets "
            "the sample size: the nearer δ is to 1, the more subjects. Equal alphas have no "
            "finite sample size.");
    case Input::AlternativeAlpha:
        // The scale of 1 − α matters here: from .7 to .8 gives a ratio of 1.5, while from .8 to .9
        // gives 2, so the same step of .1 needs fewer subjects when the alphas are high.
        return described(
            input, "The alpha the study expects, ρ₁, at which the power is reckoned.",
            "The alpha the study expects, under the alternative hypothesis H1: α = ρ₁. It may "
            "lie above or below the null value; one-tailed, the test looks on its side.",
            "The further it lies from the " + nullAlpha
                + " on the scale of 1 − α, the fewer subjects; the curve on "
                + tabText(Question::Test) + " shows how fast the number grows as the two "
                + "approach. " + text(captions::useForPlanning) + " sets it to an obtained alpha.");
    case Input::Power:
        // The text names two meanings, since the same input is read by the question about one
        // alpha and by the one about two alphas.
        return described(
            input, "The chance wanted that the test rejects the null hypothesis when it is false.",
            "The chance wanted that the test rejects H0 when alpha is ρ₁, or on "
                + tabText(Question::TwoAlphas) + " when the two alphas are as given.",
            "The answer is the fewest subjects whose power reaches it, so a higher power needs "
            "more subjects. The "
                + tabText(Question::Power) + " question gives the power of a number of subjects "
                + "instead.");
    case Input::Subjects:
        return described(input, "The number of subjects whose power the Power question gives, N.",
                         "The number of subjects N the study will have, whose power the "
                             + tabText(Question::Power) + " question gives.",
                         "More subjects give more power, with the " + nullAlpha + ", the "
                             + alternative + " and the " + caption(Input::TypeOneRate)
                             + " as they are.");
    case Input::PlanningAlpha:
        // Width is proportional to 1 − α̂, so at the same D a planning value of .9 gives an
        // interval half as wide as one of .8.
        return described(
            input, "The alpha the study expects, around which the interval's width is planned.",
            "The alpha the study expects, ρ, around which the width of the interval is planned.",
            "Feldt's interval is (1 − α̂)·D wide, so it narrows as alpha rises: a higher planning "
            "value needs fewer subjects for the same width. "
                + text(captions::useForPlanning) + " sets it to an obtained alpha.");
    case Input::Width:
        // The bound comes from fitting the width around the planning value between 0 and 1: for ρ
        // = .8 the smaller distance is .2, so a width above .4 cannot be had. The factor of four
        // for half the width reflects a width that shrinks roughly with the square root of the
        // number of subjects.
        return described(
            input, "The width the confidence interval for alpha should have.",
            "The width the confidence interval for alpha should have, from its lower limit to "
            "its upper one.",
            "A narrower interval needs more subjects: about four times as many for half the "
            "width. The interval must fit between 0 and 1 around the planning value, so a width "
            "of more than twice the smaller of ρ and 1 − ρ cannot be had, and the tab warns when "
            "one is asked for.");
    case Input::Assurance:
        return described(
            input, "The chance wanted that the interval is no wider than asked.",
            "The chance wanted that Feldt's interval comes out no wider than asked, read with "
            "the "
                + text(criterionText(Criterion::Assurance)) + " criterion alone.",
            "A higher assurance needs more subjects, since the interval's width varies with "
            "the sample alpha.");
    case Input::Alpha1:
    case Input::Alpha2: {
        // The two inputs share one case because their texts differ only in the group's number and
        // symbol. The flag picks the wording, and the paragraph on the effect is written once for
        // both.
        const bool first = input == Input::Alpha1;
        return described(input,
                         first ? "The alpha expected in group 1, ρ₁."
                               : "The alpha expected in group 2, ρ₂.",
                         text(first ? "The alpha expected in group 1, ρ₁."
                                    : "The alpha expected in group 2, ρ₂.")
                             + " The test is of equal alphas in the two groups.",
                         "How far the two alphas lie apart on the scale of 1 − α, "
                         "c = (1 − ρ₁)/(1 − ρ₂), sets the sample size: the nearer c is to 1, the "
                         "more subjects. Equal alphas have no finite sample size.");
    }
    case Input::Items1:
    case Input::Items2: {
        const bool first = input == Input::Items1;
        // The tip says "group 1's scale" and the longer text "the scale group 1 answers", so the
        // two are chosen separately here, unlike in the cases where both use the same sentence.
        return described(input,
                         first ? "The number of items in group 1's scale, k₁."
                               : "The number of items in group 2's scale, k₂.",
                         text(first ? "The number of items in the scale group 1 answers, k₁."
                                    : "The number of items in the scale group 2 answers, k₂.")
                             + " The groups are different subjects, and each may answer a scale "
                               "of its own length.",
                         "More items make that group's alpha vary less, so fewer subjects are "
                         "needed.");
    }
    case Input::SizeRatio:
        // Group 2 is rounded up to a whole subject: R = 1.5 with 21 subjects in group 1 gives
        // 31.5, so 32. Counting in whole hundredths keeps a ratio such as 1.1, which has no exact
        // binary form, from pushing the ceiling one subject too high. The smallest group is read
        // from the model's constant.
        return described(
            input, "The size of group 2 relative to group 1, R.",
            "The size of group 2 relative to group 1, R: group 2 has ⌈R·n₁⌉ subjects, counted in "
            "whole hundredths of R, and at least "
                + groupedText(smallestGroup) + ".",
            "A larger group 2 needs fewer subjects in group 1; the answer gives both groups and "
            "their total, so that allocations can be compared.");
    case Input::ScaleItems1:
    case Input::ScaleItems2: {
        const bool first = input == Input::ScaleItems1;
        // These inputs are separate from those of the two groups, because here one set of subjects
        // answers both scales, which the longer text says.
        return described(input,
                         first ? "The number of items in scale 1, k₁."
                               : "The number of items in scale 2, k₂.",
                         text(first ? "The number of items in scale 1, k₁."
                                    : "The number of items in scale 2, k₂.")
                             + " The same subjects answer both scales.",
                         "More items make that scale's alpha vary less, so fewer subjects are "
                         "needed.");
    }
    case Input::ScaleAlpha1:
    case Input::ScaleAlpha2: {
        const bool first = input == Input::ScaleAlpha1;
        // The distance is given as a logarithm, the quantity the same-subjects test is built on.
        // Equal alphas give ln 1 = 0, so the condition reads "the nearer to 0" where the groups'
        // text says "the nearer c is to 1".
        return described(input,
                         first ? "The alpha expected of scale 1, ρ₁."
                               : "The alpha expected of scale 2, ρ₂.",
                         text(first ? "The alpha expected of scale 1, ρ₁."
                                    : "The alpha expected of scale 2, ρ₂.")
                             + " The test is of equal alphas of the two scales.",
                         "How far the two alphas lie apart, ln((1 − ρ₁)/(1 − ρ₂)), sets the "
                         "sample size: the nearer to 0, the more subjects. Equal alphas have no "
                         "finite sample size.");
    }
    case Input::Correlation:
        // The limit depends on two other inputs, so the box's fixed range cannot express it:
        // alphas of .8 and .7 allow at most √.56, about .748. The correlation enters the variance
        // squared and with a minus sign, which is why a higher one needs fewer subjects.
        return described(
            input, "The correlation of the two scales' totals in the population, ρ₁₂.",
            "The correlation ρ₁₂ of the two scales' totals in the population. Under the model "
            "it cannot pass √(ρ₁ρ₂), the square root of the two alphas' product, and a larger "
            "value is refused with that limit.",
            "A higher correlation needs fewer subjects: the variance of "
            "ln((1 − α̂₁)/(1 − α̂₂)) is [2k₁/(k₁ − 1) + 2k₂/(k₂ − 1) − 4ρ₁₂²]/(n − 2).");
    case Input::ObtainedAlpha:
        // The text ties this value to the items and subjects it came from, because the intervals
        // and the test need all three. Replacing the alpha alone would describe a different study.
        return described(
            input, "The alpha the study's scores gave, α̂.",
            "The alpha the study's scores gave, α̂, with the " + caption(Input::Items) + " and the "
                + caption(Input::ObtainedSubjects) + " it came from.",
            "The intervals, the " + text(nullTestCaption)
                + " and the report are worked out from it. Opening or pasting item scores fills "
                + "it, with the number of items and of subjects; " + text(captions::useForPlanning)
                + " carries it to the next study's plan.");
    case Input::ObtainedSubjects:
        return described(
            input, "The number of subjects whose scores gave the alpha, n.",
            "The number of subjects n whose scores gave the obtained alpha.",
            "More subjects give narrower intervals, and smaller p values for the same alpha.");
    case Input::SecondObtainedAlpha:
        // The comparison's caption and its "none" option are quoted from the model, so the
        // sentence names the box and the option as the user sees them.
        return described(
            input, "The alpha of the second group or scale, α̂₂.",
            "The alpha α̂₂ of the second group or scale, compared with the first when "
                + text(captions::secondAlpha) + " is not " + text(comparisonText(Comparison::None))
                + ".",
            "The further it lies from the obtained alpha, the smaller the p values of the "
            "test of the difference.");
    case Input::ObtainedItems2:
        return described(
            input, "The number of items in the scale the independent group answered.",
            "The number of items in the scale the independent group answered, k₂.",
            "With the group's subjects it sets how much the second alpha varies, and so the "
            "distribution of W under equal alphas.");
    case Input::ObtainedSubjects2:
        return described(
            input, "The number of subjects in the independent group, n₂.",
            "The number of subjects n₂ in the independent group whose scores gave the second "
            "alpha.",
            "More subjects in either group make the test of the difference more sensitive.");
    case Input::ObtainedScaleItems2:
        return described(input,
                         "The number of items in the second scale the same subjects answered.",
                         "The number of items in the second scale the same subjects answered, k₂.",
                         "It enters the log-ratio z test's variance through 2k₂/(k₂ − 1).");
    case Input::ObtainedCorrelation:
        // This is the sample correlation, used after the study, where Correlation is the
        // population value used for planning. The variance has the same form with r in place of
        // ρ₁₂.
        return described(
            input, "The sample correlation of the two scales' totals, r.",
            "The sample correlation r of the two scales' totals, which the same subjects gave.",
            "The log-ratio z test's variance is [2k₁/(k₁ − 1) + 2k₂/(k₂ − 1) − 4r²]/(n − 2): a "
            "higher correlation gives a smaller variance, and so a larger z for the same two "
            "alphas.");
    }
    // Reached only by a value outside the cases above. It gives an empty explanation, where
    // running off the end of a function that returns a value would be undefined.
    return {};
}

// Explains a control for its tip and its What's This? text. A choice is put together from
// choiceOf, and every other control has its text written in the switch.
Explanation explain(Control control)
{
    // Choices are answered first and return here, so the switch below is reached only by controls
    // without options.
    if (std::optional<Choice> choice = choiceOf(control)) {
        // The longer text is the intro followed by one paragraph for each option, as "name:
        // explanation". The separator is the same "\n\n" that paragraphs uses.
        std::string whatsThis = choice->intro;
        for (const auto &[name, option] : choice->options)
            whatsThis += "\n\n" + name + ": " + option.whatsThis;
        return {std::move(choice->tip), std::move(whatsThis)};
    }
    // The choices are listed again only to leave the switch. They have returned already, and
    // naming them lets the switch do without a default.
    switch (control) {
    case Control::Tails:
    case Control::Method:
    case Control::Criterion:
    case Control::Design:
    case Control::Comparison:
    case Control::SimulationItems:
        break;
    case Control::AllowForDropout:
        // The first part starts as a std::string because two string literals cannot be joined with
        // +. Once the left side is a string, the literals that follow can be added to it.
        return {"Show the subjects to recruit for the expected dropout.",
                paragraphs({std::string("Ticked, the table gives the subjects to recruit for the "
                                        "expected dropout, ⌈N / (1 − dropout)⌉ in each ")
                                + "group, in place of the subjects needed; Copy and Save give "
                                + "the same numbers, and the table's first line says so.",
                            "The " + tabText(Question::Power)
                                + " table gives powers, which are no number of subjects, and "
                                + "has no such choice."})};
    case Control::TableRows:
        // The two table controls share their longer text and pass the directions in opposite
        // order. Only the tip is written out for each.
        return {"The input that runs down the table's rows, from, to and step.",
                tableText("down", "across")};
    case Control::TableColumns:
        return {"The input that runs across the table's columns, from, to and step.",
                tableText("across", "down")};
    case Control::Chart:
        // The list of axes is built by chartAlongText from the questions' own charts, and the hint
        // on using the chart is the caption shown with it.
        return {
            "How the answer moves with one input, the current inputs marked.",
            paragraphs({"How the answer moves with one input, the others held as they are: "
                            + chartAlongText() + ". The marked point is the current inputs.",
                        text(captions::chartHint)
                            + " With the chart focused, Left and Right step along the curve, Home "
                            + "and End go to its ends, and Escape goes back to the current point.",
                        "On the desktop, Copy chart and Save chart… give it as a picture drawn for "
                        "print, 1600 pixels wide, titled with the question and the inputs it "
                        "holds fixed."})};
    case Control::Replications:
        // The standard error √(p(1 − p)/R) falls with the square root of R: at p = .5, 10,000
        // samples give .005 and 40,000 give .0025. The limits and the number of seconds are read
        // from the simulation's constants.
        return {"How many samples the simulation draws.",
                paragraphs(
                    {"How many samples the simulation draws, from "
                         + groupedText(std::int64_t(simulation::replicationLimits.minimum)) + " to "
                         + groupedText(std::int64_t(simulation::replicationLimits.maximum)) + ".",
                     "Each share in the result comes with its Monte Carlo standard error, "
                     "√(p(1 − p)/R), which four times the replications halve. A run "
                     "expected to take longer than "
                         + decimalText(simulation::longRunSeconds, 0, 0)
                         + " seconds is started only once you agree."})};
    case Control::Seed:
        // Seeding each replication from the seed and its own number makes a sample independent of
        // which thread draws it and when. The promise of the same result for the same seed rests
        // on this.
        return {"Where the simulation's random numbers start.",
                paragraphs({"Where the simulation's random numbers start, from "
                                + groupedText(std::int64_t(simulation::seedLimits.minimum)) + " to "
                                + groupedText(std::int64_t(simulation::seedLimits.maximum)) + ".",
                            "Each replication draws from a generator seeded from the seed and its "
                            "own number, so the same seed gives the same result however the work "
                            "is split; another seed gives another draw."})};
    case Control::Simulate:
        // The shares this text promises are those that resultText writes out on the help page,
        // where one run is quoted. The tab names come from the model, while the list of questions
        // that can be checked is fixed here.
        return {"Checks the answer by drawing samples whose population alpha is known.",
                paragraphs(
                    {"Checks the answer on " + tabText(Question::Test) + ", "
                         + tabText(Question::Power) + ", " + tabText(Question::Precision) + " and "
                         + tabText(Question::TwoAlphas) + " by drawing samples of the answer's "
                         + "number of subjects and items whose population alpha is exactly the "
                         + "alternative value, or the planning value. It counts the share of "
                         + "tests that reject under ρ₁, the power, and under ρ₀, the Type I "
                         + "error rate, the coverage of Feldt's interval and, on "
                         + tabText(Question::Precision) + ", the share of intervals no wider than "
                         + "asked, each with its Monte Carlo standard error and the inputs it ran "
                         + "on.",
                     "On " + tabText(Question::TwoAlphas)
                         + " it draws both groups with their own sizes and items, or the same "
                         + "subjects answering two scales, under the plan's alphas and under "
                         + "equal ones, and counts the planned test beside Feldt's (1969) F test "
                         + "or his (1980) t test, which are commonly run instead.",
                     "The run goes on in the background, with its progress shown; "
                         + text(captions::cancelSimulation)
                         + " stops it and keeps no result. A result for other inputs than those "
                         + "shown says so."})};
    case Control::IncludeInReport:
        // The result is tied to the inputs it was run for: once an input changes, the report
        // leaves the sentence out until the check has run again for the new inputs.
        return {"Ends the report with the simulation's result.",
                "Ticked, the report ends with the last result of the simulation, as one "
                "sentence that begins \"By simulation:\", while that result is for the inputs "
                "shown; after a change it is left out until the check runs again."};
    case Control::OpenScores:
        // The size limit is divided by 1024 × 1024 to be given in MiB, so the text follows the
        // constant. The rules for the header, separators and empty cells are written out by hand
        // and have to be kept in step with the reader of the scores.
        return {"Reads item scores from a file, subjects in rows and items in columns.",
                paragraphs(
                    {"Reads a file of item scores, subjects in rows and items in columns. The "
                     "first row is a header when it is not numeric. The cells are separated by "
                     "commas, semicolons, tabs or spaces, whichever the first row uses; with "
                     "semicolons a decimal may be written with a comma. An empty cell, NA or . is "
                     "missing, and its row is left out with the count given; any other cell that "
                     "is not a number is refused, with its row and column named. The file must "
                     "be an ordinary file of at most "
                         + groupedText(scores::largestScoresFile / (1024 * 1024))
                         + text(noBreakSpace) + "MiB.",
                     "The scores fill the " + caption(Input::ObtainedAlpha) + ", the "
                         + caption(Input::Items) + " and the " + caption(Input::ObtainedSubjects)
                         + ", and the " + text(captions::itemTable)
                         + " gives each item's mean, standard deviation, corrected item–total "
                         + "correlation and the alpha if it were deleted. The plan keeps the "
                         + "inputs they filled, not the scores."})};
    case Control::PasteScores:
        return {"Reads item scores from the clipboard, as Open Item Scores reads a file.",
                "Reads item scores from the clipboard, subjects in rows and items in columns, "
                "as "
                    + text(captions::openScores)
                    + " reads a file; Ctrl+V on the tab does the same."};
    case Control::UseForPlanning:
        // One alpha goes to two inputs, the planning value of the interval and the alternative of
        // the test, so either kind of next study can start from it.
        return {"Carries the obtained alpha into the next study's plan.",
                "Copies the " + caption(Input::ObtainedAlpha) + " into "
                    + tabText(Question::Precision) + "'s " + caption(Input::PlanningAlpha) + " and "
                    + tabText(Question::Test) + "'s " + caption(Input::AlternativeAlpha)
                    + ", so that the next study is planned around it."};
    case Control::Report:
        return {"One paragraph for a methods section, which Copy report puts on the clipboard.",
                paragraphs(
                    {"One paragraph for a methods section: the question, its inputs, the answer "
                     "with the number to recruit and the method with its references, ending with "
                     "what the method assumes. On "
                         + tabText(Question::Obtained)
                         + " it is a sentence in APA style with Feldt's interval and the "
                         + text(nullTestCaption) + ", then the second alpha's test.",
                     text(captions::copyReport) + " puts it on the clipboard; "
                         + text(captions::includeInReport)
                         + " in the simulation's group adds the simulation's result."})};
    }
    return {};
}

// Each option's text covers both planning a test and reading an interval after the study, because
// the one choice governs both.
Explanation explain(Tails tails)
{
    switch (tails) {
    case Tails::Two:
        // Each tail takes half the rate: at .05 that is .025 in each. Doubling the smaller tail
        // for p matches this, so p falls below .05 exactly when one tail falls below .025.
        return {"Both tails, half the Type I error rate in each.",
                "The test rejects an alpha too far from the null value either way, with half "
                "the Type I error rate in each tail. After the study an interval has two limits, "
                "and p is twice the smaller tail."};
    case Tails::One:
        // The whole rate in one tail moves the critical value nearer to the null value, which is
        // where the saving in subjects comes from. The interval then has a single limit, and its
        // other end is the largest value alpha can take.
        return {"One tail, the whole Type I error rate on the side of the alternative.",
                "The test rejects only in the direction of the alternative, which needs fewer "
                "subjects but cannot find a difference the other way. After the study an "
                "interval is a lower limit, its upper end 1, and p is the tail toward the alpha "
                "obtained."};
    }
    return {};
}

Explanation explain(Method method)
{
    switch (method) {
    case Method::Exact:
        // Under the model the ratio (1 − α)/(1 − α̂) has an F distribution whose degrees of
        // freedom depend only on n and k: 20 subjects and 10 items give 19 and 171. Power is then
        // a probability of that distribution, and the sample size is found as the smallest n that
        // reaches the target.
        return {"The power and sample size from Feldt's F distribution, exact under the model.",
                "For " + text(itemsAssumed) + ", (1 − α)/(1 − α̂) follows "
                    + "F(n − 1, (n − 1)(k − 1)) exactly " + text(referenceOf(method))
                    + ". The power is read from that distribution, both tails counted when "
                    + "two-tailed, and the sample size is the fewest subjects whose power reaches "
                    + "the target. With independent groups the test is of "
                    + "W = (1 − α̂₁)/(1 − α̂₂), whose distribution under equal alphas is one "
                    + "integral."};
    case Method::Approximation:
        // For k = 10, ρ₀ = .7, ρ₁ = .8, a two-tailed rate of .05 and a power of .8: 2k/(k − 1) is
        // 2.222, (1.960 + 0.842)² is 7.849 and (ln 1.5)² is 0.1644. That gives 106.1, and with the
        // 2 added 108.1, so N is 109.
        return {"Bonett's normal approximation, the formula the calculator computes.",
                "Bonett's formula " + text(referenceOf(method))
                    + ", which the calculator computes: N = ⌈2k/(k − 1) · (z₁ + z₂)² / (ln δ)² "
                    + "+ 2⌉ with δ = (1 − ρ₀)/(1 − ρ₁), and its power Φ(d − z₁) + Φ(−d − z₁) with "
                    + "d = √((N − 2)(k − 1)/(2k)) · |ln δ|, the second term only when two-tailed; "
                    + "with independent groups, Bonett's z test " + text(twoGroupReference)
                    + ". It differs from the exact answer most for small effects and when "
                    + "the alternative lies below the null value, where it usually asks for too "
                    + "few subjects; the line under the answer gives the exact power of its "
                    + "number."};
    }
    return {};
}

Explanation explain(Criterion criterion)
{
    switch (criterion) {
    case Criterion::TwoStage:
        // At a sample alpha equal to ρ the width is (1 − ρ)·D, and this criterion asks only that
        // this be no more than the width wanted. A study whose sample alpha falls below ρ gets a
        // wider interval.
        return {"The interval is as wide as asked when the sample alpha equals the planning value.",
                "As published " + text(referenceOf(criterion))
                    + ": the interval is as wide as asked when the sample alpha equals the "
                    + "planning value. About half the time it comes out wider."};
    case Criterion::ExpectedWidth:
        // The factor (n − 1)/(n − 3) is the mean of 1/F, since 1/F has n − 1 denominator degrees
        // of freedom. It is above 1 and needs n > 3: at n = 21 it is 20/18, or 1.11, so this
        // criterion asks for somewhat more than the width at the planning value does.
        return {"The interval's width on average is at most the width asked.",
                "The expected width of Feldt's interval, (1 − ρ)·D·(n − 1)/(n − 3), is at most "
                "the width asked "
                    + text(referenceOf(criterion))
                    + ". A single study's interval still comes out wider nearly half the time."};
    case Criterion::Assurance:
        // The condition on F follows from the width: 1 − α̂ equals (1 − ρ)/F, so (1 − α̂)·D ≤ w
        // holds exactly when F ≥ (1 − ρ)·D / w. The chance wanted is therefore a single upper tail
        // of F.
        return {"The interval is at most as wide as asked with the chance the Assurance box gives.",
                "The chance that Feldt's interval is no wider than asked, P(F ≥ (1 − ρ)·D / w), "
                "is at least the "
                    + caption(Input::Assurance) + ", exactly under the model "
                    + text(referenceOf(criterion))
                    + ". Of the three criteria, this one alone says how often a study's interval "
                    + "will be too wide."};
    }
    return {};
}

Explanation explain(Design design)
{
    switch (design) {
    case Design::Independent:
        // The size of group 2 is not an answer of its own: it follows from group 1 and the ratio,
        // with a floor. Both methods are open to this design, which is why the text refers to the
        // Method box.
        return {"Two groups of different subjects, each with its own items, alpha and size.",
                "The alphas come from two groups of different subjects, each with its own "
                "number of items; group 2 has ⌈R·n₁⌉ subjects for the "
                    + caption(Input::SizeRatio) + ", R, and at least " + groupedText(smallestGroup)
                    + ". The answer gives both groups, by the exact test of "
                    + "W = (1 − α̂₁)/(1 − α̂₂) or by Bonett's z test " + text(twoGroupReference)
                    + ", as the Method says. The report warns against Feldt's (1969) F "
                    + "test, which ignores the numbers of items."};
    case Design::SameSubjects:
        // With 10 items in each scale, alphas of .8 and .7, ρ₁₂ = .748, a two-tailed rate of .05
        // and a power of .8, the bracket is 2.222 + 2.222 − 2.238 = 2.206 and the squared
        // logarithm is 0.1644. The formula gives 107.3, so n is 108.
        return {"One group of subjects answering two scales.",
                "The same subjects answer both scales, whose totals correlate ρ₁₂; under the "
                "model ρ₁₂ cannot pass √(ρ₁ρ₂). The answer is the delta method's "
                "n = ⌈2 + (z₁ + z₂)²·[2k₁/(k₁ − 1) + 2k₂/(k₂ − 1) − 4ρ₁₂²] / "
                "ln²((1 − ρ₁)/(1 − ρ₂))⌉ whatever the Method, with the exact power at that n of "
                "the test with ρ₁₂ known beside it "
                    + text(sameSubjectsReference)
                    + ". After the study, run the z test of ln((1 − α̂₁)/(1 − α̂₂)) with the "
                    + "totals' sample correlation, not Feldt's (1980) t test, which rejects "
                    + "equal alphas too often."};
    }
    return {};
}

Explanation explain(Comparison comparison)
{
    switch (comparison) {
    case Comparison::None:
        // With this option the inputs of a second alpha play no part, so the text promises only
        // the results for the obtained alpha itself.
        return {"No second alpha: the obtained alpha's intervals and test alone.",
                "The tab gives the intervals for the obtained alpha and Feldt's test of H0 "
                "alone."};
    case Comparison::Independent:
        // Two tests are given, the exact one first. The text points to the tab that plans the same
        // comparison, so a study planned there can be tested here in the same way.
        return {"A second alpha from an independent group of other subjects.",
                "The second alpha comes from other subjects, with its own items and size. The "
                "tab gives the exact p of W = (1 − α̂₁)/(1 − α̂₂) under its distribution with "
                "equal alphas, as "
                    + tabText(Question::TwoAlphas) + " plans it, then Bonett's z test "
                    + text(twoGroupReference) + "."};
    case Comparison::SameSubjects:
        // Only the log-ratio test applies here, as the two alphas come from the same subjects and
        // are not independent. The correlation of the totals carries that dependence into the
        // variance.
        return {"A second scale that the same subjects answered.",
                "The second alpha is that of another scale the same subjects answered, with its "
                "number of items and the correlation r of the two totals. The tab gives the "
                "log-ratio z test, z = ln((1 − α̂₁)/(1 − α̂₂)) / "
                "√([2k₁/(k₁ − 1) + 2k₂/(k₂ − 1) − 4r²]/(n − 2))."};
    }
    return {};
}

Explanation explain(simulation::Items items)
{
    // The end of a sentence shared by both five-point options. It begins with a comma because it
    // follows straight on the percent sign that ends the list of shares.
    const std::string cut = ", cut from normal variables whose correlation is chosen so that the "
                            "five-point scores have exactly the alpha planned.";
    switch (items) {
    case simulation::Items::Normal:
        // This option puts the methods under the conditions they are derived for, so a gap larger
        // than the Monte Carlo error would speak against the calculation and not against the
        // scores.
        return {"Normal item scores, as every method assumes.",
                "Normal item scores with equal variances and covariances: the check shows each "
                "method under its own assumptions, up to the Monte Carlo error."};
    case simulation::Items::FivePointSymmetric:
        // The shares are worked out from the simulation's own categories, so the percentages
        // quoted are those that are drawn.
        return {"Rating-scale items scored 1 to 5, spread symmetrically about the middle.",
                "Scores 1 to 5 in the shares " + sharesText(items) + cut};
    case simulation::Items::FivePointSkewed:
        // Differs from the symmetric option in its shares and in the warning at the end, which the
        // assumptions section of the help page backs with a quoted run.
        return {"Rating-scale items scored 1 to 5, most of them low.",
                "Scores 1 to 5 in the shares " + sharesText(items) + cut
                    + " Such items are far from normal, and show where the methods stop holding."};
    }
    return {};
}

namespace {

// A run of the Power example's check with skewed five-point items and the default seed, which
// the help quotes rather than drawing its samples each time it is opened.
constexpr simulation::SimulationCounts skewedCounts{
    .replications = 10'000, .rejections = 8258, .falseRejections = 652, .covered = 9270};

// Replaces the three characters that HTML would read as markup in the text of an element. Quotes
// stay as they are, so the result is meant for text between tags and not for attribute values. The
// bytes of multi-byte UTF-8 characters match none of the cases and pass unchanged.
std::string escaped(std::string_view plain)
{
    std::string html;
    // The plain length is a lower bound of the result's, since replacements only lengthen it. Most
    // texts then need few further allocations.
    html.reserve(plain.size());
    for (const char c : plain) {
        // The text is read once and the result is never scanned again, so the ampersand that
        // begins "&lt;" is not itself replaced. Running the function twice over a text would show
        // the entities to the reader.
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        default:
            html += c;
        }
    }
    return html;
}

// Wraps content that is HTML already, so plain text has to go through escaped first. The same tag
// name opens and closes the element, which leaves no room for attributes.
std::string tagged(std::string_view tag, std::string_view html)
{
    return "<" + text(tag) + ">" + text(html) + "</" + text(tag) + ">";
}

// Takes plain text and escapes it, unlike tagged. The tag sets the level: "h2" for the sections of
// the page, "h3" for the parts within them.
std::string heading(std::string_view tag, std::string_view plain)
{
    return tagged(tag, escaped(plain));
}

// Takes plain text, line breaks included, and makes one paragraph of it. A text that may hold
// several paragraphs goes through paragraphsHtml.
std::string paragraph(std::string_view plain)
{
    return tagged("p", escaped(plain));
}

// Each paragraph of a plain text, as the What's This? texts are written, as one of HTML.
std::string paragraphsHtml(std::string_view plain)
{
    std::string html;
    // Each round removes at least one character, so the loop ends. An empty text gives no
    // paragraph at all.
    while (!plain.empty()) {
        // When no separator is left, find gives npos and the minimum turns it into the length, so
        // the last paragraph takes the rest of the text.
        const std::size_t end = std::min(plain.find("\n\n"), plain.size());
        html += paragraph(plain.substr(0, end));
        // Skips the paragraph and its separator. For "a\n\nb" the first round removes 3 characters
        // and leaves "b"; in the second, end + 2 is 3 but only 1 character is left. The minimum is
        // needed, since removing more than the view holds is undefined.
        plain.remove_prefix(std::min(end + 2, plain.size()));
    }
    return html;
}

// A row of cells that are HTML already.
std::string rowHtml(std::initializer_list<std::string> cells, std::string_view tag = "td")
{
    std::string html;
    // The cells are joined as they come, in order, all with the same tag. Callers escape their
    // values first, and pass "th" for a row of headings.
    for (const std::string &cell : cells)
        html += tagged(tag, cell);
    return tagged("tr", html);
}

// A caption in bold, then its text.
std::string namedHtml(std::string_view name, std::string_view whatsThis)
{
    // Both arguments are plain text and are escaped here. The name gets a paragraph of its own, so
    // the explanation can run to several paragraphs after it.
    return tagged("p", tagged("b", escaped(name))) + paragraphsHtml(whatsThis);
}

// The help page's form of a choice: a heading, the intro and a list of the options.
// explain(Control) gives the same parts as plain paragraphs.
std::string choiceHtml(Control control, std::string_view name)
{
    const std::optional<Choice> choice = choiceOf(control);
    // A control without options gives an empty string, which adds nothing to the page.
    if (!choice)
        return {};
    std::string options;
    // An option's explanation becomes a single list item and is not split into paragraphs, so a
    // blank line inside it would show as no more than a space.
    for (const auto &[option, explanation] : choice->options)
        options
            += tagged("li", tagged("b", escaped(option)) + ": " + escaped(explanation.whatsThis));
    return heading("h3", name) + paragraphsHtml(choice->intro) + tagged("ul", options);
}

// A proportion to three decimals, as the simulation's result writes a share: ".065".
std::string thousandths(double share)
{
    // Both arguments ask for three decimals, so trailing zeros stay. The skewed run's 652 false
    // rejections in 10,000 are .0652, written "0.065" and then ".065".
    std::string written = decimalText(share, 3, 3);
    // Only a leading "0." loses its zero. A share of 1 begins with "1." and keeps its digit.
    if (written.starts_with("0."))
        written.erase(0, 1);
    return written;
}

// Gives the rest of a sentence that starts with the tab's name and a colon, hence the small first
// letters and the full stops at the end.
std::string purposeOf(Question question)
{
    switch (question) {
    case Question::Test:
        return "the subjects needed to test H0: α = ρ₀ against H1: α = ρ₁.";
    case Question::Power:
        return "the power that a given number of subjects gives that test.";
    case Question::Precision:
        return "the subjects needed for a confidence interval of alpha of a chosen width around a "
               "planning value, by one of the criteria below.";
    case Question::TwoAlphas:
        return "the subjects needed to test that two alphas differ, in two independent groups or "
               "in two scales that the same subjects answer.";
    case Question::Obtained:
        return "after the study, the intervals for the alpha obtained, each approximate one with "
               "its exact coverage, Feldt's test of H0, and a test of its difference from a "
               "second alpha; item scores can be read to fill its inputs.";
    }
    return {};
}

std::string overviewHtml()
{
    // Every question gives one list item, the ones for planning and the one for after the study,
    // in the order of allQuestions.
    std::string questionsHtml;
    for (const Question question : allQuestions)
        questionsHtml += tagged(
            "li", tagged("b", escaped(tabOf(question))) + ": " + escaped(purposeOf(question)));
    // A sample size made up only for its wording: with the outcome set to TooLarge, sampleSizeText
    // gives the same words that a tab shows for such an answer, and the help quotes them.
    const SampleSize past{.outcome = SampleSize::Outcome::TooLarge};
    // The rules for typed values and written numbers are illustrated with values formatted by the
    // model itself, so the examples show the format in use. The report's explanation closes the
    // section, as it belongs to no single input or choice.
    return heading("h2", "What the planner does")
        + paragraph("The planner answers the questions of a study about coefficient alpha, the "
                    "internal-consistency reliability of a scale. Each question is a tab, "
                    "answered again at every change of an input:")
        + tagged("ul", questionsHtml)
        + paragraph("Every sample size comes with the number to recruit for the expected "
                    "dropout. Equal alphas have no finite sample size, and the tab says so in "
                    "words; an answer past "
                    + groupedText(largestSampleSize) + " subjects reads \"" + sampleSizeText(past)
                    + "\".")
        + paragraph("What is typed is what is used. A comma reads as a decimal point as well as a "
                    "full stop. A value outside an input's limits is not clipped: the box keeps "
                    "it, marked, a message names the limits, and the answers read \""
                    + text(waitingText)
                    + "\" until it is corrected. An input holds exactly the decimals its box "
                      "shows, and its arrows step in them.")
        + paragraph("Numbers are written as a methods section writes them: no digit before the "
                    "point of a value that cannot exceed 1 ("
                    + valueText(Input::TypeOneRate, 0.05) + "), thousands grouped from "
                    + groupedText(10'000) + " on, and a power with " + std::to_string(powerDecimals)
                    + " decimals, so that the " + tabText(Question::Power) + " tab confirms the "
                    + tabText(Question::Test) + " tab's answer.")
        + namedHtml(captions::report, explain(Control::Report).whatsThis);
}

// Describes each input once, at the first place it appears: the shared ones under the study's
// heading, the others under the first question that reads them. Later questions only name the ones
// they read again.
std::string inputsHtml()
{
    std::string html = heading("h2", "The inputs") + heading("h3", captions::study)
        + paragraph("Shown once, above the questions, and read by each question that needs them.");
    // Starts as the shared inputs and grows as the questions are gone through, so it holds what
    // has been explained so far. Within this function the name hides the helper function
    // described.
    std::vector<Input> described = sharedInputs();
    for (const Input input : described)
        html += namedHtml(caption(input), explain(input).whatsThis);
    for (const Question question : allQuestions) {
        // The question about an obtained alpha has its own list of inputs, and the other questions
        // keep theirs in their specs. The same distinction is made in inputsTableHtml.
        const std::span<const Input> inputs
            = question == Question::Obtained ? obtainedInputs() : specOf(question).inputs;
        // The new explanations are held back until the inputs read again are known, because the
        // sentence naming those comes before them on the page.
        std::string own;
        std::vector<std::string> again;
        for (const Input input : inputs) {
            // Shared inputs were explained at the top, and that paragraph already says the
            // questions read them, so they are not named again either.
            if (specOf(input).shared)
                continue;
            // An input explained under an earlier question is only named here. The order of
            // allQuestions therefore decides under which tab an explanation stands.
            if (std::find(described.begin(), described.end(), input) != described.end()) {
                again.push_back(caption(input));
                continue;
            }
            // Recorded at once, so the questions that follow find it and do not explain it a
            // second time.
            described.push_back(input);
            own += namedHtml(caption(input), explain(input).whatsThis);
        }
        html += heading("h3", tabOf(question));
        // A question that reads nothing explained before gets no such sentence, which would
        // otherwise end in an empty list.
        if (!again.empty())
            html += paragraph("Read here too, as above: " + listed(again) + ".");
        html += own;
    }
    // The actions that fill inputs from scores or from another input come last. The pairs sit in a
    // braced list, so all of them need the same deduced type, and the captions therefore have to
    // share one.
    for (const auto &[name, control] :
         {std::pair{captions::openScores, Control::OpenScores},
          std::pair{captions::pasteScores, Control::PasteScores},
          std::pair{captions::useForPlanning, Control::UseForPlanning}})
        html += namedHtml(name, explain(control).whatsThis);
    return html;
}

std::string choicesHtml()
{
    // Covers the choices that shape an answer. The choice of simulated items is left to
    // simulationHtml, where the other settings of the check are explained.
    return heading("h2", "Methods, criteria, designs and comparisons")
        + paragraph("Each choice's box lists its options with what each one promises.")
        + choiceHtml(Control::Tails, captions::tails)
        + choiceHtml(Control::Method, captions::method)
        + choiceHtml(Control::Criterion, captions::criterion)
        + choiceHtml(Control::Design, captions::design)
        + choiceHtml(Control::Comparison, captions::secondAlpha);
}

// The example's inputs on the Power tab: the same test at the subjects the exact test needs.
Plan powerExample()
{
    // Works on a plan of its own, so setting the subjects and the question here leaves the other
    // examples as they are.
    Plan plan = examplePlan();
    // The answer is calculated by the Test question from the same inputs, before the plan is
    // turned to Power. The two worked examples therefore stay in step when the example plan
    // changes.
    const Answer needed = specOf(Question::Test).answer(plan.inputs);
    // An answer can hold something other than a sample size, and a sample size need not be finite.
    // In either case the example plan's own number of subjects stays in place.
    if (const SampleSize *size = std::get_if<SampleSize>(&needed);
        size && size->outcome == SampleSize::Outcome::Finite)
        plan.inputs[Input::Subjects] = double(size->n);
    plan.question = Question::Power;
    return plan;
}

// Puts the kept counts together with the question they answer, as if the run had just ended. The
// counts belong to the Power example, these items and this seed; a change to the example plan, the
// seed or the way samples are drawn makes them stale, and they then have to be drawn again.
simulation::SimulationRun skewedRun()
{
    Plan plan = powerExample();
    plan.simulation.items = simulation::Items::FivePointSkewed;
    plan.simulation.seed = simulation::defaultSeed;
    // Taken from the counts themselves, so the number of replications in the question and in the
    // result agree.
    plan.simulation.replications = skewedCounts.replications;
    // The plan is turned into the question of a simulation. If it gives none, a default question
    // stands in, so the page can still be built.
    return {simulationCheck(plan).value_or(simulation::SimulationQuestion{}), skewedCounts};
}

std::string assumptionsHtml()
{
    std::vector<std::string> sentences;
    // Collects a sentence unless the same text is there already, and keeps the order of first
    // appearance. Several combinations below share their assumptions, and the list should give
    // each sentence once.
    const auto add = [&sentences](Question question, Inputs inputs) {
        std::string sentence = assumptionsText(question, inputs);
        if (std::find(sentences.begin(), sentences.end(), sentence) == sentences.end())
            sentences.push_back(std::move(sentence));
    };
    const Inputs example = examplePlan().inputs;
    for (const Question question : {Question::Test, Question::Precision, Question::TwoAlphas}) {
        // Both methods are tried for every question. Where the method makes no difference to the
        // sentence, the second one is dropped as a repeat.
        for (const Method method : allMethods) {
            Inputs inputs = example;
            inputs.method = method;
            add(question, inputs);
        }
    }
    // The design with the same subjects is added once, outside the loop over the methods, as its
    // text on this page says it has one method.
    Inputs same = example;
    same.design = Design::SameSubjects;
    add(Question::TwoAlphas, same);
    // After the study the assumptions depend on the second alpha, so each kind of comparison is
    // asked for in turn.
    for (const Comparison comparison : allComparisons) {
        Inputs inputs = example;
        inputs.comparison = comparison;
        add(Question::Obtained, inputs);
    }
    std::string list;
    for (const std::string &sentence : sentences)
        list += tagged("li", escaped(sentence));

    const simulation::SimulationRun run = skewedRun();
    // The rate is that of the quoted run, and the F test's error rates further down are worked out
    // at the same rate, so the figures in this section can be compared with each other.
    const double rate = run.question.typeOneRate;
    // The sentences around the result read the items and the seed from the run and not from fixed
    // words. The observed error rate is the share of false rejections, 652 / 10,000, set beside
    // the rate that was asked for.
    std::string html = heading("h2", "What the methods assume")
        + paragraph("Every method here assumes " + text(itemsAssumed)
                    + ". Each report ends with what its method assumes:")
        + tagged("ul", list)
        + paragraph("Items with few categories, skewed scores, or unequal variances and "
                    "covariances change the sampling distribution that the tests and intervals "
                    "rest on. The simulation shows by how much. For the "
                    + tabText(Question::Power) + " example below, with "
                    + text(captions::simulationItems) + " set to \""
                    + text(simulation::itemsText(run.question.items)) + "\" and the seed "
                    + std::to_string(run.question.seed) + ", it gave:")
        + tagged("p", tagged("i", escaped(simulation::resultText(run))))
        + paragraph("With these items the exact test's Type I error rate is "
                    + thousandths(double(run.counts.falseRejections)
                                  / double(run.counts.replications))
                    + " rather than " + valueText(Input::TypeOneRate, rate)
                    + ": its assumptions no longer hold.");

    // Both groups get this many subjects, so the rates listed differ only through the number of
    // items.
    constexpr std::int64_t subjects = 100;
    std::vector<std::string> rates;
    // The two groups always have equally long scales here. The three lengths show how the error
    // rate moves with the number of items, which the F test does not take into account.
    for (const std::int64_t items : {2, 10, 20}) {
        // The argument is complete before it is added, so the vector is still empty only for the
        // first rate. The list then reads "… with 2 items in each, … with 10 and … with 20", the
        // unit given once.
        rates.push_back(
            proportionText(feldtFTestSize(items, subjects, items, subjects, rate, Tails::Two), 3)
            + " with " + groupedText(items) + (rates.empty() ? " items in each" : ""));
    }
    return html
        + paragraph("Two tests in common use miss their Type I error rate even where the "
                    "assumptions hold. Feldt's (1969) F test of two independent alphas ignores "
                    "the numbers of items: two-tailed at "
                    + valueText(Input::TypeOneRate, rate) + " with " + groupedText(subjects)
                    + " subjects in each group, its Type I error rate under the model is "
                    + listed(rates)
                    + ". Feldt's (1980) t test for two scales the same subjects answered rejects "
                      "equal alphas too often as well. The reports on "
                    + tabText(Question::TwoAlphas) + " warn against both.");
}

std::string simulationHtml()
{
    // Follows the order of use: what the check does, then the items, the replications and the seed
    // it is set up with, then what becomes of its result.
    return heading("h2", "Checking an answer by simulation")
        + paragraphsHtml(explain(Control::Simulate).whatsThis)
        + choiceHtml(Control::SimulationItems, captions::simulationItems)
        + namedHtml(captions::replications, explain(Control::Replications).whatsThis)
        + namedHtml(captions::seed, explain(Control::Seed).whatsThis)
        + namedHtml(captions::includeInReport, explain(Control::IncludeInReport).whatsThis);
}

// The example plan's first table on the Test tab.
std::string exampleTableHtml()
{
    // The inputs, the table's ranges and its title all come from one plan, so the title describes
    // the numbers under it.
    const Plan plan = examplePlan();
    const QuestionSpec &question = specOf(Question::Test);
    // The plan keeps one table setup for each question, at the position of the question's
    // enumerator.
    const TableSetup &setup = plan.tables[std::size_t(Question::Test)];
    // A setup holds ranges, and values turns each into the list of numbers the rows or columns run
    // through. The loops below use these lists for the headings and the cells alike.
    const std::vector<double> rows = values(setup.rows);
    const std::vector<double> columns = values(setup.columns);
    // The corner cell names both inputs, the one down the rows before the backslash and the one
    // across the columns after it.
    std::string header
        = tagged("th", escaped(caption(setup.rowInput) + " \\ " + caption(setup.columnInput)));
    for (const double column : columns)
        header += tagged("th", escaped(valueText(setup.columnInput, column)));
    std::string html = tagged("tr", header);
    for (const double row : rows) {
        // The row's own value stands first as a heading cell, under the corner cell, which keeps
        // the answers below their columns.
        std::string cells = tagged("th", escaped(valueText(setup.rowInput, row)));
        for (const double column : columns) {
            // Each cell is answered with the plan's inputs, the two table inputs replaced by the
            // row's and the column's value. The last argument is false, as it is for tableTitle
            // below; the two have to agree, or the title would describe other numbers than the
            // cells hold.
            cells += tagged("td",
                            escaped(cellText(tableCell(question, plan.inputs, setup.rowInput, row,
                                                       setup.columnInput, column, false))));
        }
        html += tagged("tr", cells);
    }
    return paragraph("The example plan's table on " + tabText(Question::Test)
                     + ", whose first line reads:")
        + tagged("p",
                 tagged("i",
                        escaped(tableTitle(question, plan.inputs, setup.rowInput, setup.columnInput,
                                           false))))
        + tagged("table", html);
}

std::string readingHtml()
{
    // An illustration for the sentence on plain digits. It has to be 10,000 or more, since smaller
    // numbers are not grouped and the two ways of writing it would look the same.
    constexpr std::int64_t subjects = 19'491;
    // Only the rows' text is quoted, because the columns' text is the same with the two directions
    // exchanged.
    return heading("h2", "Reading the curve and the table") + heading("h3", captions::chart)
        + paragraphsHtml(explain(Control::Chart).whatsThis) + heading("h3", captions::table)
        + paragraph("The table gives the answer over two inputs that you choose, one in \""
                    + text(captions::tableRows) + "\" and one in \"" + text(captions::tableColumns)
                    + "\".")
        + namedHtml(captions::tableRows, explain(Control::TableRows).whatsThis)
        + namedHtml(captions::allowForDropout, explain(Control::AllowForDropout).whatsThis)
        + paragraph(text(captions::copyTable)
                    + " puts the table on the clipboard as tab-separated text for a spreadsheet, "
                      "and "
                    + text(captions::saveTable)
                    + " writes it as CSV in UTF-8. Both start with a line that says what the "
                      "table answers and every input it holds fixed, then a header row naming "
                      "the two inputs. Numbers of subjects are plain digits ("
                    + std::to_string(subjects) + ", never " + groupedText(subjects)
                    + ") and decimals have full stops, so that a spreadsheet reads them as "
                      "numbers.")
        + exampleTableHtml();
}

std::string roundingHtml()
{
    // Chosen just below .85: rounded to the nearest at two, three or four decimals it would read
    // as .85, while rounding down keeps it below. The sentence shows that a target which is not
    // reached does not read as reached.
    constexpr double power = 0.84996;
    return heading("h2", "Rounding") + paragraph(roundingNote)
        + paragraph("A power is given to " + std::to_string(powerDecimals)
                    + " decimals and a chance to two, each rounded down: a power of "
                    + proportionText(power, 5) + " reads " + powerText(power) + ", not "
                    + valueText(Input::Power, 0.85)
                    + ". After the study the coverage of an approximate interval is rounded down "
                      "to a tenth of a percent. Each tab says so once, beside the first power or "
                      "chance it shows.");
}

// An input's value as the example gives it, the Type I error rate with its tails or the
// confidence of the interval.
std::string exampleValue(Question question, Input input, const Inputs &inputs)
{
    // The value is formatted as its box shows it, and then gets its unit or its tails where it has
    // them.
    std::string value = valueText(input, inputs[input]);
    if (!specOf(input).unit.empty())
        value += text(noBreakSpace) + text(specOf(input).unit);
    // Most of the work is done for an input that does not depend on the tails. The rest adds how
    // the rate is used, which the number alone does not tell.
    if (!specOf(input).takesTails)
        return value;
    // The obtained question is tested for first, so specOf is not asked about it. Its results are
    // intervals, as are those of a question that is always two-sided, and for these the rate is
    // better read as a confidence.
    const bool interval = question == Question::Obtained || specOf(question).sides == Sides::Two;
    // A rate of .05 is followed by the confidence of its interval in brackets, or by the words for
    // one or two tails after a comma.
    return value
        + (interval ? " (" + confidenceText(question, inputs) + ")"
                    : ", " + text(tailsText(inputs.tails)));
}

std::string inputsTableHtml(Question question, const Inputs &inputs)
{
    const std::span<const Input> all
        = question == Question::Obtained ? obtainedInputs() : specOf(question).inputs;
    std::string html = rowHtml({"Input", "Value"}, "th");
    for (const Input input : all) {
        // Inputs that the current choices leave unread get no row, such as those of the other
        // design. The obtained question is checked by whether the input is enabled, the others by
        // whether their spec reads it; only the branch chosen is evaluated.
        if (question == Question::Obtained ? isEnabled(question, input, inputs)
                                           : isRead(specOf(question), input, inputs))
            html += rowHtml(
                {escaped(caption(input)), escaped(exampleValue(question, input, inputs))});
    }
    // Dropout gets its row here, apart from the loop, and only when it is above zero.
    // planExampleHtml uses the same condition for the number to recruit, so the input and the
    // answer it leads to appear together.
    if (question != Question::Obtained && inputs[Input::Dropout] > 0)
        html += rowHtml({escaped(caption(Input::Dropout)),
                         escaped(exampleValue(question, Input::Dropout, inputs))});
    // The method is listed only where the question reads it and the inputs do not already settle
    // it. A row in the other cases would suggest a choice that changes nothing.
    if (readsMethod(question) && !fixedMethod(question, inputs))
        html += rowHtml({escaped(captions::method), escaped(methodText(inputs.method))});
    if (question == Question::TwoAlphas)
        html += rowHtml({escaped(captions::design), escaped(designText(inputs.design))});
    if (question == Question::Obtained)
        html += rowHtml(
            {escaped(captions::secondAlpha), escaped(comparisonText(inputs.comparison))});
    return tagged("table", html);
}

// An answer under its caption, as the tab shows it; the answer is HTML already.
std::string answerHtml(std::string_view caption, std::string_view answer)
{
    // The caption is plain text and is escaped here, while the answer may carry tags such as bold
    // and is left alone. The parameter hides the function caption within this body.
    return tagged("p", escaped(caption) + ": " + text(answer));
}

std::string reportHtml(const Plan &plan)
{
    // The report is the text planReport gives for the plan, the one a user would copy, so the
    // example shows its real wording.
    return tagged("p", tagged("b", escaped(captions::report))) + paragraph(planReport(plan));
}

// A planning question's example: its inputs, its answer and what the tab gives beside it, and
// its report.
std::string planExampleHtml(const Plan &plan)
{
    // This is for the planning questions, which have a spec with an answer, a caption and a note.
    // The obtained question is shown by obtainedExampleHtml instead.
    const QuestionSpec &question = specOf(plan.question);
    const Inputs &inputs = plan.inputs;
    // Calculated once and used both for the answer and for the number to recruit, so the two lines
    // rest on the same result.
    const Answer answer = question.answer(inputs);
    std::string html = inputsTableHtml(plan.question, inputs)
        + answerHtml(question.answerCaption, tagged("b", escaped(answerText(answer))));
    if (inputs[Input::Dropout] > 0)
        html
            += answerHtml(captions::recruitAnswer, escaped(recruitText(recruitOf(answer, inputs))));
    // What the tab gives beside its answer, one paragraph for each line.
    for (const std::string &line : detailsOf(plan.question, inputs))
        html += paragraph(line);
    // The note and the warning can each be empty, and an empty one is passed over so that it
    // leaves no blank paragraph. The note comes first.
    for (const std::string &note : {question.note(inputs), warningOf(plan.question, inputs)}) {
        if (!note.empty())
            html += paragraph(note);
    }
    return html + reportHtml(plan);
}

std::string precisionExampleHtml()
{
    Plan plan = examplePlan();
    plan.question = Question::Precision;
    // These values can be met: around .75 the widest interval that fits between 0 and 1 is twice
    // .25, or .5, and .15 is well within it.
    plan.inputs[Input::PlanningAlpha] = 0.75;
    plan.inputs[Input::Width] = 0.15;
    const QuestionSpec &question = specOf(Question::Precision);
    std::string rows = rowHtml({"Criterion", escaped(question.answerCaption), "Beside it"}, "th");
    // Each criterion, the assurance at two levels.
    for (const auto &[criterion, assurance] :
         {std::pair{Criterion::TwoStage, 0.8}, std::pair{Criterion::ExpectedWidth, 0.8},
          std::pair{Criterion::Assurance, 0.8}, std::pair{Criterion::Assurance, 0.9}}) {
        // Every row starts from a fresh copy of the plan's inputs, so a criterion set for one row
        // does not reach the next or the report at the end.
        Inputs inputs = plan.inputs;
        inputs.criterion = criterion;
        // The assurance is set in every round, but it is read with the Assurance criterion alone.
        // The .8 beside the first two criteria has no effect on their answers.
        inputs[Input::Assurance] = assurance;
        std::string details;
        // The details share one table cell here, so they are joined with semicolons where
        // planExampleHtml gives each a paragraph.
        for (const std::string &line : detailsOf(Question::Precision, inputs))
            details += (details.empty() ? "" : "; ") + line;
        std::string name = text(criterionText(criterion));
        // The Assurance criterion appears twice, at .8 and at .9, and its level is added to the
        // name to tell the rows apart.
        if (criterion == Criterion::Assurance)
            name += " " + valueText(Input::Assurance, assurance);
        rows += rowHtml(
            {escaped(name), escaped(answerText(question.answer(inputs))), escaped(details)});
    }
    // The sentence, the table of inputs and the report use the plan itself, with the criterion it
    // came with. The table of criteria between them is the only part that varies it.
    return paragraph("A " + confidenceText(Question::Precision, plan.inputs) + " of width "
                     + valueText(Input::Width, plan.inputs[Input::Width]) + " around "
                     + valueText(Input::PlanningAlpha, plan.inputs[Input::PlanningAlpha])
                     + ", by each criterion:")
        + inputsTableHtml(Question::Precision, plan.inputs) + tagged("table", rows)
        + reportHtml(plan);
}

std::string twoAlphasExamplesHtml()
{
    Plan independent = examplePlan();
    independent.question = Question::TwoAlphas;
    // A reference into the plan, so the assignments below change the plan itself. A copy would
    // leave the example plan's values in place.
    Inputs &groups = independent.inputs;
    groups[Input::Items1] = 10;
    groups[Input::Items2] = 10;
    groups[Input::Alpha1] = 0.7;
    groups[Input::Alpha2] = 0.8;
    // Group 2 is planned at twice the size of group 1, which the sentence introducing the example
    // also says. The two have to be changed together.
    groups[Input::SizeRatio] = 2;
    groups[Input::Power] = 0.8;
    // Made after the groups' inputs are set, so the second example starts from the first one's
    // plan, its power included. The scales' inputs are then set explicitly below.
    Plan same = withDesign(independent, Design::SameSubjects);
    Inputs &scales = same.inputs;
    scales[Input::ScaleItems1] = 10;
    scales[Input::ScaleItems2] = 10;
    scales[Input::ScaleAlpha1] = 0.8;
    scales[Input::ScaleAlpha2] = 0.7;
    // Close to the largest correlation these alphas allow: √(.8 × .7) is .7483, so .748 is
    // accepted and .749 would be refused. Lowering either alpha above needs a lower value here.
    scales[Input::Correlation] = 0.748;
    return paragraph(text(designText(Design::Independent)) + ", group 2 twice the size of group 1:")
        + planExampleHtml(independent) + paragraph(text(designText(Design::SameSubjects)) + ":")
        + planExampleHtml(same);
}

std::string obtainedExampleHtml()
{
    Plan plan = examplePlan();
    plan.question = Question::Obtained;
    // A reference to the plan's inputs, so the report at the end, which is given the plan, sees
    // the same values as the table and the intervals.
    Inputs &inputs = plan.inputs;
    inputs[Input::ObtainedAlpha] = 0.79;
    inputs[Input::Items] = 26;
    // With 26 items and 41 subjects the F distribution has 40 and 40 × 25 = 1000 degrees of
    // freedom.
    inputs[Input::ObtainedSubjects] = 41;
    // A rate of .1 gives 90 % intervals, 1 − .1, which the table shows beside the rate.
    inputs[Input::TypeOneRate] = 0.1;
    std::string html = paragraph("Feldt, Woodruff & Salih's (1987) example:")
        + inputsTableHtml(Question::Obtained, inputs);
    // Every interval method is shown under its own caption, as the tab does after a study, where
    // no single method is chosen.
    for (const IntervalMethod method : allIntervalMethods)
        html += answerHtml(intervalCaption(method), escaped(intervalText(inputs, method)));
    return html + answerHtml(nullTestCaption, escaped(nullTestText(inputs))) + reportHtml(plan);
}

std::string examplesHtml()
{
    Plan test = examplePlan();
    // Dropout is set on this plan alone, to bring out the number to recruit. powerExample starts
    // from its own example plan and is not affected.
    test.inputs[Input::Dropout] = 10;
    const Plan power = powerExample();
    // The examples follow the order of the tabs. The Power example takes its subjects from the
    // Test question's exact answer, so the reader can see one confirm the other.
    return heading("h2", "Worked examples")
        + paragraph("The numbers here are worked out as the tabs work them out, with the inputs "
                    "given.")
        + heading("h3", tabOf(Question::Test))
        + paragraph("The example plan, allowing for dropout:") + planExampleHtml(test)
        + heading("h3", tabOf(Question::Power))
        + paragraph("The same test with the "
                    + valueText(Input::Subjects, power.inputs[Input::Subjects])
                    + " subjects the exact test needs:")
        + planExampleHtml(power) + heading("h3", tabOf(Question::Precision))
        + precisionExampleHtml() + heading("h3", tabOf(Question::TwoAlphas))
        + twoAlphasExamplesHtml() + heading("h3", tabOf(Question::Obtained))
        + obtainedExampleHtml();
}

} // namespace

// Builds the whole page anew at each call, its examples calculated on the way. The order matters
// to the wording: the overview speaks of "the criteria below" and the assumptions of the "example
// below", so both have to stay ahead of what they refer to. The references come as HTML and are
// added without escaping.
std::string helpHtml()
{
    return overviewHtml() + inputsHtml() + choicesHtml() + assumptionsHtml() + simulationHtml()
        + readingHtml() + roundingHtml() + examplesHtml() + heading("h2", "References")
        + text(referencesHtml());
}

} // namespace model::planning::help
