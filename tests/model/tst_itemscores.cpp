/*
 * Checks the reading of item scores from text, the statistics worked out from them, and the texts
 * made of the results. readScores gives either a table or a problem to show the user; the table
 * holds its scores row after row, one subject to a row. analyse turns a table into alpha and the
 * item statistics, which compareWithDefinitions holds against expectedOf, a calculation straight
 * from the covariance matrix. The last tests cover the texts for a reading, a cell and an exported
 * table, and the size limits of files.
 */
#include <QTest>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "model/itemscores.h"
#include "model/planfiles.h"

using namespace model::scores;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Column)
Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(model::planfiles::Kind)

namespace {

// Stands for a statistic that does not exist. It equals nothing, itself included, so it has to be
// looked for with std::isnan.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

std::string_view viewOf(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QStringList namesOf(const ItemScores &scores)
{
    QStringList names;
    for (const std::string &name : scores.names)
        names << qtText(name);
    return names;
}

// The tolerance is relative for expected values beyond 1 and absolute below: 1e-12 at 0.8, but
// about 1.2e-9 at 1234.5. An expected NaN is met only by a NaN, and a NaN does not pass for a
// number, because the comparison with the tolerance is then false.
bool close(double value, double expected)
{
    if (std::isnan(expected))
        return std::isnan(value);
    return std::abs(value - expected) <= 1e-12 * std::max(1.0, std::abs(expected));
}

// Names the expression and gives both numbers to 17 digits, enough to tell any two doubles apart.
// A failure returns from the function the macro stands in, so inside compareWithDefinitions the
// failure is recorded but the calling test goes on.
#define COMPARE_CLOSE(value, expected) \
    QVERIFY2(close(value, expected), \
             qPrintable(u"%1 is %2, not %3"_s.arg(QLatin1StringView(#value)) \
                            .arg(value, 0, 'g', 17) \
                            .arg(expected, 0, 'g', 17)))

// Makes a table from bare numbers, with items named Q1, Q2 and so on. k alone sets the shape, and
// must divide the count of the scores: 18 numbers at k = 3 make 6 rows.
ItemScores scoresOf(std::int64_t k, const QList<double> &scores)
{
    ItemScores table;
    for (std::int64_t j = 1; j <= k; ++j)
        table.names.push_back(std::string("Q").append(std::to_string(j)));
    table.scores.assign(scores.begin(), scores.end());
    table.rows = std::int64_t(scores.size()) / k;
    return table;
}

// What alpha and the item statistics are by their definitions, from the covariance matrix.
struct Expected
{
    double alpha;
    std::vector<double> means, deviations, correlations, alphasIfDeleted;
};

// Divides by n - 1 and by the variance of the total, so it is for tables with at least two rows
// and a total that varies.
Expected expectedOf(const ItemScores &table)
{
    const auto k = table.names.size();
    const auto n = std::size_t(table.rows);
    // The scores lie row after row: with 3 items, item 1 of row 2 is at 2 * 3 + 1 = 7, counting
    // from 0.
    const auto score = [&](std::size_t row, std::size_t j) {
        return table.scores[row * k + j];
    };
    Expected expected;
    for (std::size_t j = 0; j < k; ++j) {
        double sum = 0;
        for (std::size_t row = 0; row < n; ++row)
            sum += score(row, j);
        expected.means.push_back(sum / double(n));
    }
    std::vector<std::vector<double>> covariance(k, std::vector<double>(k));
    for (std::size_t j = 0; j < k; ++j)
        for (std::size_t l = 0; l < k; ++l) {
            for (std::size_t row = 0; row < n; ++row)
                covariance[j][l]
                    += (score(row, j) - expected.means[j]) * (score(row, l) - expected.means[l]);
            covariance[j][l] /= double(n - 1);
        }
    // Sums over the matrix, leaving out one item's row and column or none.
    const auto all = [&](std::size_t without) {
        // The sum of all the entries is the variance of the total score. k is no item's place, so
        // all(k) leaves nothing out.
        double sum = 0;
        for (std::size_t j = 0; j < k; ++j)
            for (std::size_t l = 0; l < k; ++l)
                if (j != without && l != without)
                    sum += covariance[j][l];
        return sum;
    };
    const auto diagonal = [&](std::size_t without) {
        double sum = 0;
        for (std::size_t j = 0; j < k; ++j)
            if (j != without)
                sum += covariance[j][j];
        return sum;
    };
    const double items = double(k);
    // Two items of variance 2.5 and covariance 2 have a diagonal of 5 and a full sum of 9, so
    // alpha is 2 * (1 - 5 / 9), about 0.889.
    expected.alpha = items / (items - 1) * (1 - diagonal(k) / all(k));
    for (std::size_t j = 0; j < k; ++j) {
        expected.deviations.push_back(std::sqrt(covariance[j][j]));
        // The covariance of an item with the total of the others is its row of the matrix without
        // its own variance. Divided by the two standard deviations, it is the correlation with the
        // rest of the total.
        double withOthers = 0;
        for (std::size_t l = 0; l < k; ++l)
            if (l != j)
                withOthers += covariance[j][l];
        expected.correlations.push_back(withOthers / std::sqrt(covariance[j][j] * all(j)));
        // With two items, removing one leaves a single item, for which the factor would divide by
        // zero; hence no value.
        expected.alphasIfDeleted.push_back(
            k > 2 ? (items - 1) / (items - 2) * (1 - diagonal(j) / all(j)) : notANumber);
    }
    return expected;
}

void compareWithDefinitions(const ScoresAnalysis &analysis, const ItemScores &table)
{
    const Expected expected = expectedOf(table);
    QCOMPARE(analysis.k, std::int64_t(table.names.size()));
    QCOMPARE(analysis.n, table.rows);
    QCOMPARE(analysis.items.size(), table.names.size());
    COMPARE_CLOSE(analysis.alpha, expected.alpha);
    for (std::size_t j = 0; j < analysis.items.size(); ++j) {
        const ItemStatistics &item = analysis.items[j];
        QCOMPARE(item.name, table.names[j]);
        COMPARE_CLOSE(item.mean, expected.means[j]);
        COMPARE_CLOSE(item.standardDeviation, expected.deviations[j]);
        COMPARE_CLOSE(item.correctedCorrelation, expected.correlations[j]);
        COMPARE_CLOSE(item.alphaIfDeleted, expected.alphasIfDeleted[j]);
    }
}

// Pearson's correlation of two items of a table.
double correlationOf(const ItemScores &table, std::size_t first, std::size_t second)
{
    const auto k = table.names.size();
    const auto n = std::size_t(table.rows);
    // The means have their own pass. The sums of squares are not divided by n - 1, since that
    // factor cancels in the quotient.
    double meanOfFirst = 0, meanOfSecond = 0;
    for (std::size_t row = 0; row < n; ++row) {
        meanOfFirst += table.scores[row * k + first] / double(n);
        meanOfSecond += table.scores[row * k + second] / double(n);
    }
    double product = 0, firstSquares = 0, secondSquares = 0;
    for (std::size_t row = 0; row < n; ++row) {
        const double x = table.scores[row * k + first] - meanOfFirst;
        const double y = table.scores[row * k + second] - meanOfSecond;
        product += x * y;
        firstSquares += x * x;
        secondSquares += y * y;
    }
    return product / std::sqrt(firstSquares * secondSquares);
}

const QList<double> sixByThree{4, 3, 5, 2, 2, 3, 5, 4, 4, 3, 3, 2, 1, 2, 1, 4, 5, 4};
const QList<double> eightByFour{0.5, -1.25, 2, 3, 1.5, 0,  2.5, 2, -0.5, -2,  1, 4, 2, 1, 3.5, 1,
                                1,   -0.5,  2, 3, 0,   -1, 1.5, 2, 2.5,  0.5, 3, 5, 1, 0, 2,   1};

} // namespace

class TestItemScores : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void statistics_data();
    void statistics();
    void twoItems_data();
    void twoItems();
    void shiftedOrScaled_data();
    void shiftedOrScaled();
    void farScales();
    void readingText_data();
    void readingText();
    void cellText_data();
    void cellText();
    void itemTableText_data();
    void itemTableText();
    void fileSize_data();
    void fileSize();
};

void TestItemScores::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("scores"); // of the rows read, row after row
    QTest::addColumn<int>("leftOut");

    const QStringList ab{u"a"_s, u"b"_s};
    const QStringList numbered{u"Item 1"_s, u"Item 2"_s};
    const QList<double> scores{1, 2, 2, 4, 4, 3};
    QTest::newRow("commas, a header") << "a,b\n1,2\n2,4\n4,3\n"_ba << ab << scores << 0;
    QTest::newRow("commas, no header") << "1,2\n2,4\n4,3\n"_ba << numbered << scores << 0;
    QTest::newRow("semicolons") << "a;b\n1;2\n2;4\n4;3\n"_ba << ab << scores << 0;
    // Between semicolons a comma is a decimal sign, and a full stop still works beside it: "-4,5"
    // is -4.5 and "3.5" is 3.5.
    QTest::newRow("semicolons, decimal commas") << "a;b\n1,5;2\n2;4,25\n-4,5;3.5\n"_ba << ab
                                                << QList<double>{1.5, 2, 2, 4.25, -4.5, 3.5} << 0;
    QTest::newRow("tabs") << "a\tb\n1\t2\n2\t4\n4\t3\n"_ba << ab << scores << 0;
    QTest::newRow("tabs, spaces around cells")
        << "a \t b\n 1\t2 \n2\t 4\n4 \t3\n"_ba << ab << scores << 0;
    QTest::newRow("runs of spaces")
        << "  a   b  \n1 2\n   2     4\n4 3   \n"_ba << ab << scores << 0;
    QTest::newRow("spaces, quoted names")
        << "\"item one\"  \"item two\"\n1 2\n2 4\n4 3\n"_ba
        << QStringList{u"item one"_s, u"item two"_s} << scores << 0;
    // A doubled quote inside quotes stands for one, and quotes do not make a number a word: " 4 "
    // is read as 4, its spaces dropped.
    QTest::newRow("quoted cells, a comma and quotes inside")
        << "\"a, first\",\"say \"\"b\"\"\"\n\"1\",2\n2, \" 4 \" \n 4 ,3\n"_ba
        << QStringList{u"a, first"_s, u"say \"b\""_s} << scores << 0;
    // Each separator counts even with nothing beside it: the first line here has three cells, and
    // the first and last take the names Item 1 and Item 3.
    QTest::newRow("empty header cells named by their place")
        << "\tb\t\n1\t2\t1\n2\t4\t1\n4\t3\t2\n"_ba << QStringList{u"Item 1"_s, u"b"_s, u"Item 3"_s}
        << QList<double>{1, 2, 1, 2, 4, 1, 4, 3, 2} << 0;
    // One word is enough to make the first line a header, and the 2 then serves as a name.
    QTest::newRow("a header with a number in it")
        << "Q1,2\n1,2\n2,4\n4,3\n"_ba << QStringList{u"Q1"_s, u"2"_s} << scores << 0;
    QTest::newRow("signs and exponents") << "a,b\n-1.5,+2\n1e1,2.5E-1\n.5,3.\n"_ba << ab
                                         << QList<double>{-1.5, 2, 10, 0.25, 0.5, 3} << 0;
    // The rows ",3", "NA,4" and "2, ." each lack a score and are dropped whole, which leaves the
    // three rows the other cases have.
    QTest::newRow("missing: empty, NA, full stop")
        << "a,b\n1,2\n,3\nNA,4\n2, . \n2,4\n4,3\n"_ba << ab << scores << 3;
    QTest::newRow("missing, semicolons") << "a;b\n1;2\n;3,5\n2;4\n4;3\n"_ba << ab << scores << 1;
    // A run of spaces is one separator and cannot show an empty cell, so a missing score has to be
    // written as NA or a full stop.
    QTest::newRow("missing, spaces") << "a b\n1 2\nNA 3\n2 4\n. 1\n4 3\n"_ba << ab << scores << 2;
    QTest::newRow("missing, quoted empty")
        << "a,b\n1,2\n\"\",3\n2,4\n4,3\n"_ba << ab << scores << 1;
    // A missing score is no word, so the first line stays a subject's.
    QTest::newRow("a first line with a missing score")
        << "1,,3\n1,2,3\n2,4,1\n4,3,3\n"_ba << QStringList{u"Item 1"_s, u"Item 2"_s, u"Item 3"_s}
        << QList<double>{1, 2, 3, 2, 4, 1, 4, 3, 3} << 1;
    // A row with nothing in any cell is treated as blank and does not count as left out, unlike a
    // row that has some of its scores.
    QTest::newRow("rows of empty cells passed over")
        << "a,b\n1,2\n,\n2,4\n , \n4,3\n,\n"_ba << ab << scores << 0;
    // The literal is split after the mark because the letter a would otherwise be taken as a
    // further digit of the last hexadecimal escape.
    QTest::newRow("byte order mark, CR LF") << "\xEF\xBB\xBF"
                                               "a,b\r\n1,2\r\n2,4\r\n4,3\r\n"_ba
                                            << ab << scores << 0;
    QTest::newRow("byte order mark, no header") << "\xEF\xBB\xBF"
                                                   "1,2\n2,4\n4,3\n"_ba
                                                << numbered << scores << 0;
    QTest::newRow("blank lines") << "\n \r\na,b\n1,2\n\n2,4\n  \n4,3\n\n\n"_ba << ab << scores << 0;
    QTest::newRow("no line end at the end") << "a,b\n1,2\n2,4\n4,3"_ba << ab << scores << 0;
}

void TestItemScores::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, scores);
    QFETCH(int, leftOut);

    const ScoresReading reading = readScores(viewOf(text));
    QVERIFY2(reading.scores, reading.problem.c_str());
    QCOMPARE(reading.problem, std::string());
    QCOMPARE(namesOf(*reading.scores), names);
    QCOMPARE(qsizetype(reading.scores->rows), scores.size() / names.size());
    QCOMPARE(QList<double>(reading.scores->scores.begin(), reading.scores->scores.end()), scores);
    QCOMPARE(reading.scores->leftOut, std::int64_t(leftOut));

    // Each text accepted here is analysed as well, so the tables read above also reach the
    // statistics, and the count of rows left out has to carry over.
    const ScoresAnalysis analysis = analyse(*reading.scores);
    QCOMPARE(analysis.leftOut, std::int64_t(leftOut));
    compareWithDefinitions(analysis, *reading.scores);
}

