#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QTest>

#include <clocale>

#include "support/windows.h"
#include "windows/control/controlwnd.h"

using namespace Qt::StringLiterals;

// CTest runs this under a German locale, where the decimal separator is a comma. Field texts
// and results must be those of any other locale.
class tst_Locale : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void textsAndResults_data();
    void textsAndResults();
};

void tst_Locale::initTestCase()
{
    // The locale must have been generated, which Debian leaves to the administrator.
    if (!std::setlocale(LC_ALL, ""))
        QSKIP(qPrintable(u"The locale %1 is not available here; generate it with locale-gen."_s.arg(
            qEnvironmentVariable("LC_ALL"))));
    QCOMPARE(QLocale::system().decimalPoint(), u","_s);
    // The C library's too, as a library the program loads might switch it.
    QCOMPARE(*std::localeconv()->decimal_point, ',');
}

void tst_Locale::cleanup()
{
    removeAllWindows();
}

void tst_Locale::textsAndResults_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("nullValue");
    QTest::addColumn<int>("alternative");
    QTest::addColumn<int>("type1");
    QTest::addColumn<int>("power");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("result");

    QTest::newRow("first row of the published table")
        << 2 << 70 << 80 << 2 << 8 << QStringList{u"2"_s, u".70"_s, u".80"_s, u".10"_s, u".95"_s}
        << u"266"_s;
    QTest::newRow("last row of the published table")
        << 100 << 20 << 80 << 2 << 8
        << QStringList{u"100"_s, u".20"_s, u".80"_s, u".10"_s, u".95"_s} << u"14"_s;
    QTest::newRow("three-decimal error rate")
        << 10 << 5 << 99 << 4 << 3 << QStringList{u"10"_s, u".05"_s, u".99"_s, u".025"_s, u".70"_s}
        << u"3"_s;
}

void tst_Locale::textsAndResults()
{
    QFETCH(int, items);
    QFETCH(int, nullValue);
    QFETCH(int, alternative);
    QFETCH(int, type1);
    QFETCH(int, power);
    QFETCH(QStringList, fields);
    QFETCH(QString, result);

    ControlWnd *window = ControlWnd::instance();
    const QList<std::pair<QString, int>> moves{{u"kSlider"_s, items},
                                               {u"rSlider"_s, nullValue},
                                               {u"oSlider"_s, alternative},
                                               {u"Type1Slider"_s, type1},
                                               {u"Type2Slider"_s, power}};
    for (const auto &[slider, value] : moves) {
        auto *control = controlOf<QSlider>(window, slider);
        control->setValue(control->maximum()); // so that the next value is surely a change
        control->setValue(value);
    }
    QStringList shown;
    for (const QString &field : {u"kEdit"_s, u"rEdit"_s, u"oEdit"_s, u"Type1Fld"_s, u"Type2Fld"_s})
        shown << controlOf<QLineEdit>(window, field)->text();
    QCOMPARE(shown, fields);
    QCOMPARE(controlOf<QLabel>(window, u"nText"_s)->text(), result);
    QCOMPARE(window->inputs().r, nullValue / 100.0); // the field read back as what it shows
}

QTEST_MAIN(tst_Locale)
#include "tst_locale.moc"
