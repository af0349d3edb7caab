/*
 * Drives a SimulationPanel as a user would: finds its widgets by object name, clicks them, and
 * reads the result text back. Runs go to a worker pool, so the tests wait for the panel's done
 * signal, and count the pool's busy threads to see whether work has really begun or stopped. Most
 * tests use the panel that init builds afresh; the closing test builds its own inside a window it
 * can destroy. Expected figures rest on the inputs of example(), and long runs on those of
 * largest().
 */
#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <cmath>

#include "model/questions.h"
#include "model/simulation.h"
#include "windows/planning/backgroundjob.h"
#include "windows/planning/parts.h"
#include "windows/planning/simulationpanel.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

// k 5, .70 against .80, .05 two-tailed, power .85: the exact test needs 135 subjects, whose
// exact power is .8502.
mp::Inputs example()
{
    mp::Inputs inputs = mp::startingInputs({.k = 5,
                                            .nullAlpha = 0.7,
                                            .alternativeAlpha = 0.8,
                                            .typeOneRate = 0.05,
                                            .tails = mp::Tails::Two,
                                            .power = 0.85});
    // Set apart, as the planning values above hold no number of subjects.
    inputs[mp::Input::Subjects] = 135;
    return inputs;
}

// The largest samples: a replication draws ten billion scores, minutes of work.
mp::Inputs largest()
{
    mp::Inputs inputs = example();
    inputs[mp::Input::Items] = 1000;
    inputs[mp::Input::Subjects] = 10'000'000;
    return inputs;
}

// The pool is looked up by name, and its thread count shows work that the panel's own state could
// not, such as a worker outliving its panel.
QThreadPool *simulations()
{
    return jobPool(u"simulation"_s);
}

// The share a result text gives after its name, and its standard error.
std::pair<double, double> shareOf(const QString &text, const QString &name)
{
    // The name is escaped because it may hold full stops, as "Width of at most .15:" does. "Power
    // .8512 (SE .0036)" gives {0.8512, 0.0036}; a share written with a digit before its point does
    // not match.
    const QRegularExpressionMatch match
        = QRegularExpression(QRegularExpression::escape(name) + uR"( (\.\d+) \(SE (\.\d+)\))"_s)
              .match(text);
    // Comparisons with NAN are false, so the caller's check fails and prints the whole text.
    if (!match.hasMatch())
        return {NAN, NAN};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

} // namespace

class tst_SimulationPanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, so no row sees the settings or result
    // of another.
    void init();
    void cleanup();

    void checksTheAnswerShown_data();
    void checksTheAnswerShown();
    void sameSeedSameResult();
    void cancelLeavesNoResult_data();
    void cancelLeavesNoResult();
    void asksBeforeALongRun_data();
    void asksBeforeALongRun();
    void closingOrQuittingStopsTheRun_data();
    void closingOrQuittingStopsTheRun();
    void aResultForOtherInputsSaysSo();

private:
    template<typename T> T *find(const QString &name) const
    {
        T *child = m_panel->findChild<T *>(name);
        // Ends the program instead of returning null, so callers use the result unchecked.
        if (!child)
            qFatal("no %s", qPrintable(name));
        return child;
    }
    QString result() const { return find<ReadOnlyText>(u"simulation"_s)->text(); }
    // Starts the simulation through its button and waits for it to end.
    bool simulate() const;
    // Clicks Simulate, and agrees to a long run when asked.
    static void startRun(SimulationPanel *panel, bool asked);

    SimulationPanel *m_panel = nullptr;
};

void tst_SimulationPanel::init()
{
    // Shown because a child widget counts as visible only while its parents are, and tests check
    // the progress bar's visibility.
    m_panel = new SimulationPanel;
    m_panel->show();
}

void tst_SimulationPanel::cleanup()
{
    delete m_panel;
    m_panel = nullptr;
}