void TestItemScores::refuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");

    // Rows are counted as lines of the text, from 1 and with the header, so the word is in row 3
    // though it is the second subject's.
    QTest::newRow("a word") << "a,b\n1,2\n2,x\n4,3\n"_ba
                            << u"Row 3, column 2: \"x\" is not a number."_s;
    // The blank lines count too, so that the number matches what an editor shows. Spaces around
    // the cell are cut but those inside stay.
    QTest::newRow("lines counted with the header and blank lines")
        << "a,b\n\n1,2\r\n\n4, y z \n"_ba << u"Row 5, column 2: \"y z\" is not a number."_s;
    // A missing score does not excuse the rest of the row: the cells after the NA are still read,
    // and a word among them is refused.
    QTest::newRow("a word in a row left out")
        << "a,b\n1,2\nNA,x\n"_ba << u"Row 3, column 2: \"x\" is not a number."_s;
    // The C library's strtod takes inf, NaN and hexadecimal; in a table of scores they are refused
    // like words.
    QTest::newRow("infinity") << "a,b\n1,2\ninf,3\n"_ba
                              << u"Row 3, column 1: \"inf\" is not a number."_s;
    QTest::newRow("not a number") << "1,2\n2,NaN\n"_ba
                                  << u"Row 2, column 2: \"NaN\" is not a number."_s;
    QTest::newRow("hexadecimal") << "a;b\n0x1A;2\n"_ba
                                 << u"Row 2, column 1: \"0x1A\" is not a number."_s;
    // The largest double is about 1.8e308, so 1e400 would overflow to infinity.
    QTest::newRow("beyond a double")
        << "a,b\n1,2\n1e400,3\n"_ba << u"Row 3, column 1: \"1e400\" is not a number."_s;
    QTest::newRow("two signs") << "a,b\n1,2\n+-1,3\n"_ba
                               << u"Row 3, column 1: \"+-1\" is not a number."_s;
    QTest::newRow("a decimal comma between tabs")
        << "a\tb\n1,5\t2\n"_ba << u"Row 2, column 1: \"1,5\" is not a number."_s;
    QTest::newRow("two decimal commas")
        << "a;b\n1,5;2,5,0\n"_ba << u"Row 2, column 2: \"2,5,0\" is not a number."_s;
    QTest::newRow("a quoted word")
        << "a,b\n\"1\",\"one, two\"\n"_ba << u"Row 2, column 2: \"one, two\" is not a number."_s;
    // Of the 300 letters the message shows 199 and an ellipsis, 200 characters in all, so a huge
    // cell cannot swamp it.
    QTest::newRow("a long cell, cut")
        << QByteArray("a,b\n1," + QByteArray(300, 'x') + '\n')
        << QString(u"Row 2, column 2: \""_s + QString(199, u'x') + u"…\" is not a number."_s);
    QTest::newRow("a longer row") << "a,b\n1,2\n1,2,3\n"_ba
                                  << u"Row 3 has 3 cells where the first line has 2."_s;
    QTest::newRow("a shorter row")
        << "a,b,c\n1,2,3\n\n4,5\n"_ba << u"Row 4 has 2 cells where the first line has 3."_s;
    QTest::newRow("a shorter row with a missing score")
        << "a,b,c\n1,2,3\nNA,5\n"_ba << u"Row 3 has 2 cells where the first line has 3."_s;
    QTest::newRow("a separator at the end")
        << "a,b\n1,2,\n"_ba << u"Row 2 has 3 cells where the first line has 2."_s;
    QTest::newRow("a longer row of spaces")
        << "1 2\n3 4 5\n"_ba << u"Row 2 has 3 cells where the first line has 2."_s;
    const QString single
        = u"There is a single column of scores: alpha needs at least 2 items, one to a column."_s;
    QTest::newRow("one item") << "score\n1\n2\n3\n"_ba << single;
    QTest::newRow("one item, no header") << "1\n2\n3\n"_ba << single;
    // The first line has one cell, so the table has one column, and that is reported before the
    // comma further down matters.
    QTest::newRow("one item, commas elsewhere") << "score\n1,5\n"_ba << single;
    const QString empty = u"There are no scores: the text is empty."_s;
    QTest::newRow("empty") << QByteArray() << empty;
    QTest::newRow("blank lines") << "  \n\r\n\n \n"_ba << empty;
    QTest::newRow("a byte order mark alone") << "\xEF\xBB\xBF"_ba << empty;
    QTest::newRow("a header alone")
        << "a,b\n"_ba
        << u"Alpha needs the scores of at least 3 subjects with none missing; there are 0."_s;
    QTest::newRow("two rows")
        << "a,b\n1,2\n2,1\n"_ba
        << u"Alpha needs the scores of at least 3 subjects with none missing; there are 2."_s;
    QTest::newRow("one row, one left out")
        << "1,2\nNA,1\n\n"_ba
        << u"Alpha needs the scores of at least 3 subjects with none missing; there is 1, and 1 "
           "row with a missing score was left out."_s;
    QTest::newRow("two rows, two left out")
        << "a,b\n1,2\n.,3\n2,1\n4,\n"_ba
        << u"Alpha needs the scores of at least 3 subjects with none missing; there are 2, and 2 "
           "rows with a missing score were left out."_s;
    // Scores are compared as numbers, so 1.0 is the same score as 1.
    QTest::newRow("an item that does not vary")
        << "a,b\n1,2\n1,3\n1.0,5\n"_ba
        << u"Every subject has the same score on the item \"a\": alpha needs items whose scores "
           "vary."_s;
    QTest::newRow("the last item, unnamed, does not vary")
        << "1,2,3\n2,3,3\n4,1,3\n"_ba
        << u"Every subject has the same score on the item \"Item 3\": alpha needs items whose "
           "scores vary."_s;
    const QString sameTotal = u"Every subject has the same total score, so alpha cannot be "
                              "worked out: is an item scored in reverse?"_s;
    // Each subject's total is 6, so the variance of the total, by which alpha divides, is zero
    // although both items vary.
    QTest::newRow("an item in reverse") << "a,b\n1,5\n2,4\n3,3\n"_ba << sameTotal;
    // The totals differ in their last bits, from rounding alone.
    QTest::newRow("an item in reverse, decimals") << "0.1,0.2\n0.2,0.1\n0.3,0\n"_ba << sameTotal;
    QTest::newRow("three items, a constant total")
        << "a b c\n1 2 3\n3 1 2\n2 3 1\n"_ba << sameTotal;
}

