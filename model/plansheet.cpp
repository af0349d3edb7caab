/*
 * Turns a plan into the texts of a printed sheet. planSheet() passes the shown question and its
 * inputs to helpers that build the input rows, the answer rows and the notes, then adds titles,
 * report, references and footer. Nothing is kept between calls. Question::Obtained has no
 * QuestionSpec, so code that needs specOf(shown) must branch on it first.
 */
#include "model/plansheet.h"

#include <array>
#include <utility>

#include "model/captions.h"
#include "model/simulation.h"

namespace model::planning {

namespace {

// A value as its box shows it, with the unit its caption does not already give.
std::string shownValue(Input input, const Inputs &inputs)
{
    const InputSpec &spec = specOf(input);
    std::string text = valueText(input, inputs[input]);
    // The unit's text is searched for anywhere in the caption: a unit of "%" beside the caption
    // "Expected dropout (%)" gives a bare "12.5", not "12.5 %".
    if (!spec.unit.empty() && spec.caption.find(spec.unit) == std::string_view::npos)
        text.append(" ").append(spec.unit);
    return text;
}

// The inputs the window takes while the question is shown, in the order it shows them: the
// study's above every question, then the question's own, each choice before or beside the
// inputs it governs, shown even where it leaves none of them to read.
std::vector<SheetRow> inputRows(Question shown, const Inputs &inputs)
{
    std::vector<SheetRow> rows;
    const auto choice = [&rows](std::string_view caption, std::string_view text) {
        rows.push_back({std::string(caption), std::string(text)});
    };
    const bool obtained = shown == Question::Obtained;
    const auto value = [&](Input input) {
        if (!isEnabled(shown, input, inputs))
            return;
        rows.push_back({std::string(specOf(input).caption), shownValue(input, inputs)});
        if (specOf(input).takesTails) {
            // Sides::Two overrides the tails chosen, so Precision prints as two-sided even with
            // Tails::One. Testing obtained first keeps specOf() from reading past its table.
            const bool twoSided = !obtained && specOf(shown).sides == Sides::Two;
            choice(captions::tails, twoSided ? captions::twoSided : tailsText(inputs.tails));
        }
    };
    for (const Input input : sharedInputs())
        value(input);
    // A fixed method wins over the stored one: same subjects with Method::Exact chosen still print
    // the approximation.
    if (readsMethod(shown))
        choice(captions::method, methodText(fixedMethod(shown, inputs).value_or(inputs.method)));
    // Both branches leave out the shared inputs, which the loop above has already given rows.
    std::vector<Input> own;
    if (obtained) {
        for (const Input input : obtainedInputs()) {
            if (!specOf(input).shared)
                own.push_back(input);
        }
    } else {
        own = pageInputs(specOf(shown));
    }
    bool designShown = false;
    for (const Input input : own) {
        // Added before value() decides on the assurance, so Criterion::TwoStage still gets its
        // criterion row, without an assurance row after it.
        if (input == Input::Assurance)
            choice(captions::criterion, criterionText(inputs.criterion));
        // exchange() returns the old flag and sets it, so only the first input with a design adds
        // the row; testing designOf() first leaves the flag alone for other inputs.
        if (designOf(input) && !std::exchange(designShown, true))
            choice(captions::design, designText(inputs.design));
        if (input == Input::SecondObtainedAlpha)
            choice(captions::secondAlpha, comparisonText(inputs.comparison));
        value(input);
    }
    return rows;
}

std::vector<SheetRow> answerRows(Question shown, const Inputs &inputs)
{
    if (shown == Question::Obtained) {
        std::vector<SheetRow> rows;
        for (const IntervalMethod method : allIntervalMethods)
            rows.push_back({std::string(intervalCaption(method)), intervalText(inputs, method)});
        rows.push_back({std::string(nullTestCaption), nullTestText(inputs)});
        // differenceText() is empty without a comparison, which would leave a caption with nothing
        // beside it.
        if (inputs.comparison != Comparison::None)
            rows.push_back({std::string(differenceCaption), differenceText(inputs)});
        return rows;
    }
    const QuestionSpec &question = specOf(shown);
    // Computed once for both rows, so the subjects to recruit rest on the answer printed above
    // them.
    const Answer answer = question.answer(inputs);
    return {{std::string(question.answerCaption), answerText(answer)},
            {std::string(captions::recruitAnswer), recruitText(recruitOf(answer, inputs))}};
}

std::vector<std::string> notes(Question shown, const Inputs &inputs)
{
    std::vector<std::string> lines;
    if (std::string warning = warningOf(shown, inputs); !warning.empty())
        lines.push_back(std::move(warning));
    for (std::string &line : detailsOf(shown, inputs))
        lines.push_back(std::move(line));
    if (const std::string_view rounding = roundingNoteOf(shown, inputs); !rounding.empty())
        lines.emplace_back(rounding);
    return lines;
}

std::string simulationText(const Plan &plan)
{
    if (!plan.simulation.result)
        return {};
    const std::string result = simulation::resultText(*plan.simulation.result);
    // An empty result is returned as it is, so that the words about other inputs never stand
    // alone.
    if (result.empty() || resultIsCurrent(plan))
        return result;
    return std::string(captions::otherInputs) + result;
}

} // namespace

std::string dateText(Date date)
{
    static constexpr std::array<std::string_view, 12> months{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    // Checked before the index is formed: month 0 would become -1 and wrap to a huge std::size_t.
    if (date.month < 1 || date.month > 12)
        return {};
    return std::to_string(date.day) + " " + std::string(months[std::size_t(date.month - 1)]) + " "
        + std::to_string(date.year);
}

std::string pageText(int page, int pages)
{
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

PlanSheet planSheet(const Plan &plan, std::string_view fileName, std::string_view version,
                    Date date)
{
    const Question shown = plan.question;
    const Inputs &inputs = plan.inputs;
    PlanSheet sheet;
    sheet.title = "Tarnik plan: " + std::string(tabOf(shown));
    sheet.source = fileName.empty() ? std::string(sheet::untitled) : std::string(fileName);
    sheet.inputs = inputRows(shown, inputs);
    sheet.answers = answerRows(shown, inputs);
    sheet.notes = notes(shown, inputs);
    // For Obtained the chart, table and simulation texts stay empty, which PlanSheet defines as
    // having no such part.
    if (shown != Question::Obtained) {
        const QuestionSpec &question = specOf(shown);
        const std::array varied{chartOf(question, inputs).along};
        sheet.chartTitle = contextLine(question, inputs, varied);
        const auto index = std::size_t(shown);
        // plan.tables is indexed by the question's number; a question past its end gets no table
        // texts instead of a read out of bounds.
        if (index < plan.tables.size()) {
            const TableSetup &table = plan.tables[index];
            sheet.tableTitle = tableTitle(question, inputs, table.rowInput, table.columnInput,
                                          plan.tablesRecruit && recruits(question));
            sheet.tableCorner = tableCorner(table.rowInput, table.columnInput);
            const InputSpec &rows = specOf(table.rowInput);
            const InputSpec &columns = specOf(table.columnInput);
            sheet.tableProblem
                = tableProblemText(checkTable(table.rows, rows.minimum, rows.maximum, table.columns,
                                              columns.minimum, columns.maximum),
                                   table.rowInput, table.columnInput);
        }
        sheet.simulation = simulationText(plan);
    }
    sheet.report = planReport(plan);
    sheet.referencesHtml = referencesHtml();
    sheet.footer = "Tarnik " + std::string(version);
    if (const std::string day = dateText(date); !day.empty())
        sheet.footer += ", " + day;
    return sheet;
}

} // namespace model::planning
