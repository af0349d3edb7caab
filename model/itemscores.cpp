#include "model/itemscores.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/csvfield.h"
#include "model/numbertext.h"
#include "model/planfiles.h"

namespace model::scores {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Totals whose spread is this small beside the items' come only from rounding: a total that
// does not vary.
constexpr double noSpread = 1e-12;

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), isSpace);
}

// A separator of none stands for runs of spaces.
constexpr char spaces = '\0';

// What the first line uses, quoted text aside.
char separatorOf(std::string_view line)
{
    bool tab = false, semicolon = false, comma = false, quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted) {
            tab = tab || c == '\t';
            semicolon = semicolon || c == ';';
            comma = comma || c == ',';
        }
    }
    return tab ? '\t' : semicolon ? ';' : comma ? ',' : spaces;
}

struct Cell
{
    std::string_view text; // trimmed, its quotes taken off
    bool quoted = false; // and so any quote inside doubled
};

// The cells of a line, one after another, without copying.
class Cells
{
public:
    Cells(std::string_view line, char separator)
        : m_line(line)
        , m_separator(separator)
    { }

    bool next(Cell &cell)
    {
        if (m_at > m_line.size())
            return false;
        const auto ends = [this](char c) {
            return m_separator == spaces ? isSpace(c) : c == m_separator;
        };
        while (m_at < m_line.size() && isSpace(m_line[m_at]) && m_line[m_at] != m_separator)
            ++m_at;
        if (m_separator == spaces && m_at == m_line.size())
            return false;
        const std::size_t start = m_at;
        if (m_at < m_line.size() && m_line[m_at] == '"') {
            std::size_t close = m_at + 1;
            while (close < m_line.size()) {
                if (m_line[close] == '"'
                    && (close + 1 == m_line.size() || m_line[close + 1] != '"'))
                    break;
                close += m_line[close] == '"' ? 2 : 1;
            }
            std::size_t after = close + 1;
            while (after < m_line.size() && isSpace(m_line[after]) && !ends(m_line[after]))
                ++after;
            // A quote left open, or text after the closing one, leaves the cell as it stands.
            if (close < m_line.size() && (after == m_line.size() || ends(m_line[after]))) {
                cell = {trimmed(m_line.substr(start + 1, close - start - 1)), true};
                m_at = after + 1;
                return true;
            }
        }
        while (m_at < m_line.size() && !ends(m_line[m_at]))
            ++m_at;
        cell = {trimmed(m_line.substr(start, m_at - start)), false};
        ++m_at;
        return true;
    }

private:
    std::string_view m_line;
    char m_separator;
    std::size_t m_at = 0;
};

std::string unquoted(const Cell &cell)
{
    std::string text(cell.text);
    if (cell.quoted)
        for (std::size_t quote = text.find("\"\""); quote != std::string::npos;
             quote = text.find("\"\"", quote + 1))
            text.erase(quote, 1);
    return text;
}

bool isMissing(std::string_view cell)
{
    return cell.empty() || cell == "NA" || cell == ".";
}

// A score as a spreadsheet may write it: a leading '+' too, and with semicolons between cells a
// decimal comma.
std::optional<double> scoreOf(std::string_view cell, bool decimalComma)
{
    if (cell.size() > 1 && cell.front() == '+' && cell[1] != '-' && cell[1] != '+')
        cell.remove_prefix(1);
    const std::size_t comma = decimalComma ? cell.find(',') : std::string_view::npos;
    if (comma == std::string_view::npos)
        return readNumber(cell);
    char buffer[64];
    if (cell.size() > sizeof buffer) {
        std::string copy(cell);
        copy[comma] = '.';
        return readNumber(copy);
    }
    std::copy(cell.begin(), cell.end(), buffer);
    buffer[comma] = '.';
    return readNumber({buffer, cell.size()});
}

// Pieces appended one by one: g++ 12 warns, wrongly, of an overflow at "…" + a string.
template<typename... Pieces> std::string joined(const Pieces &...pieces)
{
    std::string text;
    (text.append(std::string_view(pieces)), ...);
    return text;
}

std::string counted(std::int64_t n, std::string_view one, std::string_view many)
{
    return joined(groupedText(n), " ", n == 1 ? one : many);
}

std::string leftOutText(std::int64_t rows)
{
    return joined(counted(rows, "row", "rows"), " with a missing score ",
                  rows == 1 ? "was" : "were", " left out");
}