void TestItemScores::refuses()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);

    const ScoresReading reading = readScores(viewOf(text));
    QVERIFY(!reading.scores);
    QCOMPARE(qtText(reading.problem), problem);
}

void TestItemScores::statistics_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QList<double>>("scores");

    QTest::newRow("six by three") << 3 << sixByThree;
    // The same 32 numbers make 8 rows at k = 4, 16 at k = 2 and 4 at k = 8, where there are fewer
    // subjects than items.
    QTest::newRow("eight by four, decimals and negatives") << 4 << eightByFour;
    QTest::newRow("eight by two") << 2 << eightByFour;
    QTest::newRow("four by eight") << 8 << eightByFour;
}

void TestItemScores::statistics()
{
    QFETCH(int, k);
    QFETCH(QList<double>, scores);

    compareWithDefinitions(analyse(scoresOf(k, scores)), scoresOf(k, scores));
}

void TestItemScores::twoItems_data()
{
    QTest::addColumn<QList<double>>("second"); // 1 to 5 in another order: the same variance
    QTest::addColumn<double>("correlation"); // with 1, 2, 3, 4, 5, worked out by hand

    // For 1 to 5 in another order, the correlation is 1 less a twentieth of the summed squared
    // differences. Here the differences from 1, 2, 3, 4, 5 are 1, -1, 1, -1, 0: the squares add up
    // to 4, and 1 - 4 / 20 = 0.8.
    QTest::newRow(".8") << QList<double>{2, 1, 4, 3, 5} << 0.8;
    QTest::newRow(".9") << QList<double>{1, 2, 3, 5, 4} << 0.9;
    QTest::newRow(".1") << QList<double>{1, 5, 3, 4, 2} << 0.1;
    QTest::newRow("none") << QList<double>{4, 1, 3, 5, 2} << 0.0;
    QTest::newRow("−.3") << QList<double>{5, 3, 1, 2, 4} << -0.3;
}

