#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "model/questions.h"
#include "windows/planning/answertable.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
using mp::Input;

namespace {

const mp::QuestionSpec &test = mp::specOf(mp::Question::Test);

// Exact answers near the largest sample size, a hundred by a hundred: far more than the GUI
// thread computes before it hands the rest to a worker.
mp::Inputs slowInputs()
{
    mp::Inputs inputs = mp::startingInputs({.k = 1000,
                                            .nullAlpha = 0.5,
                                            .alternativeAlpha = 0.501,
                                            .typeOneRate = 0.0001,
                                            .tails = mp::Tails::Two,
                                            .power = 0.9});
    inputs.method = mp::Method::Exact;
    return inputs;
}

AnswerTable::Axis axis(Input input, double from, double step)
{
    AnswerTable::Axis axis{input, {}};
    for (int i = 0; i < 100; ++i)
        axis.values.push_back(from + step * i);
    return axis;
}

const AnswerTable::Axis rows = axis(Input::AlternativeAlpha, 0.501, 0.001);
const AnswerTable::Axis columns = axis(Input::Power, 0.5, 0.005);

// Every cell as the model answers it, the table's text for it.
void verifyEveryCell(const AnswerTable &table, const mp::Inputs &inputs)
{
    mp::Inputs at = inputs;
    for (int row = 0; row < table.rowCount(); ++row) {
        at[rows.input] = rows.values[std::size_t(row)];
        for (int column = 0; column < table.columnCount(); ++column) {
            at[columns.input] = columns.values[std::size_t(column)];
            QCOMPARE(table.index(row, column).data().toString(),
                     QString::fromStdString(mp::cellText(test.answer(at))));
        }
    }
}

} // namespace

class tst_AnswerTable : public QObject
{
    Q_OBJECT

private slots:
    void aLargeGridFollowsFromAWorker();
    void copyingWaitsForEveryCell();
    void aNewGridOvertakesThePendingOne();
    void goingAwayWhilePending();
};

void tst_AnswerTable::aLargeGridFollowsFromAWorker()
{
    AnswerTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy completed(&table, &AnswerTable::completed);
    QSignalSpy changed(&table, &AnswerTable::dataChanged);
    table.compute(test, slowInputs(), rows, columns);
    QVERIFY(!table.isComplete());
    QCOMPARE(table.index(99, 99).data().toString(), u"…"_s);
    QVERIFY(completed.wait(60'000));
    QVERIFY(table.isComplete());
    // The cells that came later are announced as changed, in place.
    QVERIFY(!changed.isEmpty());
    verifyEveryCell(table, slowInputs());
}

void tst_AnswerTable::copyingWaitsForEveryCell()
{
    AnswerTable table;
    table.compute(test, slowInputs(), rows, columns);
    QVERIFY(!table.isComplete());
    const QString csv = table.text(AnswerTable::Format::Csv);
    QVERIFY(table.isComplete());
    QVERIFY(!csv.contains(u'…'));
    QCOMPARE(csv.count(u"\r\n"_s), 1 + 1 + 100);
    verifyEveryCell(table, slowInputs());
}

void tst_AnswerTable::aNewGridOvertakesThePendingOne()
{
    AnswerTable table;
    QSignalSpy completed(&table, &AnswerTable::completed);
    table.compute(test, slowInputs(), rows, columns);
    mp::Inputs other = slowInputs();
    other[Input::NullAlpha] = 0.4;
    table.compute(test, other, rows, columns);
    QVERIFY(completed.wait(60'000));
    QVERIFY(table.isComplete());
    verifyEveryCell(table, other);
    // The first grid's worker, cancelled, never completes it.
    QTest::qWait(100);
    QCOMPARE(completed.count(), 1);
}

// The worker holds copies of what it needs: the table may go before it finishes.
void tst_AnswerTable::goingAwayWhilePending()
{
    auto table = std::make_unique<AnswerTable>();
    table->compute(test, slowInputs(), rows, columns);
    QVERIFY(!table->isComplete());
    table.reset();
}

QTEST_GUILESS_MAIN(tst_AnswerTable)
#include "tst_answertable.moc"