// Sums of squares and products about the means. Each item's scores are scaled by a power of
// two that keeps them below one, and a total of items by the largest of theirs, so that no sum
// overflows, nor vanishes beside the others, whatever the scores.
struct Sums
{
    std::vector<int> exponents; // an item's score is its scaled value times 2 to its exponent
    std::vector<double> means; // each in its item's scale, as are its squares
    std::vector<double> squares;
    std::vector<double> withRest; // of the item and the total of the others
    std::vector<double> restSquares; // of the total of the others, in its own scale
    std::vector<double> othersSquares; // the other items' squares summed, in the same scale
    double itemSquares = 0; // in the total's scale, as is the total's
    double totalSquares = 0;
};

// Two passes, the second about the means, and the total of the other items as the total less
// the item: O(n k).
Sums sumsOf(const ItemScores &scores)
{
    const std::size_t k = scores.names.size();
    const auto n = std::size_t(scores.rows);
    const auto score = [&scores, k](std::size_t row, std::size_t j) {
        return scores.scores[row * k + j];
    };
    Sums sums;
    if (k == 0)
        return sums;

    std::vector<double> largest(k, 0);
    for (std::size_t row = 0; row < n; ++row)
        for (std::size_t j = 0; j < k; ++j)
            largest[j] = std::max(largest[j], std::abs(score(row, j)));
    // Scores so small that their squares vanish even scaled do not vary, as far as alpha goes.
    sums.exponents.assign(k, std::numeric_limits<double>::min_exponent);
    for (std::size_t j = 0; j < k; ++j) {
        int exponent = 0;
        std::frexp(largest[j], &exponent);
        sums.exponents[j] = std::max(sums.exponents[j], exponent);
    }
    // The others' total for the largest item is in the scale of the largest of the others.
    const auto largestItem = std::size_t(
        std::max_element(sums.exponents.begin(), sums.exponents.end()) - sums.exponents.begin());
    const int largestExponent = sums.exponents[largestItem];
    int othersExponent = std::numeric_limits<double>::min_exponent;
    for (std::size_t j = 0; j < k; ++j)
        if (j != largestItem)
            othersExponent = std::max(othersExponent, sums.exponents[j]);
    std::vector<double> scale(k), toTotal(k), toOthers(k);
    for (std::size_t j = 0; j < k; ++j) {
        scale[j] = std::ldexp(1.0, -sums.exponents[j]);
        toTotal[j] = std::ldexp(1.0, sums.exponents[j] - largestExponent);
        toOthers[j] = j == largestItem ? 0 : std::ldexp(1.0, sums.exponents[j] - othersExponent);
    }

    sums.means.assign(k, 0);
    for (std::size_t row = 0; row < n; ++row)
        for (std::size_t j = 0; j < k; ++j)
            sums.means[j] += score(row, j) * scale[j];
    for (double &mean : sums.means)
        mean /= double(n);

    sums.squares.assign(k, 0);
    sums.withRest.assign(k, 0);
    sums.restSquares.assign(k, 0);
    std::vector<double> deviations(k);
    for (std::size_t row = 0; row < n; ++row) {
        double total = 0;
        double othersOfLargest = 0;
        for (std::size_t j = 0; j < k; ++j) {
            deviations[j] = score(row, j) * scale[j] - sums.means[j];
            total += deviations[j] * toTotal[j];
            othersOfLargest += deviations[j] * toOthers[j];
        }
        sums.totalSquares += total * total;
        for (std::size_t j = 0; j < k; ++j) {
            const double item = deviations[j];
            const double rest = j == largestItem ? othersOfLargest : total - item * toTotal[j];
            sums.squares[j] += item * item;
            sums.withRest[j] += item * rest;
            sums.restSquares[j] += rest * rest;
        }
    }

    // Summed before and after each item, not as the whole less the item, which could cancel.
    std::vector<double> inTotal(k);
    for (std::size_t j = 0; j < k; ++j)
        inTotal[j] = std::ldexp(sums.squares[j], 2 * (sums.exponents[j] - largestExponent));
    sums.othersSquares.assign(k, 0);
    double before = 0;
    for (std::size_t j = 0; j < k; ++j) {
        sums.othersSquares[j] = before;
        before += inTotal[j];
    }
    sums.itemSquares = before;
    double after = 0;
    for (std::size_t j = k; j-- > 0;) {
        sums.othersSquares[j] += after;
        after += inTotal[j];
    }
    sums.othersSquares[largestItem] = 0;
    for (std::size_t j = 0; j < k; ++j)
        if (j != largestItem)
            sums.othersSquares[largestItem]
                += std::ldexp(sums.squares[j], 2 * (sums.exponents[j] - othersExponent));
    return sums;
}