void TestItemScores::twoItems()
{
    QFETCH(QList<double>, second);
    QFETCH(double, correlation);

    QByteArray text = "first\tsecond\n"_ba;
    for (int i = 0; i < second.size(); ++i)
        text += QByteArray::number(i + 1) + '\t' + QByteArray::number(second[i]) + '\n';
    const ScoresReading reading = readScores(viewOf(text));
    QVERIFY2(reading.scores, reading.problem.c_str());
    // Confirms the figure worked out by hand before alpha is derived from it: 0.8 gives 1.6 / 1.8,
    // about 0.889, and -0.3 gives -0.6 / 0.7, about -0.857.
    COMPARE_CLOSE(correlationOf(*reading.scores, 0, 1), correlation);
    const ScoresAnalysis analysis = analyse(*reading.scores);

    // With equal variances, alpha is the Spearman–Brown step-up of the correlation.
    COMPARE_CLOSE(analysis.alpha, 2 * correlation / (1 + correlation));
    QCOMPARE(analysis.items.size(), std::size_t(2));
    for (const ItemStatistics &item : analysis.items) {
        COMPARE_CLOSE(item.mean, 3.0);
        // The squared distances of 1 to 5 from their mean, 3, add up to 10; divided by 4, that is
        // 2.5.
        COMPARE_CLOSE(item.standardDeviation, std::sqrt(2.5));
        // The other item is the rest of the total, and deleting one leaves no alpha.
        COMPARE_CLOSE(item.correctedCorrelation, correlation);
        QVERIFY(std::isnan(item.alphaIfDeleted));
        // The full name is needed: inside the class, the test method cellText hides the function
        // of that name.
        QCOMPARE(model::scores::cellText(item, Column::AlphaIfDeleted), std::string());
    }
}

