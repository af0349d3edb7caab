/*
 * Puts a planning question's table into words: the title, the corner, the headings and the cells,
 * as CSV or tab-separated text, and the sentence shown when its ranges allow no table. The title
 * grows in steps, contextLine() listing what the table holds fixed and tableTitle() adding the
 * dropout. tableCell() works out one answer at a time, while tableText() calculates none and only
 * writes the cells it is handed, so these must be in its order. No state is kept between calls.
 */
#include "model/questions.h"

#include <algorithm>

#include "model/csvfield.h"
#include "model/numbertext.h"

namespace model::planning {

// The empty text means there is no problem. The two inputs are read only for OutsideLimits, whose
// sentence quotes the limits of both.
std::string tableProblemText(RangeProblem problem, Input rows, Input columns)
{
    switch (problem) {
    case RangeProblem::None:
        return {};
    case RangeProblem::Empty:
        return "No table: each step must be more than zero.";
    case RangeProblem::Backwards:
        return "No table: each range must run upwards, from its smaller value to its larger.";
    case RangeProblem::OutsideLimits:
        return "No table: each range must stay within its input's limits, " + limitsText(rows)
            + "; " + limitsText(columns) + ".";
    case RangeProblem::TooManyCells:
        return "No table: it would have more than " + groupedText(largestTable)
            + " cells. Take larger steps or narrower ranges.";
    case RangeProblem::TooManyDecimals:
        static_assert(tableDecimals == 4, "the words name the decimals");
        return "No table: from, to and step can have at most four decimals, as the table writes "
               "its values.";
    }
    // Reached only by a value that is none of the enumerators, since each case returns.
    return {};
}

namespace {

// The works the answer rests on, as its report cites them.
std::string_view referenceOf(const QuestionSpec &question, const Inputs &inputs)
{
    switch (question.question) {
    case Question::Test:
    case Question::Power:
        return referenceOf(inputs.method);
    case Question::Precision:
        return referenceOf(inputs.criterion);
    case Question::TwoAlphas:
        // The design is tested before the method, so for the same subjects the method has no
        // effect on the reference.
        if (inputs.design == Design::SameSubjects)
            return sameSubjectsReference;
        return inputs.method == Method::Exact ? referenceOf(inputs.method) : twoGroupReference;
    case Question::Obtained: // has no table
        return {};
    }
    return {};
}

} // namespace

// Inputs in varied are named without their values, or rather left out, because the row and column
// headings give them. The others follow in the order of question.inputs.
std::string contextLine(const QuestionSpec &question, const Inputs &inputs,
                        std::span<const Input> varied)
{
    // Appended piece by piece: MinGW's g++ 12 warns of an overflow, wrongly, at "…" + string.
    std::string line(question.answerCaption);
    // A table's cells hold group 1's subjects, group 2's following from the ratio.
    if (question.question == Question::TwoAlphas && inputs.design == Design::Independent)
        line.append(" in group 1");
    line.append(" ").append(referenceOf(question, inputs));
    if (question.question == Question::TwoAlphas)
        line.append("; ").append(designText(inputs.design));
    if (question.question == Question::Precision)
        line.append("; Criterion ").append(criterionText(inputs.criterion));
    const bool tails = question.sides == Sides::Chosen;
    for (const Input input : question.inputs) {
        // An input the answer does not read under these inputs would wrongly seem to matter if the
        // title listed it.
        if (!isRead(question, input, inputs))
            continue;
        const InputSpec &spec = specOf(input);
        // Empty unless the question lets the sides be chosen and this input takes tails; both uses
        // below test for that.
        const std::string_view tailsWords
            = tails && spec.takesTails ? tailsText(inputs.tails) : std::string_view();
        // Tails hold for every row and column of a table that runs over the error rate.
        if (std::find(varied.begin(), varied.end(), input) != varied.end()) {
            if (!tailsWords.empty())
                line.append("; ").append(tailsWords);
            continue;
        }
        line.append("; ").append(spec.caption).append(" ").append(valueText(input, inputs[input]));
        if (!spec.unit.empty())
            line.append(" ").append(spec.unit);
        if (!tailsWords.empty())
            line.append(", ").append(tailsWords);
    }
    return line;
}

std::string tableTitle(const QuestionSpec &question, const Inputs &inputs, Input rows,
                       Input columns, bool toRecruit)
{
    const std::array varied{rows, columns};
    std::string context = contextLine(question, inputs, varied);
    if (toRecruit)
        context += "; to recruit, allowing for " + valueText(Input::Dropout, inputs[Input::Dropout])
            + " " + std::string(specOf(Input::Dropout).unit) + " dropout";
    return context;
}

std::string tableCorner(Input rows, Input columns)
{
    return std::string(specOf(rows).caption) + " \\ " + std::string(specOf(columns).caption);
}

// inputs is a copy, so the caller's stay unchanged. If rows and columns were the same input, the
// column's value would win.
Answer tableCell(const QuestionSpec &question, Inputs inputs, Input rows, double rowValue,
                 Input columns, double columnValue, bool toRecruit)
{
    inputs[rows] = rowValue;
    inputs[columns] = columnValue;
    const Answer answer = question.answer(inputs);
    // recruitOf() gets the inputs with this cell's values set, so a dropout that varies along the
    // table counts for its own cell.
    return toRecruit ? Answer(recruitOf(answer, inputs)) : answer;
}

// Expects cells row by row, each row holding one cell per column value.
std::string tableText(const QuestionSpec &question, const Inputs &inputs, Input rows,
                      std::span<const double> rowValues, Input columns,
                      std::span<const double> columnValues, std::span<const Answer> cells,
                      bool toRecruit, TableFormat format)
{
    const bool csv = format == TableFormat::Csv;
    const char separator = csv ? ',' : '\t';
    const std::string_view lineEnd = csv ? "\r\n" : "\n";
    const auto field = [csv](std::string_view text) {
        return csv ? csvField(text) : std::string(text);
    };

    std::string text = field(tableTitle(question, inputs, rows, columns, toRecruit));
    text += lineEnd;

    text += field(tableCorner(rows, columns));
    // The separator goes before each value, so that no line ends with one.
    for (const double column : columnValues)
        (text += separator) += field(valueText(columns, column));
    text += lineEnd;

    for (std::size_t row = 0; row < rowValues.size(); ++row) {
        text += field(valueText(rows, rowValues[row]));
        for (std::size_t column = 0; column < columnValues.size(); ++column) {
            // With three columns, row 2 and column 1, both counted from 0, give cell 2 × 3 + 1 =
            // 7.
            const std::size_t i = row * columnValues.size() + column;
            text += separator;
            // The separator is already written, so a missing cell leaves an empty field and the
            // row keeps its number of columns.
            if (i >= cells.size())
                continue;
            // A count in plain digits: a spreadsheet reads "19,491" as text, or as 19.491.
            const auto *size = std::get_if<SampleSize>(&cells[i]);
            // The pointer is null when the answer holds something other than a SampleSize, and is
            // tested first. Such answers, sizes that are not finite and counts outside
            // subjectLimits take cellText()'s wording.
            text += size && size->outcome == SampleSize::Outcome::Finite
                    && subjectLimits.contains(double(size->n))
                ? std::to_string(size->n)
                : field(cellText(cells[i]));
        }
        text += lineEnd;
    }
    return text;
}

} // namespace model::planning
