#pragma once

#include <string>
#include <string_view>

#include "model/questions.h"
#include "model/simulation.h"

// What the planner says of itself, written once for both front ends: a tip and a longer text for
// every input and choice, and the whole help. The desktop shows a tip as a tooltip and the longer
// text as What's This?; the page as a title and as the text its aria-describedby names.
namespace model::planning::help {

struct Explanation
{
    std::string tip; // one sentence, for a tooltip or a title
    std::string whatsThis; // a paragraph or two of plain text
};

// The controls that are no input's box but have an explanation of their own.
enum class Control {
    Tails,
    Method,
    Criterion,
    Design,
    Comparison,
    AllowForDropout,
    TableRows,
    TableColumns,
    Chart,
    Replications,
    SimulationItems,
    Seed,
    Simulate,
    IncludeInReport,
    OpenScores,
    PasteScores,
    UseForPlanning,
    Report,
};
inline constexpr Control lastControl = Control::Report;

// Takes any named value; an explanation with empty texts for a value that is none of them.
Explanation explain(Input input);
Explanation explain(Control control);
// A choice's options, as the What's This? text of its box lists them: what each one promises.
Explanation explain(Tails tails);
Explanation explain(Method method);
Explanation explain(Criterion criterion);
Explanation explain(Design design);
Explanation explain(Comparison comparison);
Explanation explain(simulation::Items items);

inline constexpr std::string_view title = "Planning Help";

// The whole help as HTML in UTF-8, with headings, paragraphs, lists, tables and emphasis alone,
// which Qt's rich text and a browser show alike: every input; each method, criterion, design and
// comparison with what it promises; the assumptions and where they fail; what the simulation
// checks; how to read the curve and the table; the rounding of powers and chances; and worked
// examples of each question, their numbers worked out by the model as the window would show
// them.
std::string helpHtml();

} // namespace model::planning::help
