#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "windows/planning/plan.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

// A plan that differs from the example in every part a file holds.
Plan changedPlan()
{
    Plan plan = examplePlan();
    plan.question = mp::Question::Precision;
    plan.inputs.tails = mp::Tails::One;
    plan.inputs[mp::Input::Items] = 12;
    plan.inputs[mp::Input::Dropout] = 12.5;
    plan.inputs[mp::Input::Width] = 0.125;
    plan.inputs[mp::Input::Subjects] = 10'000'000;
    plan.tablesRecruit = true;
    plan.tables[std::size_t(mp::Question::Precision)]
        = {mp::Input::PlanningAlpha, {0.5, 0.9, 0.1}, mp::Input::Width, {0.05, 0.3, 0.05}};
    return plan;
}

// The example's file with one field replaced, as a damaged or edited file would have it.
QByteArray withField(const QString &path, const QJsonValue &value)
{
    QJsonObject file = QJsonDocument::fromJson(planFile(examplePlan())).object();
    const QStringList keys = path.split(u'/');
    if (keys.size() == 1) {
        file.insert(keys[0], value);
    } else {
        QJsonObject inner = file.value(keys[0]).toObject();
        inner.insert(keys[1], value);
        file.insert(keys[0], inner);
    }
    return QJsonDocument(file).toJson();
}

} // namespace

class tst_Plan : public QObject
{
    Q_OBJECT
private slots:
    void aFileGivesBackThePlan();
    void theFileSaysWhatItIs();
    void refusedWithTheReason_data();
    void refusedWithTheReason();
    void aPlanFromBeforeAQuestionStartsItsTableAfresh();
};

void tst_Plan::aFileGivesBackThePlan()
{
    for (const Plan &plan : {examplePlan(), changedPlan()}) {
        const PlanReading reading = readPlan(planFile(plan));
        QVERIFY2(reading.plan, qPrintable(reading.problem));
        QVERIFY(*reading.plan == plan);
    }
}

void tst_Plan::theFileSaysWhatItIs()
{
    const QJsonObject file = QJsonDocument::fromJson(planFile(changedPlan())).object();
    QCOMPARE(file.value(u"format"_s).toInt(), 1);
    QCOMPARE(file.value(u"tarnik"_s).toString(), u"3.0"_s);
    QCOMPARE(file.value(u"question"_s).toString(), u"precision"_s);
    QCOMPARE(file.value(u"tails"_s).toString(), u"one-tailed"_s);
    QCOMPARE(file.value(u"inputs"_s).toObject().value(u"items"_s).toDouble(), 12.0);
}

void tst_Plan::refusedWithTheReason_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");

    QTest::newRow("not JSON") << QByteArray("{\"format\": 1, ") << u"it is damaged"_s;
    QTest::newRow("empty") << QByteArray() << u"it is damaged"_s;
    QTest::newRow("JSON of something else")
        << QByteArray("{\"name\": \"x\"}") << u"it is not a Tarnik plan"_s;
    QTest::newRow("a newer format")
        << withField(u"format"_s, 2) << u"it was saved by a newer Tarnik (3.0, plan format 2)"_s;
    QTest::newRow("an alpha past its limits")
        << withField(u"inputs/nullAlpha"_s, 1.5)
        << u"Alpha under the null hypothesis is 1.5; it must be from .001 to .999"_s;
    QTest::newRow("items past their limits")
        << withField(u"inputs/items"_s, 5000) << u"Number of items is 5000; it must be from 2"_s;
    QTest::newRow("half an item") << withField(u"inputs/items"_s, 5.5)
                                  << u"Number of items is 5.5; it must be a whole number"_s;
    QTest::newRow("a value missing") << withField(u"inputs/width"_s, QJsonValue())
                                     << u"the value of Width of the interval is missing"_s;
    QTest::newRow("a value in words")
        << withField(u"inputs/power"_s, u"high"_s) << u"the value of Power is missing"_s;
    QTest::newRow("an unknown question")
        << withField(u"question"_s, u"reliability"_s) << u"names no question"_s;
    QTest::newRow("allowing for dropout in words")
        << withField(u"tablesRecruit"_s, u"yes"_s) << u"allow for dropout"_s;
    QTest::newRow("tails in words of its own")
        << withField(u"tails"_s, u"both"_s) << u"its tails are neither"_s;
    QTest::newRow("a table over an input its question does not read")
        << withField(
               u"tables/test"_s,
               QJsonObject{
                   {u"rows"_s,
                    QJsonObject{{u"input"_s, u"width"_s},
                                {u"from"_s, 0.1},
                                {u"to"_s, 0.2},
                                {u"step"_s, 0.1}}},
                   {u"columns"_s,
                    QJsonObject{
                        {u"input"_s, u"items"_s}, {u"from"_s, 5}, {u"to"_s, 10}, {u"step"_s, 5}}}})
        << u"the rows of the Test table run over no input of that question"_s;
    QTest::newRow("a table range past what can be typed")
        << withField(
               u"tables/test"_s,
               QJsonObject{
                   {u"rows"_s,
                    QJsonObject{{u"input"_s, u"alternativeAlpha"_s},
                                {u"from"_s, 0.75},
                                {u"to"_s, 7.5},
                                {u"step"_s, 0.05}}},
                   {u"columns"_s,
                    QJsonObject{
                        {u"input"_s, u"items"_s}, {u"from"_s, 5}, {u"to"_s, 10}, {u"step"_s, 5}}}})
        << u"the rows of the Test table have no to from 0 to 1"_s;
}

void tst_Plan::refusedWithTheReason()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    const PlanReading reading = readPlan(file);
    QVERIFY(!reading.plan);
    QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));
}

void tst_Plan::aPlanFromBeforeAQuestionStartsItsTableAfresh()
{
    QJsonObject file = QJsonDocument::fromJson(planFile(changedPlan())).object();
    QJsonObject tables = file.value(u"tables"_s).toObject();
    tables.remove(u"precision"_s);
    file.insert(u"tables"_s, tables);
    const PlanReading reading = readPlan(QJsonDocument(file).toJson());
    QVERIFY2(reading.plan, qPrintable(reading.problem));
    QVERIFY(reading.plan->tables[std::size_t(mp::Question::Precision)]
            == examplePlan().tables[std::size_t(mp::Question::Precision)]);
    QCOMPARE(reading.plan->inputs[mp::Input::Width], 0.125);
}

QTEST_MAIN(tst_Plan)
#include "tst_plan.moc"