void TestItemScores::shiftedOrScaled_data()
{
    QTest::addColumn<double>("shift");
    QTest::addColumn<double>("scale");

    // A one-pass sum of squares loses every digit of the spread at such a shift.
    QTest::newRow("shifted by 1e8") << 1e8 << 1.0;
    QTest::newRow("shifted by -1e9") << -1e9 << 1.0;
    // Squares beyond a double, and below its smallest.
    QTest::newRow("scaled by 1e300") << 0.0 << 1e300;
    // A negative scale turns every item round at once, which leaves alpha and the correlations
    // alone; only the deviations need the absolute value.
    QTest::newRow("scaled by -1e-300") << 0.0 << -1e-300;
}

// Alpha and the correlations stay as they were; means and deviations follow.
void TestItemScores::shiftedOrScaled()
{
    QFETCH(double, shift);
    QFETCH(double, scale);

    const ItemScores plain = scoresOf(3, sixByThree);
    ItemScores moved = plain;
    for (double &score : moved.scores)
        score = score * scale + shift;
    const ScoresAnalysis before = analyse(plain);
    const ScoresAnalysis after = analyse(moved);

    const auto near = [](double value, double expected) {
        return std::abs(value - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
    };
    QVERIFY2(near(after.alpha, before.alpha), qPrintable(QString::number(after.alpha, 'g', 17)));
    for (std::size_t j = 0; j < before.items.size(); ++j) {
        const ItemStatistics &was = before.items[j];
        const ItemStatistics &is = after.items[j];
        // Compared as ratios, because at a scale of 1e-300 the difference of two values would be
        // within the tolerance even if one were wrong.
        QVERIFY(near(is.mean / (was.mean * scale + shift), 1));
        QVERIFY(near(is.standardDeviation / (was.standardDeviation * std::abs(scale)), 1));
        QVERIFY(near(is.correctedCorrelation, was.correctedCorrelation));
        QVERIFY(near(is.alphaIfDeleted, was.alphaIfDeleted));
    }
}

// Items whose scales lie hundreds of decades apart: each keeps its mean and deviation, and the
// largest makes the total of the others.
void TestItemScores::farScales()
{
    const ItemScores plain = scoresOf(3, sixByThree);
    ItemScores far = plain;
    const double scales[] = {1e300, 1e-300, 1};
    // Rows are three scores long, so i % 3 is the item and every item gets one scale.
    for (std::size_t i = 0; i < far.scores.size(); ++i)
        far.scores[i] *= scales[i % 3];
    const ScoresAnalysis before = analyse(plain);
    const ScoresAnalysis after = analyse(far);

    // The squares of the extreme deviations lie outside a double's range, so a plain sum of them
    // would overflow. No value is expected of alpha here beyond being finite and not above 1.
    QVERIFY(std::isfinite(after.alpha) && after.alpha <= 1);
    for (std::size_t j = 0; j < 3; ++j) {
        QVERIFY(std::abs(after.items[j].mean / (before.items[j].mean * scales[j]) - 1) < 1e-12);
        QVERIFY(std::abs(after.items[j].standardDeviation
                             / (before.items[j].standardDeviation * scales[j])
                         - 1)
                < 1e-12);
    }
    // Without the first item the total is in effect the third, as the second is 1e-300 times
    // smaller; without the second or third it is the first. A positive scale does not change a
    // correlation, so the plain table gives the expected values.
    COMPARE_CLOSE(after.items[0].correctedCorrelation, correlationOf(plain, 0, 2));
    COMPARE_CLOSE(after.items[1].correctedCorrelation, correlationOf(plain, 1, 0));
    COMPARE_CLOSE(after.items[2].correctedCorrelation, correlationOf(plain, 2, 0));
}

void TestItemScores::readingText_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<qint64>("k");
    QTest::addColumn<qint64>("leftOut");
    QTest::addColumn<QString>("text");

    // The literals are long long, as the test data must have the column's exact type, qint64.
    QTest::newRow("none left out") << 20LL << 2LL << 0LL << u"Read 20 subjects and 2 items."_s;
    QTest::newRow("three left out")
        << 20LL << 2LL << 3LL
        << u"Read 20 subjects and 2 items. 3 rows with a missing score were left out."_s;
    QTest::newRow("one left out")
        << 3LL << 40LL << 1LL
        << u"Read 3 subjects and 40 items. 1 row with a missing score was left out."_s;
    QTest::newRow("thousands")
        << 9999LL << 10000LL << 1234567LL
        << u"Read 9999 subjects and 10,000 items. 1,234,567 rows with a missing score were left "
           "out."_s;
}