// k/(k − 1) (1 − Σ s_j² / s_T²), never above one, which only rounding could take it.
double alphaOf(double k, double itemSquares, double totalSquares)
{
    if (!(totalSquares > noSpread * itemSquares))
        return notANumber;
    return std::min(1.0, k / (k - 1) * (1 - itemSquares / totalSquares));
}

// A number for a window: a minus sign, not a hyphen.
std::string shown(std::string text)
{
    if (text.starts_with('-'))
        text.replace(0, 1, "−");
    return text;
}

std::string withoutLeadingZero(std::string text)
{
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    if (text.compare(digits, 2, "0.") == 0)
        text.erase(digits, 1);
    return text;
}

} // namespace

ScoresReading readScores(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    std::size_t at = 0;
    std::int64_t lineNumber = 0;
    const auto nextLine = [&](std::string_view &line) {
        while (at < text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            line = text.substr(at, end - at);
            at = end + 1;
            ++lineNumber;
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            if (!isBlank(line))
                return true;
        }
        return false;
    };
    const auto refused = [](std::string problem) {
        return ScoresReading{std::nullopt, std::move(problem)};
    };

    std::string_view line;
    if (!nextLine(line))
        return refused("There are no scores: the text is empty.");
    const char separator = separatorOf(line);
    const bool decimalComma = separator == ';';

    ItemScores scores;
    std::vector<Cell> first;
    Cell cell;
    for (Cells cells(line, separator); cells.next(cell);)
        first.push_back(cell);
    const bool header = std::any_of(first.begin(), first.end(), [decimalComma](const Cell &cell) {
        return !isMissing(cell.text) && !scoreOf(cell.text, decimalComma);
    });
    const std::size_t k = first.size();
    for (std::size_t j = 0; j < k; ++j) {
        std::string name = header ? unquoted(first[j]) : std::string();
        scores.names.push_back(name.empty() ? joined("Item ", std::to_string(j + 1))
                                            : std::move(name));
    }
    if (std::int64_t(k) < fewestItems)
        return refused(joined("There is a single column of scores: alpha needs at least ",
                              std::to_string(fewestItems), " items, one to a column."));

    // Room for every line's scores, but never more than the text could hold, a digit and a
    // separator to each.
    const std::string_view rest = text.substr(std::min(at, text.size()));
    const std::size_t lines = std::size_t(std::count(rest.begin(), rest.end(), '\n')) + 1;
    const std::size_t most = text.size() / 2 + 1;
    scores.scores.reserve(lines > most / k ? most : lines * k);
    for (bool more = !header || nextLine(line); more; more = nextLine(line)) {
        const std::size_t start = scores.scores.size();
        std::size_t count = 0;
        bool missing = false;
        bool empty = true;
        for (Cells cells(line, separator); cells.next(cell);) {
            if (++count > k)
                continue;
            empty = empty && cell.text.empty();
            if (isMissing(cell.text)) {
                missing = true;
            } else if (const std::optional<double> score = scoreOf(cell.text, decimalComma)) {
                scores.scores.push_back(*score);
            } else {
                return refused(joined("Row ", std::to_string(lineNumber), ", column ",
                                      std::to_string(count), ": \"", planfiles::quoted(cell.text),
                                      "\" is not a number."));
            }
        }
        // A row of empty cells alone is a spreadsheet's blank line.
        if (empty && count <= k) {
            scores.scores.resize(start);
            continue;
        }
        if (count != k)
            return refused(joined(
                "Row ", std::to_string(lineNumber), " has ", groupedText(std::int64_t(count)),
                " cells where the first line has ", groupedText(std::int64_t(k)), "."));
        if (missing) {
            scores.scores.resize(start);
            ++scores.leftOut;
        } else {
            ++scores.rows;
        }
    }

    if (scores.rows < fewestRows) {
        std::string problem
            = joined("Alpha needs the scores of at least ", std::to_string(fewestRows),
                     " subjects with none missing; there ", scores.rows == 1 ? "is " : "are ",
                     std::to_string(scores.rows));
        if (scores.leftOut > 0)
            problem.append(", and ").append(leftOutText(scores.leftOut));
        return refused(problem.append("."));
    }
    for (std::size_t j = 0; j < k; ++j) {
        bool varies = false;
        for (std::size_t i = j + k; i < scores.scores.size() && !varies; i += k)
            varies = scores.scores[i] != scores.scores[j];
        if (!varies)
            return refused(joined("Every subject has the same score on the item \"",
                                  planfiles::quoted(scores.names[j]),
                                  "\": alpha needs items whose scores vary."));
    }
    const Sums sums = sumsOf(scores);
    if (std::isnan(alphaOf(double(k), sums.itemSquares, sums.totalSquares)))
        return refused("Every subject has the same total score, so alpha cannot be worked out: "
                       "is an item scored in reverse?");
    return {std::move(scores), {}};
}

