#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>
#include <optional>

#include "model/numbertext.h"

using namespace Qt::StringLiterals;

namespace {

// JSON has no non-finite numbers, so the table writes them as words.
double numberOf(const QJsonValue &value)
{
    if (value.isString()) {
        const QString word = value.toString();
        if (word == u"nan"_s)
            return std::numeric_limits<double>::quiet_NaN();
        if (word == u"inf"_s)
            return std::numeric_limits<double>::infinity();
        if (word == u"-inf"_s)
            return -std::numeric_limits<double>::infinity();
        qFatal("unknown number word %s", qPrintable(word));
    }
    if (!value.isDouble())
        qFatal("a case's value is neither a number nor a word");
    return value.toDouble();
}

// Shows a number's every bit, so that a failure says which value was meant.
QString exactly(std::optional<double> value)
{
    return value ? QString::number(*value, 'g', 17) : u"no number"_s;
}

} // namespace

// The shared table of number texts that the web build runs as well. Built twice: once with the
// standard library's conversions and once with the C library's, which the web build uses.
class tst_NumberText : public QObject
{
    Q_OBJECT
private slots:
    void tableCase_data();
    void tableCase();
};

void tst_NumberText::tableCase_data()
{
    QTest::addColumn<QJsonObject>("row");

    QFile file(u":/cases/numbertext-cases.json"_s);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(document.isArray());
    QVERIFY(!document.array().isEmpty());
    for (const QJsonValue &entry : document.array()) {
        const QJsonObject row = entry.toObject();
        const QString function = row[u"function"_s].toString();
        const QString argument = row.contains(u"text"_s) && function == u"readNumber"_s
            ? u'"' + row[u"text"_s].toString() + u'"'
            : QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
        QTest::addRow("%s %s", qPrintable(function), qPrintable(argument)) << row;
    }
}

void tst_NumberText::tableCase()
{
    QFETCH(QJsonObject, row);
    const QString function = row[u"function"_s].toString();
    if (function == u"readNumber"_s) {
        const QJsonValue expected = row[u"value"_s];
        const std::optional<double> wanted
            = expected.isNull() ? std::nullopt : std::optional(numberOf(expected));
        const std::optional<double> read
            = model::readNumber(row[u"text"_s].toString().toStdString());
        // Exact: a text must read as the very double it names, not one close to it.
        QCOMPARE(exactly(read), exactly(wanted));
        return;
    }

    const double value = numberOf(row[u"value"_s]);
    const int most = row[u"most"_s].toInt();
    std::string text;
    if (function == u"proportionText"_s)
        text = model::proportionText(value, most);
    else if (function == u"decimalText"_s)
        text = model::decimalText(value, most, row[u"least"_s].toInt());
    else if (function == u"resultText"_s)
        text = model::resultText(value);
    else if (function == u"groupedText"_s)
        text = model::groupedText(row[u"value"_s].toInteger());
    else
        QFAIL(qPrintable(u"unknown function "_s + function));
    QCOMPARE(QString::fromStdString(text), row[u"text"_s].toString());
}

QTEST_APPLESS_MAIN(tst_NumberText)
#include "tst_numbertext.moc"
