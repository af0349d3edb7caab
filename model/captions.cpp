/*
 * Builds the captions that need values filled in: what is wrong with a link, where a plan for
 * printing was written, and what a saved file is called. Slider and simulation limits are read
 * from their own tables, so the sentences follow when those change. The texts for single link
 * problems are fragments without a full stop, meant to be joined into one sentence.
 */
#include "model/captions.h"

#include "model/numbertext.h"
#include "model/simulation.h"
#include "model/sliderpositions.h"

namespace model::planning::captions {

namespace {

// The separator is left out while the text is still empty, so empty parts at the start leave no
// stray separator.
std::string joined(const std::vector<std::string> &parts, std::string_view between)
{
    std::string text;
    for (const std::string &part : parts)
        text.append(text.empty() ? "" : between).append(part);
    return text;
}

} // namespace

std::string linkIgnoredValue(std::string_view key, std::string_view text, std::string_view why)
{
    return std::string(key) + " \"" + std::string(text) + "\" (" + std::string(why) + ")";
}

std::string linkCutShort(const std::vector<std::string> &keys)
{
    return joined(keys, ", ") + " (missing: the link was cut short)";
}

// Expects at least one part, since an empty list would leave nothing between the colon and the
// full stop.
std::string linkIgnored(const std::vector<std::string> &each)
{
    return "Ignored from the link: " + joined(each, "; ")
        + ". The starting example is shown instead.";
}

std::string linkCalculatorProblem()
{
    std::vector<std::string> sliders;
    for (const SliderSpec &slider : sliderSpecs) {
        sliders.push_back(std::string(slider.key) + " " + std::to_string(slider.minimum) + " to "
                          + std::to_string(slider.maximum));
    }
    // The word "five" is fixed while the list follows sliderSpecs, so a change in the number of
    // sliders must be made here too.
    return "five positions: " + joined(sliders, ", ");
}

std::string linkTableProblem(const QuestionSpec &question)
{
    return "rows and columns: an input of the " + std::string(question.tab)
        + " tab and its from, to and step, twice";
}

std::string linkSimulationProblem()
{
    namespace ms = simulation;
    std::vector<std::string> items;
    for (const auto &named : ms::itemsNames)
        items.emplace_back(named.name);
    // The limits are converted to whole numbers because groupedText groups integers.
    const auto limits = [](const Limits &limits) {
        return groupedText(std::int64_t(limits.minimum)) + " to "
            + groupedText(std::int64_t(limits.maximum));
    };
    return "replications " + limits(ms::replicationLimits) + ", items " + oneOf(items) + ", seed "
        + limits(ms::seedLimits)
        + " and the report 1 or 0, then perhaps the six counts of a result for the answer shown, "
          "none above the replications";
}

std::string noViewerForPrint(std::string_view path)
{
    return "The plan is written as a PDF in " + std::string(path)
        + " for printing, but no program opens PDF files here. Open that file to print it.";
}

std::string oneOf(const std::vector<std::string> &names)
{
    return joined(names, " or ");
}

std::string fileName(Question question, std::string_view what, std::string_view extension)
{
    const std::string_view name = nameOf(question);
    // Without this check, a value that is no question would give a name starting with a hyphen.
    if (name.empty())
        return {};
    return std::string(name) + "-" + std::string(what) + "." + std::string(extension);
}

std::string fileName(const QuestionSpec &question, std::string_view what,
                     std::string_view extension)
{
    return fileName(question.question, what, extension);
}

} // namespace model::planning::captions
