#include <QTest>

#include <cmath>
#include <limits>

#include "model/numbertext.h"
#include "model/samplesize.h"
#include "model/sliderpositions.h"

using model::SliderInputs;
using namespace Qt::StringLiterals;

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
    void readNumberRefusesWhatIsNotANumber_data();
    void readNumberRefusesWhatIsNotANumber();
};

void tst_SampleSize::result_data()
{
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
    QTest::newRow("null and alternative exchanged")
        << qint64(2) << 0.80 << 0.70 << 1.645 << 1.645 << u"266"_s;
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
    QTest::newRow("the largest k, without overflow")
        << std::numeric_limits<qint64>::max() << 0.70 << 0.80 << 1.645 << 1.645 << u"134"_s;
}

void tst_SampleSize::result()
{
    QFETCH(qint64, k);
    QFETCH(double, nullValue);
    QFETCH(double, alternative);
    QFETCH(double, type1);
    QFETCH(double, power);
    QFETCH(QString, text);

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
        if (at.r == at.o) {
            if (!std::isinf(n) || n < 0)
                QFAIL("equal values must give positive infinity");
            ++infinite;
            continue;
        }
        std::swap(inputs.r, inputs.o);
        if (model::sampleSize(inputs) != n || !std::isfinite(n) || n != std::ceil(n))
            QFAIL(qPrintable(u"k %1, null %2, alternative %3, error rate %4, power %5"_s.arg(at.k)
                                 .arg(at.r)
                                 .arg(at.o)
                                 .arg(at.type1)
                                 .arg(at.power)));
        smallest = std::min(smallest, n);
        largest = std::max(largest, n);
    }
    QCOMPARE(positions, qint64(99) * 99 * 99 * 6 * 8);
    QCOMPARE(smallest, 3.0);
    QCOMPARE(largest, 945341.0);
    QCOMPARE(infinite, qint64(99 * 99 * 6 * 8));
}

void tst_SampleSize::proportionTextReadsBack()
{
    for (int position = 1; position <= 99; ++position) {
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
    QTest::addColumn<QString>("text");
    QTest::newRow("no digit before the point") << 0.7 << u".70"_s;
    QTest::newRow("rounded to two decimals") << 0.126 << u".13"_s;
    QTest::newRow("zero") << 0.0 << u".00"_s;
    QTest::newRow("one and more keep their digits") << 1.5 << u"1.50"_s;
    QTest::newRow("negative") << -0.25 << u"-.25"_s;
}

void tst_SampleSize::proportionText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(model::proportionText(value)), text);
}

void tst_SampleSize::readNumberRefusesWhatIsNotANumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("trailing letters") << u".7x"_s;
    QTest::newRow("decimal comma") << u",70"_s;
}

void tst_SampleSize::readNumberRefusesWhatIsNotANumber()
{
    QFETCH(QString, text);
    QCOMPARE(model::readNumber(text.toStdString()), std::nullopt);
}

QTEST_APPLESS_MAIN(tst_SampleSize)
#include "tst_samplesize.moc"
