/*
 * Checks the sample size calculation, the texts that numbers are shown as, and the reading of
 * numbers back from text. The table-driven checks take rows from a _data slot; the slot of the
 * same name runs the model on one row and compares what comes back. The two checks without rows
 * loop instead, one over the slider positions and one over the two-decimal proportions. No state
 * is shared between checks, so their order does not matter.
 */
#include <QTest>

#include <cmath>
#include <limits>

#include "model/numbertext.h"
#include "model/samplesize.h"
#include "model/sliderpositions.h"

using model::SliderInputs;
using namespace Qt::StringLiterals;

// Qt Test runs each private slot as a check, except those ending in _data, which it calls first to
// fill the rows for the slot named without that ending. Renaming one of a pair therefore means
// renaming both.
class tst_SampleSize : public QObject
{
    Q_OBJECT
private slots:
    void result_data();
    void result();
    void everySliderCombination();
    void proportionTextReadsBack();
    void proportionText_data();
    void proportionText();
    void decimalText_data();
    void decimalText();
    void groupedText_data();
    void groupedText();
    void readNumberRefusesWhatIsNotANumber_data();
    void readNumberRefusesWhatIsNotANumber();
};

void tst_SampleSize::result_data()
{
    // QFETCH in result() looks the columns up by name at run time, so names and types must match
    // there. The type1 and power columns hold deviates such as 1.645, not probabilities.
    QTest::addColumn<qint64>("k");
    QTest::addColumn<double>("nullValue");
    QTest::addColumn<double>("alternative");
    QTest::addColumn<double>("type1");
    QTest::addColumn<double>("power");
    QTest::addColumn<QString>("text");

    QTest::newRow("first row of the published table")
        << qint64(2) << 0.70 << 0.80 << 1.645 << 1.645 << u"266"_s;
    QTest::newRow("last row of the published table")
        << qint64(100) << 0.20 << 0.80 << 1.645 << 1.645 << u"14"_s;
    // Exchanging the two values must not change the result, a rule everySliderCombination()
    // applies to every unequal pair.
    QTest::newRow("null and alternative exchanged")
        << qint64(2) << 0.80 << 0.70 << 1.645 << 1.645 << u"266"_s;
    // The 3 here and the 945341 in the next row are also the extremes that
    // everySliderCombination() expects, so a change to the formula has to be carried to both
    // places.
    QTest::newRow("smallest result") << qint64(100) << 0.01 << 0.99 << 1.282 << 0.253 << u"3"_s;
    QTest::newRow("largest result, six plain digits")
        << qint64(2) << 0.01 << 0.02 << 3.2905 << 1.645 << u"945341"_s;
    QTest::newRow("starting deviates with .70 and .80")
        << qint64(2) << 0.70 << 0.80 << 1.282 << 0.253 << u"60"_s;
    QTest::newRow("equal values give the infinite result")
        << qint64(37) << 0.55 << 0.55 << 2.576 << 0.842 << u"∞"_s;
    // 2k / (k - 1) tends to 2 as k grows either way: half the first row's 265.4, plus 2.
    QTest::newRow("the most negative k, without overflow")
        << std::numeric_limits<qint64>::min() << 0.70 << 0.80 << 1.645 << 1.645 << u"134"_s;
    // Doubling k overflows a qint64 at either extreme, and so does taking 1 from the lowest one.
    // These rows reach 134 only if the ratio is worked out in arithmetic that does not wrap.
    QTest::newRow("the largest k, without overflow")
        << std::numeric_limits<qint64>::max() << 0.70 << 0.80 << 1.645 << 1.645 << u"134"_s;
    QTest::newRow("an alpha past one gives no number, written as nothing")
        << qint64(2) << 1.5 << 0.80 << 1.645 << 1.645 << QString();
}

void tst_SampleSize::result()
{
    QFETCH(qint64, k);
    QFETCH(double, nullValue);
    QFETCH(double, alternative);
    QFETCH(double, type1);
    QFETCH(double, power);
    QFETCH(QString, text);

    // Designated initialisers must follow the order in which SliderInputs declares its fields,
    // which is not the order of the columns. The power column goes in as Type2.
    const double n = model::sampleSize(
        {.r = nullValue, .k = k, .o = alternative, .Type1 = type1, .Type2 = power});
    QCOMPARE(QString::fromStdString(model::resultText(n)), text);
}

// All 46 million positions of the five sliders, with the values the sliders give.
void tst_SampleSize::everySliderCombination()
{
    double smallest = std::numeric_limits<double>::infinity();
    double largest = 0;
    qint64 infinite = 0;
    qint64 positions = 0;
    for (const model::SliderPosition &at : model::EverySliderPosition()) {
        ++positions;
        SliderInputs inputs = at.inputs();
        const double n = model::sampleSize(inputs);
        // Positions are whole numbers, so this equality is exact. Below, n < 0 refuses negative
        // infinity and NaN fails isinf(). The continue keeps infinite results away from the
        // extremes, where one would pin largest at infinity.
        if (at.r == at.o) {
            if (!std::isinf(n) || n < 0)
                QFAIL("equal values must give positive infinity");
            ++infinite;
            continue;
        }
        std::swap(inputs.r, inputs.o);
        // The exchanged inputs must give the very same double, already rounded up to a whole
        // number. NaN fails too, since NaN != NaN is true. The message is formatted only on
        // failure, which matters over this many passes.
        if (model::sampleSize(inputs) != n || !std::isfinite(n) || n != std::ceil(n))
            QFAIL(qPrintable(u"k %1, null %2, alternative %3, error rate %4, power %5"_s.arg(at.k)
                                 .arg(at.r)
                                 .arg(at.o)
                                 .arg(at.type1)
                                 .arg(at.power)));
        smallest = std::min(smallest, n);
        largest = std::max(largest, n);
    }
    // The product is 46,574,352. The infinite count below lacks one factor of 99, because the
    // alternative is then fixed by the null value, which leaves 470,448. Together they notice a
    // skipped or repeated position.
    QCOMPARE(positions, qint64(99) * 99 * 99 * 6 * 8);
    QCOMPARE(smallest, 3.0);
    QCOMPARE(largest, 945341.0);
    QCOMPARE(infinite, qint64(99 * 99 * 6 * 8));
}