void TestItemScores::readingText()
{
    QFETCH(qint64, n);
    QFETCH(qint64, k);
    QFETCH(qint64, leftOut);
    QFETCH(QString, text);

    const ScoresAnalysis analysis{.alpha = 0.8, .k = k, .n = n, .leftOut = leftOut, .items = {}};
    QCOMPARE(qtText(model::scores::readingText(analysis)), text);
}

void TestItemScores::cellText_data()
{
    QTest::addColumn<Column>("column");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("name") << Column::Item << 0.5 << u"Q1, “first”"_s;
    QTest::newRow("mean") << Column::Mean << 3.454 << u"3.45"_s;
    QTest::newRow("mean below one") << Column::Mean << 0.5 << u"0.50"_s;
    QTest::newRow("mean, negative") << Column::Mean << -1.5 << u"−1.50"_s;
    // The sign is settled after rounding: -0.004 becomes zero at two decimals and loses its minus.
    QTest::newRow("mean, negative, rounds to zero") << Column::Mean << -0.004 << u"0.00"_s;
    QTest::newRow("mean, large") << Column::Mean << 1234.5 << u"1234.50"_s;
    QTest::newRow("deviation") << Column::StandardDeviation << 1.0234 << u"1.02"_s;
    // A value that is not finite leaves the cell empty, infinity as well as NaN.
    QTest::newRow("deviation beyond a double")
        << Column::StandardDeviation << std::numeric_limits<double>::infinity() << u""_s;
    // Correlations lose the zero before the point and means keep it: .45 against 0.50.
    QTest::newRow("correlation") << Column::CorrectedCorrelation << 0.454 << u".45"_s;
    QTest::newRow("correlation, negative") << Column::CorrectedCorrelation << -0.123 << u"−.12"_s;
    QTest::newRow("correlation, one") << Column::CorrectedCorrelation << 1.0 << u"1.00"_s;
    QTest::newRow("correlation, minus one") << Column::CorrectedCorrelation << -1.0 << u"−1.00"_s;
    QTest::newRow("correlation, rounds to zero")
        << Column::CorrectedCorrelation << -0.004 << u".00"_s;
    QTest::newRow("correlation, none") << Column::CorrectedCorrelation << notANumber << u""_s;
    QTest::newRow("alpha") << Column::AlphaIfDeleted << 0.8123 << u".812"_s;
    QTest::newRow("alpha, whole tenths") << Column::AlphaIfDeleted << 0.8 << u".800"_s;
    QTest::newRow("alpha, negative") << Column::AlphaIfDeleted << -0.0524 << u"−.052"_s;
    // Alpha has no lower limit, so the whole part can be more than one digit.
    QTest::newRow("alpha, below minus one") << Column::AlphaIfDeleted << -12.5 << u"−12.500"_s;
    // Rounding to three decimals comes first: 0.9996 becomes 1.000 and must not lose its whole
    // digit.
    QTest::newRow("alpha, rounds to one") << Column::AlphaIfDeleted << 0.9996 << u"1.000"_s;
    QTest::newRow("alpha, none") << Column::AlphaIfDeleted << notANumber << u""_s;
}