bool tst_SimulationPanel::simulate() const
{
    // The spy must exist before the click, or an early signal would be lost.
    QSignalSpy done(m_panel, &SimulationPanel::done);
    QTest::mouseClick(find<QPushButton>(u"simulate"_s), Qt::LeftButton);
    // True means that the run ended, not that it gave a result: done also follows a cancelled run.
    // False means a minute passed without it.
    return done.wait(60'000);
}

// Within four standard errors of the exact figures: the power of the test at its answer and
// the Type I error rate, or the chance of an interval no wider than planned.
void tst_SimulationPanel::checksTheAnswerShown_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("share");
    QTest::addColumn<double>("exact");
    QTest::addColumn<QString>("ranOn");

    // The standard error here is √(.8502 × .1498 / 10,000) ≈ .0036, so shares from about .836 to
    // .864 pass.
    QTest::newRow("power at 135") << int(mp::Question::Power) << u"Power"_s << 0.8502
                                  << u"10,000 replications of 135 subjects"_s;
    QTest::newRow("Type I error rate at the Test answer")
        << int(mp::Question::Test) << u"Type I error rate"_s << 0.05
        << u"10,000 replications of 135 subjects"_s;
    // k 5, .75, .05, width .15: the two-stage answer, 109, gives an interval that narrow with
    // a chance of .4893.
    QTest::newRow("precision at the two-stage answer")
        << int(mp::Question::Precision) << u"Width of at most .15:"_s << 0.4893
        << u"10,000 replications of 109 subjects"_s;
    QTest::newRow("Type I error rate of the exact test of two groups")
        << int(mp::Question::TwoAlphas) << u"Type I error rate"_s << 0.05
        << u"10,000 replications of 275 × 5 and 275 × 5"_s;
}

void tst_SimulationPanel::checksTheAnswerShown()
{
    QFETCH(int, question);
    QFETCH(QString, share);
    QFETCH(double, exact);
    QFETCH(QString, ranOn);

    mp::Inputs inputs = example();
    // Set for every row, though it is the precision row whose .4893 depends on them.
    inputs[mp::Input::PlanningAlpha] = 0.75;
    inputs[mp::Input::Width] = 0.15;
    m_panel->setQuestion(mp::specOf(mp::Question(question)));
    m_panel->setInputs(inputs);
    QVERIFY(simulate());
    const QString text = result();
    // Shows which sample was simulated: the precision row must run on its answer of 109 subjects,
    // although the inputs say 135.
    QVERIFY2(text.contains(ranOn), qPrintable(text));
    const auto [simulated, error] = shareOf(text, share);
    // The error must be positive, which also turns away the NAN of a text that did not match.
    QVERIFY2(error > 0 && std::abs(simulated - exact) <= 4 * error, qPrintable(text));
    QVERIFY(!find<QProgressBar>(u"simulationProgress"_s)->isVisible());
}

void tst_SimulationPanel::sameSeedSameResult()
{
    m_panel->setQuestion(mp::specOf(mp::Question::Test));
    m_panel->setInputs(example());
    find<QSpinBox>(u"replications"_s)->setValue(2000);
    find<QComboBox>(u"simulationItems"_s)->setCurrentIndex(2);
    QVERIFY(simulate());
    const QString first = result();
    // Confirms that index 2 is the skewed choice, so reordering the list fails here.
    QVERIFY2(first.contains(u"skewed"_s), qPrintable(first));
    QVERIFY(simulate());
    // The whole text is compared, so it can hold nothing that varies between runs, such as the
    // time taken.
    QCOMPARE(result(), first);
    find<QSpinBox>(u"seed"_s)->setValue(2);
    QVERIFY(simulate());
    QVERIFY2(result() != first && result().contains(u"seed 2"_s), qPrintable(result()));
}