ScoresAnalysis analyse(const ItemScores &scores)
{
    const std::size_t k = scores.names.size();
    const Sums sums = sumsOf(scores);
    const double n = double(scores.rows);
    ScoresAnalysis analysis{.alpha = alphaOf(double(k), sums.itemSquares, sums.totalSquares),
                            .k = std::int64_t(k),
                            .n = scores.rows,
                            .leftOut = scores.leftOut,
                            .items = {}};
    analysis.items.reserve(k);
    for (std::size_t j = 0; j < k; ++j) {
        const double squares = sums.squares[j];
        const double rest = sums.restSquares[j];
        const double others = sums.othersSquares[j];
        // The rest of the total does not vary where its spread is rounding alone.
        const bool restVaries = rest > 0 && rest > noSpread * others;
        const double correlation = restVaries && squares > 0
            ? std::clamp(sums.withRest[j] / (std::sqrt(squares) * std::sqrt(rest)), -1.0, 1.0)
            : notANumber;
        const int exponent = sums.exponents[j];
        analysis.items.push_back(
            {.name = scores.names[j],
             .mean = std::ldexp(sums.means[j], exponent),
             .standardDeviation = std::ldexp(std::sqrt(squares / (n - 1)), exponent),
             .correctedCorrelation = correlation,
             .alphaIfDeleted = k > 2 ? alphaOf(double(k - 1), others, rest) : notANumber});
    }
    return analysis;
}

std::string readingText(const ScoresAnalysis &analysis)
{
    std::string text = joined("Read ", counted(analysis.n, "subject", "subjects"), " and ",
                              counted(analysis.k, "item", "items"), ".");
    if (analysis.leftOut > 0)
        text.append(" ").append(leftOutText(analysis.leftOut)).append(".");
    return text;
}

std::string cellText(const ItemStatistics &item, Column column)
{
    switch (column) {
    case Column::Item:
        return item.name;
    case Column::Mean:
        return shown(decimalText(item.mean, 2, 2));
    case Column::StandardDeviation:
        return shown(decimalText(item.standardDeviation, 2, 2));
    case Column::CorrectedCorrelation:
        return shown(withoutLeadingZero(decimalText(item.correctedCorrelation, 2, 2)));
    case Column::AlphaIfDeleted:
        return shown(withoutLeadingZero(decimalText(item.alphaIfDeleted, 3, 3)));
    }
    return {};
}

std::string itemTableText(const ScoresAnalysis &analysis, Format format)
{
    const bool csv = format == Format::Csv;
    const char separator = csv ? ',' : '\t';
    const std::string_view lineEnd = csv ? "\r\n" : "\n";
    const auto field = [csv](std::string_view text) {
        if (csv)
            return csvField(text);
        std::string plain(text);
        std::replace_if(
            plain.begin(), plain.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
            ' ');
        return plain;
    };

    std::string text;
    for (const std::string_view caption : columnCaptions) {
        if (!text.empty())
            text += separator;
        text += field(caption);
    }
    text += lineEnd;
    for (const ItemStatistics &item : analysis.items) {
        text += field(item.name);
        // Plain numbers, as a spreadsheet reads them: a hyphen for minus and a leading zero.
        for (const double value :
             {item.mean, item.standardDeviation, item.correctedCorrelation, item.alphaIfDeleted})
            (text += separator) += decimalText(value, 4, 4);
        text += lineEnd;
    }
    return text;
}

std::string cannotRead(std::string_view path, std::string_view problem)
{
    std::string reason = planfiles::quoted(problem);
    if (!reason.ends_with('.') && !reason.ends_with('?'))
        reason += '.';
    return "Tarnik cannot read the item scores in " + std::string(path) + ": " + reason;
}

} // namespace model::scores