void TestItemScores::cellText()
{
    QFETCH(Column, column);
    QFETCH(double, value);
    QFETCH(QString, text);

    // Every number the same, so that only the column asked for can give the text.
    const ItemStatistics item{.name = "Q1, “first”",
                              .mean = value,
                              .standardDeviation = value,
                              .correctedCorrelation = value,
                              .alphaIfDeleted = value};
    QCOMPARE(qtText(model::scores::cellText(item, column)), text);
}

void TestItemScores::itemTableText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("text");

    const QByteArray csvHeader
        = "Item,Mean,SD,Corrected item\xE2\x80\x93total r,Alpha if item deleted\r\n"_ba;
    // Exported numbers keep four decimals, the leading zero and a plain hyphen as minus, unlike
    // the cells on screen: 0.45678 is 0.4568 here. The first row ends in a comma because its alpha
    // if deleted is NaN and the field stays empty.
    const QByteArray csvRows = ",3.5000,1.2500,0.4568,\r\n"
                               "Q2,-0.1234,0.5000,-0.1000,0.8125\r\n"_ba;
    const QByteArray tabHeader
        = "Item\tMean\tSD\tCorrected item\xE2\x80\x93total r\tAlpha if item deleted\n"_ba;
    const QByteArray tabRows = "\t3.5000\t1.2500\t0.4568\t\n"
                               "Q2\t-0.1234\t0.5000\t-0.1000\t0.8125\n"_ba;
    QTest::newRow("CSV") << u"Q1"_s << Format::Csv << QByteArray(csvHeader + "Q1" + csvRows);
    // The comma and the quotes force quoting in CSV, where each inner quote is doubled; in the
    // tab-separated form the same name goes out as it is.
    QTest::newRow("CSV, a name quoted")
        << u"say \"hi\", twice"_s << Format::Csv
        << QByteArray(csvHeader + "\"say \"\"hi\"\", twice\"" + csvRows);
    QTest::newRow("CSV, a name over two lines")
        << u"two\r\nlines"_s << Format::Csv << QByteArray(csvHeader + "\"two\r\nlines\"" + csvRows);
    QTest::newRow("tab-separated")
        << u"Q1"_s << Format::TabSeparated << QByteArray(tabHeader + "Q1" + tabRows);
    QTest::newRow("tab-separated, quotes and commas kept")
        << u"say \"hi\", twice"_s << Format::TabSeparated
        << QByteArray(tabHeader + "say \"hi\", twice" + tabRows);
    // Nothing is quoted between tabs, so a tab or line end in a name would break the table. Each
    // becomes one space, and the final CR leaves one at the end.
    QTest::newRow("tab-separated, tabs and line ends made spaces")
        << u"a\tb\nc\r"_s << Format::TabSeparated << QByteArray(tabHeader + "a b c " + tabRows);
}