void tst_SimulationPanel::startRun(SimulationPanel *panel, bool asked)
{
    QTest::mouseClick(panel->findChild<QPushButton *>(u"simulate"_s), Qt::LeftButton);
    if (!asked)
        return;
    QMessageBox *question = nullptr;
    // The click returns with the question still open, so it is looked up again at each try until
    // it shows. A failure here returns from this function alone; callers must check
    // currentTestFailed() before going on.
    QTRY_VERIFY((question = panel->findChild<QMessageBox *>(u"longRunQuestion"_s))
                && question->isVisible());
    QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
}

// Between replications of small samples, and inside a replication of the largest ones, which
// would take minutes to end.
void tst_SimulationPanel::cancelLeavesNoResult_data()
{
    QTest::addColumn<mp::Inputs>("inputs");
    QTest::addColumn<int>("replications");
    QTest::addColumn<bool>("asked");

    // Must start without a question, unlike the next row: startRun returns straight after the
    // click.
    QTest::newRow("a million replications of 135 x 5") << example() << 1'000'000 << false;
    QTest::newRow("inside a replication of 10,000,000 x 1000") << largest() << 1000 << true;
}

void tst_SimulationPanel::cancelLeavesNoResult()
{
    QFETCH(mp::Inputs, inputs);
    QFETCH(int, replications);
    QFETCH(bool, asked);
    m_panel->setQuestion(mp::specOf(mp::Question::Power));
    m_panel->setInputs(inputs);
    find<QSpinBox>(u"replications"_s)->setValue(replications);
    QSignalSpy done(m_panel, &SimulationPanel::done);
    startRun(m_panel, asked);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_panel->isRunning());
    // Cancelling before a worker has started would not test stopping in mid-work.
    QTRY_COMPARE(simulations()->activeThreadCount(), 1);
    QVERIFY(find<QProgressBar>(u"simulationProgress"_s)->isVisible());
    QVERIFY(!find<QPushButton>(u"simulate"_s)->isEnabled());
    QTest::mouseClick(find<QPushButton>(u"cancelSimulation"_s), Qt::LeftButton);
    // Ten seconds is far less than one of the largest replications takes, so the run has to stop
    // inside it.
    QVERIFY(done.wait(10'000));
    QCOMPARE(result(), u"Cancelled: no result."_s);
    QVERIFY(find<QPushButton>(u"simulate"_s)->isEnabled());
    QVERIFY(!find<QPushButton>(u"cancelSimulation"_s)->isEnabled());
}

void tst_SimulationPanel::asksBeforeALongRun_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("runs");

    QTest::newRow("No starts nothing") << QMessageBox::No << false;
    QTest::newRow("Yes starts the run") << QMessageBox::Yes << true;
}

