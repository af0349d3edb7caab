#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Item scores after the study, as a file or a paste holds them: subjects in rows, items in
// columns. They give the obtained alpha and a table of the items.
namespace model::scores {

// A file of scores larger than this is refused unread; a refusal calls such a file so.
inline constexpr std::int64_t largestScoresFile = 64 * 1024 * 1024;
inline constexpr std::string_view scoresWords = "a file of item scores";
// Fewer than these give no alpha.
inline constexpr std::int64_t fewestItems = 2;
inline constexpr std::int64_t fewestRows = 3;

struct ItemScores
{
    std::vector<std::string> names; // the header's, or "Item 1", "Item 2", …
    std::int64_t rows = 0; // complete rows, those read
    std::vector<double> scores; // row after row, names.size() to a row
    std::int64_t leftOut = 0; // rows with a missing score
};

struct ScoresReading
{
    std::optional<ItemScores> scores;
    std::string problem; // why there are none, in words
};

// The scores a text holds, or why it holds none. The first line is a header when any of its
// cells is not a number. Cells are separated by commas, semicolons, tabs or runs of spaces,
// whichever the first line uses; with semicolons a decimal may be written with a comma. A cell
// that is empty, "NA" or "." is missing, and its row is left out. Any other cell that is not a
// number is refused, with its row and column named ("Row 12, column 3: "x" is not a number"),
// as are rows of another length, fewer than fewestItems items or fewestRows complete rows, and
// items that do not vary. Lines end in LF or CR LF; a UTF-8 byte order mark is passed over.
// Takes any bytes.
ScoresReading readScores(std::string_view text);

struct ItemStatistics
{
    std::string name;
    double mean;
    double standardDeviation; // with n − 1
    double correctedCorrelation; // with the total of the other items
    double alphaIfDeleted; // NaN for two items, where one is left
};

struct ScoresAnalysis
{
    double alpha;
    std::int64_t k;
    std::int64_t n;
    std::int64_t leftOut;
    std::vector<ItemStatistics> items;
};
// Coefficient alpha of the scores and each item's statistics. Takes scores readScores() gave.
ScoresAnalysis analyse(const ItemScores &scores);

// What the window says the scores gave: "Read 20 subjects and 2 items. 3 rows with a missing
// score were left out."
std::string readingText(const ScoresAnalysis &analysis);

// The item table's columns, as a window heads them.
enum class Column { Item, Mean, StandardDeviation, CorrectedCorrelation, AlphaIfDeleted };
inline constexpr std::array<std::string_view, 5> columnCaptions{
    "Item", "Mean", "SD", "Corrected item–total r", "Alpha if item deleted"};
// A cell as a window shows it: the name, "3.45", "1.02", ".45", "−.12", ".812"; the empty text
// where there is no number.
std::string cellText(const ItemStatistics &item, Column column);

// Why the scores in the file at path cannot be read: "Tarnik cannot read the item scores in
// /home/a/scores.csv: Row 12, column 3: "x" is not a number."
std::string cannotRead(std::string_view path, std::string_view problem);

enum class Format { TabSeparated, Csv };
// The item table as text, with a header row ("Item", "Mean", "SD", "Corrected item–total r",
// "Alpha if item deleted"), plain numbers to four decimals; an empty field where there is no
// number. Tab-separated lines end in LF; CSV follows RFC 4180, lines ending in CR LF.
std::string itemTableText(const ScoresAnalysis &analysis, Format format);

} // namespace model::scores