void TestItemScores::itemTableText()
{
    QFETCH(QString, name);
    QFETCH(Format, format);
    QFETCH(QByteArray, text);

    const ScoresAnalysis analysis{.alpha = 0.5,
                                  .k = 2,
                                  .n = 10,
                                  .leftOut = 0,
                                  .items = {{.name = name.toStdString(),
                                             .mean = 3.5,
                                             .standardDeviation = 1.25,
                                             .correctedCorrelation = 0.45678,
                                             .alphaIfDeleted = notANumber},
                                            {.name = "Q2",
                                             .mean = -0.12344,
                                             .standardDeviation = 0.5,
                                             .correctedCorrelation = -0.1,
                                             .alphaIfDeleted = 0.8125}}};
    const std::string table = model::scores::itemTableText(analysis, format);
    QCOMPARE(QByteArray::fromStdString(table), text);
}

void TestItemScores::fileSize_data()
{
    using model::planfiles::Kind;
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("plan"); // or a file of scores
    QTest::addColumn<QString>("refusal");

    // The limit itself is still allowed; an empty refusal means the file may be read.
    QTest::newRow("scores, the largest")
        << Kind::Regular << qint64(largestScoresFile) << false << u""_s;
    QTest::newRow("scores, a byte more")
        << Kind::Regular << qint64(largestScoresFile + 1) << false
        << u"it holds 67,108,865 bytes, more than a file of item scores can (at most "
           "67,108,864)"_s;
    QTest::newRow("scores, a folder")
        << Kind::Folder << qint64(0) << false << u"it is a folder, not a file"_s;
    QTest::newRow("plan, the largest")
        << Kind::Regular << qint64(model::planfiles::largestPlan) << true << u""_s;
    QTest::newRow("plan, a byte more")
        << Kind::Regular << qint64(model::planfiles::largestPlan + 1) << true
        << u"it holds 1,048,577 bytes, more than a plan can (at most 1,048,576)"_s;
    // The same number of bytes passes for scores and is refused for a plan, whose limit is
    // 1,048,576.
    QTest::newRow("plan, the size of scores")
        << Kind::Regular << qint64(largestScoresFile) << true
        << u"it holds 67,108,864 bytes, more than a plan can (at most 1,048,576)"_s;
}

void TestItemScores::fileSize()
{
    using model::planfiles::Kind;
    QFETCH(Kind, kind);
    QFETCH(qint64, size);
    QFETCH(bool, plan);
    QFETCH(QString, refusal);

    // Without the last two arguments the limit and the wording are those of a plan.
    const std::string said = plan
        ? model::planfiles::refusal(kind, size)
        : model::planfiles::refusal(kind, size, largestScoresFile, "a file of item scores");
    QCOMPARE(qtText(said), refusal);
}

QTEST_APPLESS_MAIN(TestItemScores)
#include "tst_itemscores.moc"
