#pragma once

#include <string>
#include <string_view>

#include "model/questions.h"

// The words of the planner's groups and controls, which the window and the page lay out alike.
namespace model::planning::captions {

inline constexpr std::string_view study = "Study";
inline constexpr std::string_view tails = "Tails";
inline constexpr std::string_view twoSided = "two-sided";
inline constexpr std::string_view method = "Method";
inline constexpr std::string_view criterion = "Criterion";
inline constexpr std::string_view recruitAnswer = "Allowing for dropout";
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
inline constexpr std::string_view allowForDropoutTip
    = "Show the subjects to recruit for the expected dropout";
inline constexpr std::string_view tableOfAnswers = "Table of answers";

// What a file saved for the question is called: "test-table.csv", "power-chart.png".
std::string fileName(const QuestionSpec &question, std::string_view what,
                     std::string_view extension);

} // namespace model::planning::captions
