#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/plan.h"

// The whole plan on paper, as both front ends print it: the question, every input it reads, the
// answer and the lines under it, the curve's and the table's titles, the report, the simulation's
// result and the references. Each front end draws the curve and the table it shows beside them.
namespace model::planning {

struct SheetRow
{
    std::string caption;
    std::string text;
    friend bool operator==(const SheetRow &, const SheetRow &) = default;
};

struct PlanSheet
{
    std::string title; // "Tarnik plan: Test"
    std::string source; // the plan's file name, or "Untitled plan"
    std::vector<SheetRow> inputs; // every input and choice the question reads, as its boxes show
    std::vector<SheetRow>
        answers; // the answer and the subjects to recruit; the intervals and tests
    std::vector<std::string> notes; // what the answer rests on, a warning, the rounding
    std::string chartTitle; // as a saved picture of the curve is titled; empty: no curve
    std::string tableTitle; // as a saved table begins; empty: no table
    std::string tableCorner; // naming the rows' and the columns' inputs, as its corner does
    std::string tableProblem; // why ranges the window refuses give no table; empty: they do
    std::string report;
    std::string simulation; // the last result with the inputs it ran on; empty: none
    std::string referencesHtml;
    std::string footer; // "Tarnik 3.0, 4 January 2027"
};

// The headings of a sheet's parts, in their order.
namespace sheet {
inline constexpr std::string_view inputs = "Inputs";
inline constexpr std::string_view answer = "Answer";
inline constexpr std::string_view chart = "Curve";
inline constexpr std::string_view table = "Table";
inline constexpr std::string_view report = "Report";
inline constexpr std::string_view simulation = "Check by simulation";
inline constexpr std::string_view references = "References";
inline constexpr std::string_view untitled = "Untitled plan";
} // namespace sheet

struct Date
{
    int year;
    int month; // 1 to 12
    int day;
};
// "4 January 2027"; the empty text for a month outside 1 to 12.
std::string dateText(Date date);
// "Page 2 of 3", beside the footer of each page.
std::string pageText(int page, int pages);

// The sheet of the plan as shown, from its file (empty for an untitled plan), printed on that date
// by that version of Tarnik.
PlanSheet planSheet(const Plan &plan, std::string_view fileName, std::string_view version,
                    Date date);

} // namespace model::planning
