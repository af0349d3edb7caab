#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/questions.h"

// The words of the planner's groups and controls, which the window and the page lay out alike.
namespace model::planning::captions {

inline constexpr std::string_view study = "Study";
inline constexpr std::string_view selectAll = "Select All";
inline constexpr std::string_view helpMenu = "Help";
inline constexpr std::string_view whatsThis = "What's This?";
inline constexpr std::string_view tails = "Tails";
inline constexpr std::string_view twoSided = "two-sided";
inline constexpr std::string_view method = "Method";
inline constexpr std::string_view criterion = "Criterion";
inline constexpr std::string_view design = "Design";
inline constexpr std::string_view recruitAnswer = "Allowing for dropout";
inline constexpr std::string_view secondAlpha = "Second alpha";
inline constexpr std::string_view openScores = "Open Item Scores…";
inline constexpr std::string_view pasteScores = "Paste Item Scores";
inline constexpr std::string_view useForPlanning = "Use for Planning";
inline constexpr std::string_view itemTable = "Table of items";
inline constexpr std::string_view copyTable = "Copy table";
inline constexpr std::string_view saveTable = "Save table…";
// As a file dialog takes it.
inline constexpr std::string_view scoresFilter
    = "Item scores (*.csv *.tsv *.txt *.dat);;All files (*)";
inline constexpr std::string_view noScoresPasted
    = "The clipboard holds no text to read as item scores.";
inline constexpr std::string_view noScoresYet
    = "Open or paste item scores, subjects in rows and items in columns, to see their items here.";
inline constexpr std::string_view readingScores = "Reading the item scores…";
inline constexpr std::string_view report = "Report";
inline constexpr std::string_view copyReport = "Copy report";
inline constexpr std::string_view chart = "Chart";
inline constexpr std::string_view chartHint
    = "Point at the curve, or use the arrow keys on it, to read its values.";
inline constexpr std::string_view table = "Table";
inline constexpr std::string_view tableRows = "Down the rows";
inline constexpr std::string_view tableColumns = "Across the columns";
inline constexpr std::string_view tableRowsName = "Rows";
inline constexpr std::string_view tableColumnsName = "Columns";
inline constexpr std::string_view allowForDropout = "Allow for dropout";
inline constexpr std::string_view tableOfAnswers = "Table of answers";

inline constexpr std::string_view simulation = "Check by simulation";
inline constexpr std::string_view replications = "Replications";
inline constexpr std::string_view simulationItems = "Items";
inline constexpr std::string_view seed = "Seed";
inline constexpr std::string_view simulate = "Simulate";
inline constexpr std::string_view includeInReport = "Include in Report";
inline constexpr std::string_view cancelSimulation = "Cancel";
inline constexpr std::string_view simulationProgress = "Simulation progress";
inline constexpr std::string_view simulationResult = "Simulation";
inline constexpr std::string_view simulationCancelled = "Cancelled: no result.";
// Before a result the inputs have since left.
inline constexpr std::string_view otherInputs = "For other inputs than those shown: ";

// The plan on paper, from the planning window's Plan menu.
inline constexpr std::string_view printPlan = "Print Plan…";
inline constexpr std::string_view exportPlanPdf = "Export Plan as PDF…";
// As a file dialog takes it.
inline constexpr std::string_view pdfFilter = "PDF files (*.pdf)";
inline constexpr std::string_view printWaits
    = "The plan is printed once every input holds a valid value.";
inline constexpr std::string_view printFailed = "The plan could not be printed: the printer "
                                                "refused it.";
// Where Tarnik has no printing of its own it prints through the system's PDF viewer, and says so
// where none opens the plan, with the PDF's path.
std::string noViewerForPrint(std::string_view path);
// Why a PDF was not written where the system gives no reason.
inline constexpr std::string_view pdfNotDrawn = "the plan could not be drawn as a PDF";

// What the page says of a link it reads: a value it ignored and why, "items \"abc\" (Number of
// items: from 2 to 1000)"; the keys a link cut short lacks; then all of them in one sentence.
std::string linkIgnoredValue(std::string_view key, std::string_view text, std::string_view why);
std::string linkCutShort(const std::vector<std::string> &keys);
std::string linkIgnored(const std::vector<std::string> &each);
// Why a link's calculator or table value is none: "five positions: k 2 to 100, …", "rows and
// columns: an input of the Test tab and its from, to and step, twice"; "two or one" for names.
std::string linkCalculatorProblem();
std::string linkTableProblem(const QuestionSpec &question);
// Why a link's simulation is none: "replications 1000 to 1,000,000, items normal or …, seed 0 to
// 2,147,483,647 and the report 1 or 0, then perhaps the six counts of a result for the answer
// shown, none above the replications".
std::string linkSimulationProblem();
std::string oneOf(const std::vector<std::string> &names);

// What a file saved for the question is called: "test-table.csv", "power-chart.png",
// "obtained-items.csv". Empty for a value that is no question.
std::string fileName(Question question, std::string_view what, std::string_view extension);
std::string fileName(const QuestionSpec &question, std::string_view what,
                     std::string_view extension);

} // namespace model::planning::captions
