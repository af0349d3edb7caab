#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <cmath>

#include "model/questions.h"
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
    inputs[mp::Input::Subjects] = 135;
    return inputs;
}

// The share a result text gives after its name, and its standard error.
std::pair<double, double> shareOf(const QString &text, const QString &name)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QRegularExpression::escape(name) + uR"( (\.\d+) \(SE (\.\d+)\))"_s)
              .match(text);
    if (!match.hasMatch())
        return {NAN, NAN};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

} // namespace

class tst_SimulationPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checksTheAnswerShown_data();
    void checksTheAnswerShown();
    void sameSeedSameResult();
    void cancelLeavesNoResult();
    void aResultForOtherInputsSaysSo();
    void noCheckForTwoGroups();

private:
    template<typename T> T *find(const QString &name) const
    {
        T *child = m_panel->findChild<T *>(name);
        if (!child)
            qFatal("no %s", qPrintable(name));
        return child;
    }
    QString result() const { return find<QPlainTextEdit>(u"simulation"_s)->toPlainText(); }
    // Starts the simulation through its button and waits for it to end.
    bool simulate() const;

    SimulationPanel *m_panel = nullptr;
};

void tst_SimulationPanel::init()
{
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
    QSignalSpy done(m_panel, &SimulationPanel::done);
    QTest::mouseClick(find<QPushButton>(u"simulate"_s), Qt::LeftButton);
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
}

void tst_SimulationPanel::checksTheAnswerShown()
{
    QFETCH(int, question);
    QFETCH(QString, share);
    QFETCH(double, exact);
    QFETCH(QString, ranOn);

    mp::Inputs inputs = example();
    inputs[mp::Input::PlanningAlpha] = 0.75;
    inputs[mp::Input::Width] = 0.15;
    m_panel->setQuestion(mp::specOf(mp::Question(question)));
    m_panel->setInputs(inputs);
    QVERIFY(simulate());
    const QString text = result();
    QVERIFY2(text.contains(ranOn), qPrintable(text));
    const auto [simulated, error] = shareOf(text, share);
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
    QVERIFY2(first.contains(u"skewed"_s), qPrintable(first));
    QVERIFY(simulate());
    QCOMPARE(result(), first);
    find<QSpinBox>(u"seed"_s)->setValue(2);
    QVERIFY(simulate());
    QVERIFY2(result() != first && result().contains(u"seed 2"_s), qPrintable(result()));
}

void tst_SimulationPanel::cancelLeavesNoResult()
{
    m_panel->setQuestion(mp::specOf(mp::Question::Test));
    m_panel->setInputs(example());
    find<QSpinBox>(u"replications"_s)->setValue(1'000'000);
    QSignalSpy done(m_panel, &SimulationPanel::done);
    QTest::mouseClick(find<QPushButton>(u"simulate"_s), Qt::LeftButton);
    QVERIFY(m_panel->isRunning());
    QVERIFY(find<QProgressBar>(u"simulationProgress"_s)->isVisible());
    QVERIFY(!find<QPushButton>(u"simulate"_s)->isEnabled());
    QTest::mouseClick(find<QPushButton>(u"cancelSimulation"_s), Qt::LeftButton);
    QVERIFY(done.wait(10'000));
    QCOMPARE(result(), u"Cancelled: no result."_s);
    QVERIFY(find<QPushButton>(u"simulate"_s)->isEnabled());
    QVERIFY(!find<QPushButton>(u"cancelSimulation"_s)->isEnabled());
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
    QCOMPARE(result(), u"For other inputs than those shown: "_s + shown);
    inputs[mp::Input::Subjects] = 135;
    m_panel->setInputs(inputs);
    QCOMPARE(result(), shown);
    find<QSpinBox>(u"replications"_s)->setValue(2000);
    QCOMPARE(result(), u"For other inputs than those shown: "_s + shown);
}

void tst_SimulationPanel::noCheckForTwoGroups()
{
    m_panel->setQuestion(mp::specOf(mp::Question::TwoGroups));
    m_panel->setInputs(example());
    QVERIFY(!m_panel->isVisible());
    m_panel->setQuestion(mp::specOf(mp::Question::Test));
    QVERIFY(m_panel->isVisible());
    QVERIFY(find<QPushButton>(u"simulate"_s)->isEnabled());
}

QTEST_MAIN(tst_SimulationPanel)
#include "tst_simulationpanel.moc"
