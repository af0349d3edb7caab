#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <vector>

#include "model/questions.h"
#include "windows/planning/answertable.h"
#include "windows/planning/backgroundjob.h"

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

AnswerTable::Axis axis(Input input, double from, double step, int count = 100)
{
    AnswerTable::Axis axis{input, {}};
    for (int i = 0; i < count; ++i)
        axis.values.push_back(from + step * i);
    return axis;
}

const AnswerTable::Axis rows = axis(Input::AlternativeAlpha, 0.501, 0.001);
const AnswerTable::Axis columns = axis(Input::Power, 0.5, 0.005);
// Nearly a million such cells, every number of items: over a minute of the worker's time.
const AnswerTable::Axis manyRows = axis(Input::Items, 2, 1, 999);
const AnswerTable::Axis manyColumns = axis(Input::Power, 0.5, 0.0004, 1000);

QThreadPool *tables()
{
    return jobPool(u"table"_s);
}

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
    void simulationsDoNotHoldItUp();
    void aWorkerCancelledMidRun_data();
    void aWorkerCancelledMidRun();
    void closingOrQuittingWhilePending_data();
    void closingOrQuittingWhilePending();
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
    QTRY_COMPARE(tables()->activeThreadCount(), 0);
    QCoreApplication::processEvents();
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

// Simulations on every thread their pool has: the table's worker still comes.
void tst_AnswerTable::simulationsDoNotHoldItUp()
{
    QThreadPool *const simulations = jobPool(u"simulation"_s);
    std::vector<std::unique_ptr<BackgroundJob<int>>> running;
    for (int i = 0; i < simulations->maxThreadCount(); ++i) {
        running.push_back(
            std::make_unique<BackgroundJob<int>>(u"simulation"_s, [](std::optional<int>) {}));
        running.back()->start([](QPromise<int> &promise) -> std::optional<int> {
            while (!promise.isCanceled())
                QThread::msleep(1);
            return std::nullopt;
        });
    }
    QTRY_COMPARE(simulations->activeThreadCount(), simulations->maxThreadCount());
    AnswerTable table;
    QSignalSpy completed(&table, &AnswerTable::completed);
    table.compute(test, slowInputs(), rows, columns);
    QVERIFY(completed.wait(60'000));
    verifyEveryCell(table, slowInputs());
    QCOMPARE(simulations->activeThreadCount(), simulations->maxThreadCount());
    running.clear();
    QTRY_COMPARE(simulations->activeThreadCount(), 0);
}

void tst_AnswerTable::aWorkerCancelledMidRun_data()
{
    QTest::addColumn<bool>("clear");

    QTest::newRow("cleared") << true;
    QTest::newRow("overtaken by a grid computed at once") << false;
}

// The worker, well into its cells, stops within moments and never delivers them.
void tst_AnswerTable::aWorkerCancelledMidRun()
{
    QFETCH(bool, clear);
    AnswerTable table;
    QSignalSpy completed(&table, &AnswerTable::completed);
    table.compute(test, slowInputs(), manyRows, manyColumns);
    QTRY_COMPARE(tables()->activeThreadCount(), 1);
    const AnswerTable::Axis small = axis(Input::Power, 0.8, 0.05, 2);
    if (clear)
        table.clear();
    else
        table.compute(test, slowInputs(), small, small);
    QTRY_COMPARE(tables()->activeThreadCount(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(completed.count(), int(!clear));
    QCOMPARE(table.rowCount(), clear ? 0 : 2);
    QCOMPARE(table.isComplete(), true);
}

void tst_AnswerTable::closingOrQuittingWhilePending_data()
{
    QTest::addColumn<bool>("quit");

    QTest::newRow("its window closes") << false;
    QTest::newRow("quitting") << true;
}

// A table goes with the window that owns it, deleted later, while its worker is well into its
// cells: no work is left running.
void tst_AnswerTable::closingOrQuittingWhilePending()
{
    QFETCH(bool, quit);
    const QPointer<QObject> window = new QObject;
    auto *table = new AnswerTable(window);
    QSignalSpy completed(table, &AnswerTable::completed);
    QSignalSpy destroyed(window, &QObject::destroyed);
    table->compute(test, slowInputs(), manyRows, manyColumns);
    QTRY_COMPARE(tables()->activeThreadCount(), 1);
    if (quit) {
        // The program deletes its windows once its event loop has ended.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCOMPARE(QCoreApplication::exec(), 0);
        delete window;
    } else {
        // A window deleted on close goes later, from the event loop.
        QTimer::singleShot(0, window, &QObject::deleteLater);
        QVERIFY(destroyed.wait());
    }
    QCOMPARE(destroyed.count(), 1);
    QTRY_COMPARE(tables()->activeThreadCount(), 0);
    QCOMPARE(completed.count(), 0);
}

QTEST_GUILESS_MAIN(tst_AnswerTable)
#include "tst_answertable.moc"