// The question names the expected time and the run, in the model's words.
void tst_SimulationPanel::asksBeforeALongRun()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, runs);
    m_panel->setQuestion(mp::specOf(mp::Question::Power));
    m_panel->setInputs(largest());
    QSignalSpy done(m_panel, &SimulationPanel::done);
    QTest::mouseClick(find<QPushButton>(u"simulate"_s), Qt::LeftButton);
    // Nothing may run while the question is open.
    QVERIFY(!m_panel->isRunning());
    QMessageBox *question = nullptr;
    QTRY_VERIFY((question = m_panel->findChild<QMessageBox *>(u"longRunQuestion"_s))
                && question->isVisible());
    // The text is matched exactly, so the estimate cannot vary with the machine's speed. 10,000
    // replications of ten billion scores are 10^14; in 46 days that is about 25 million a second.
    // The 10,000 is the panel's own starting value, as this test sets none.
    QCOMPARE(question->text(),
             u"The simulation is expected to take about 46 days: 10,000 replications of "
             "10,000,000 subjects × 1000 items. Start it?"_s);
    QCOMPARE(question->defaultButton(), question->button(QMessageBox::No));
    QTest::mouseClick(question->button(answer), Qt::LeftButton);
    // Checked without waiting: the answer has to take effect within the click.
    QCOMPARE(m_panel->isRunning(), runs);
    QCOMPARE(find<QPushButton>(u"cancelSimulation"_s)->isEnabled(), runs);
    if (runs) {
        QTest::mouseClick(find<QPushButton>(u"cancelSimulation"_s), Qt::LeftButton);
        QVERIFY(done.wait(10'000));
    }
    // Cancelling the agreed run gives one signal; a refused run gives none.
    QCOMPARE(done.count(), int(runs));
    QVERIFY(find<QPushButton>(u"simulate"_s)->isEnabled());
}

void tst_SimulationPanel::closingOrQuittingStopsTheRun_data()
{
    QTest::addColumn<bool>("quit");
    QTest::addColumn<bool>("agreed"); // to the long run, or the question is still open

    QTest::newRow("closing the window") << false << true;
    QTest::newRow("quitting") << true << true;
    QTest::newRow("quitting while asking") << true << false;
}

// A window deleted on close goes with its run, in the middle of a replication of minutes, and
// so does one closed by quitting; a question closed with it starts nothing. No work is left
// running.
void tst_SimulationPanel::closingOrQuittingStopsTheRun()
{
    QFETCH(bool, quit);
    QFETCH(bool, agreed);
    // Becomes null once the window deletes itself, which makes the later delete harmless if
    // quitting has already destroyed it.
    const QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window owns the panel, so this pointer must not be used after the window is gone.
    auto *panel = new SimulationPanel(window);
    panel->setQuestion(mp::specOf(mp::Question::Power));
    panel->setInputs(largest());
    window->show();
    QSignalSpy done(panel, &SimulationPanel::done);
    QSignalSpy destroyed(window, &QObject::destroyed);
    if (agreed) {
        startRun(panel, true);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(simulations()->activeThreadCount(), 1);
    } else {
        QTest::mouseClick(panel->findChild<QPushButton *>(u"simulate"_s), Qt::LeftButton);
        QTRY_VERIFY(panel->findChild<QMessageBox *>(u"longRunQuestion"_s));
    }
    if (quit) {
        // Quitting closes the windows; the program deletes any left once its loop has ended.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        // The quit is queued first because it has to arrive while this loop is running.
        QCOMPARE(QCoreApplication::exec(), 0);
        delete window;
    } else {
        // From the event loop, as a click on the window's close button does.
        QTimer::singleShot(0, window, &QWidget::close);
        // Deletion on close is deferred to the event loop, which this wait keeps turning.
        QVERIFY(destroyed.wait());
    }
    QCOMPARE(destroyed.count(), 1);
    // The worker may end slightly after the window, but not after the minutes its replication
    // would need.
    QTRY_COMPARE(simulations()->activeThreadCount(), 0);
    // A run stopped by its panel's destruction must not report an end.
    QCOMPARE(done.count(), 0);
}

void tst_SimulationPanel::aResultForOtherInputsSaysSo()
{
    m_panel->setQuestion(mp::specOf(mp::Question::Power));
    mp::Inputs inputs = example();
    m_panel->setInputs(inputs);
    find<QSpinBox>(u"replications"_s)->setValue(1000);
    QVERIFY(simulate());
    const QString shown = result();
    QVERIFY(shown.startsWith(u"Power"_s));

    inputs[mp::Input::Subjects] = 200;
    m_panel->setInputs(inputs);
    // The old result stays, marked as belonging to other inputs.
    QCOMPARE(result(), u"For other inputs than those shown: "_s + shown);
    inputs[mp::Input::Subjects] = 135;
    m_panel->setInputs(inputs);
    // Going back to 135 removes the mark, so it depends on the present values and not on whether
    // anything was edited.
    QCOMPARE(result(), shown);
    // The number of replications counts as an input too: 2000 no longer matches the 1000 that ran.
    find<QSpinBox>(u"replications"_s)->setValue(2000);
    QCOMPARE(result(), u"For other inputs than those shown: "_s + shown);
}

// Supplies main with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(tst_SimulationPanel)
#include "tst_simulationpanel.moc"