void tst_SampleSize::proportionTextReadsBack()
{
    for (int position = 1; position <= 99; ++position) {
        // Dividing by 100.0 gives the double nearest to the decimal, the same one a correctly
        // rounding reader gets from the text: position 7 becomes .07 and reads back as 0.07. The
        // optionals are compared with ==, without a tolerance.
        const double value = position / 100.0;
        const std::string text = model::proportionText(value);
        QCOMPARE(text.size(), std::size_t(3));
        QCOMPARE(text.front(), '.');
        QCOMPARE(model::readNumber(text), std::optional<double>(value));
    }
}

void tst_SampleSize::proportionText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("most");
    QTest::addColumn<QString>("text");
    QTest::newRow("no digit before the point") << 0.7 << 2 << u".70"_s;
    QTest::newRow("rounded to two decimals") << 0.126 << 2 << u".13"_s;
    QTest::newRow("zero") << 0.0 << 2 << u".00"_s;
    QTest::newRow("one and more keep their digits") << 1.5 << 2 << u"1.50"_s;
    QTest::newRow("negative") << -0.25 << 2 << u"-.25"_s;
    // Plain printf-style formatting would write -0.00 here, so the sign has to be decided after
    // rounding.
    QTest::newRow("a negative value that rounds to zero has no sign") << -0.001 << 2 << u".00"_s;
    // Zeros are dropped only past the second decimal: 0.725 with room for four gives .725, while
    // 0.7 stays .70.
    QTest::newRow("up to four decimals where the value has them") << 0.725 << 4 << u".725"_s;
    QTest::newRow("fewer than two decimals gives nothing") << 0.5 << 1 << QString();
    QTest::newRow("not a number gives nothing")
        << std::numeric_limits<double>::quiet_NaN() << 2 << QString();
    QTest::newRow("infinity gives nothing")
        << std::numeric_limits<double>::infinity() << 2 << QString();
}

void tst_SampleSize::proportionText()
{
    QFETCH(double, value);
    QFETCH(int, most);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(model::proportionText(value, most)), text);
}

void tst_SampleSize::decimalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("most");
    QTest::addColumn<int>("least");
    QTest::addColumn<QString>("text");
    QTest::newRow("trailing zeros dropped") << 12.5 << 3 << 0 << u"12.5"_s;
    QTest::newRow("a whole number drops its point") << 95.0 << 3 << 0 << u"95"_s;
    QTest::newRow("zeros kept down to least") << 0.5 << 3 << 3 << u"0.500"_s;
    QTest::newRow("least past most gives nothing") << 0.5 << 2 << 3 << QString();
    QTest::newRow("a negative least gives nothing") << 0.0 << 2 << -2 << QString();
    QTest::newRow("more decimals than the text holds gives nothing")
        << 1.0 << 400 << 0 << QString();
    QTest::newRow("not a number gives nothing")
        << std::numeric_limits<double>::quiet_NaN() << 3 << 0 << QString();
    // This value has 309 digits before the point, so with 20 decimals the text needs room for 330
    // characters before the zeros are dropped.
    QTest::newRow("the largest double in full") << std::numeric_limits<double>::max() << 20 << 0
                                                << QString::number(1.7976931348623157e308, 'f', 0);
}

void tst_SampleSize::decimalText()
{
    QFETCH(double, value);
    QFETCH(int, most);
    QFETCH(int, least);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(model::decimalText(value, most, least)), text);
}

void tst_SampleSize::groupedText_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("four digits stay plain") << qint64(9999) << u"9999"_s;
    QTest::newRow("grouped from 10,000 on") << qint64(10'000) << u"10,000"_s;
    QTest::newRow("every thousand set apart") << qint64(10'000'000) << u"10,000,000"_s;
    QTest::newRow("a negative number keeps its sign outside the groups")
        << qint64(-123'456) << u"-123,456"_s;
    // The magnitude is one more than the largest qint64, so negating the number before grouping
    // its digits would overflow.
    QTest::newRow("the most negative number")
        << std::numeric_limits<qint64>::min() << u"-9,223,372,036,854,775,808"_s;
}

void tst_SampleSize::groupedText()
{
    QFETCH(qint64, n);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(model::groupedText(n)), text);
}

void tst_SampleSize::readNumberRefusesWhatIsNotANumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("trailing letters") << u".7x"_s;
    QTest::newRow("decimal comma") << u",70"_s;
    // Standard parsers such as strtod accept this and the two texts below, so a successful parse
    // alone is not enough to accept a text.
    QTest::newRow("not a number") << u"nan"_s;
    QTest::newRow("infinity") << u"inf"_s;
    QTest::newRow("infinity in full") << u"infinity"_s;
}

void tst_SampleSize::readNumberRefusesWhatIsNotANumber()
{
    QFETCH(QString, text);
    QCOMPARE(model::readNumber(text.toStdString()), std::nullopt);
}

// No application object is created, so nothing here can depend on QCoreApplication. The .moc file
// is included because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(tst_SampleSize)
#include "tst_samplesize.moc"
