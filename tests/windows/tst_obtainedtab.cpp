/*
 * Drives the tab through its real widgets, found by object name, and checks what the fields, the
 * message label and the window's plan() then hold. The test case first moves the settings into a
 * temporary folder; after that init() empties them, makes a window and brings up the tab before
 * each test, and cleanup() deletes it. No test therefore starts from the plan another one left.
 * The helpers enter() and choose() put values in, while field() and scoresMessage() read texts
 * back. Scores are read in the background of the event loop, so those tests poll for the message
 * before they look at anything else.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "model/captions.h"
#include "model/itemscores.h"
#include "support/windows.h"
#include "windows/planning/parts.h"
#include "windows/planning/planningwnd.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

using Entries = QList<std::pair<QString, double>>;

// Begins the object names of this tab's own controls: page + "Feldt" is "obtainedFeldt", and the
// box for the input ObtainedAlpha is "obtainedObtainedAlpha". Controls shared by the questions,
// such as "items" and "tails", go without it.
const QString page = u"obtained"_s;

// Two items, five complete rows and one with a missing score, separated by semicolons.
QByteArray fiveSubjects()
{
    return "first;second\n"
           "1;2\n2;3\n3;3\n4;6\n5;4\n"
           "1;NA\n";
}

} // namespace

// The Obtained alpha tab of the planning window: its answers, its choice of comparison, item
// scores from a file or the clipboard, and its values carried into planning.
class tst_ObtainedTab final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void researchValues_data();
    void researchValues();
    void theTabHasNoChartTableOrDropout();
    void comparisonChoosesItsInputs_data();
    void comparisonChoosesItsInputs();
    void scoresFillTheInputs();
    void scoresThatCannotBeReadAreSaid_data();
    void scoresThatCannotBeReadAreSaid();
    void pasteReadsScores();
    void usedForPlanning();
    void confidenceIsWrittenBesideTheRate();
    void theTabIsKeptInThePlan();

private:
    // Never returns null, as controlOf() ends the run on a missing name, so the callers use the
    // result unchecked. The type has to fit as well as the name.
    template<typename T> T *find(const QString &name) const { return controlOf<T>(m_window, name); }
    QString field(const QString &name) const { return find<QLineEdit>(page + name)->text(); }
    void showObtained() const
    {
        // The tabs must stand in the order of the enum's values, since the question is turned
        // straight into a tab index.
        find<QTabWidget>(u"questions"_s)->setCurrentIndex(int(mp::Question::Obtained));
    }
    void enter(const QString &name, double value) const;
    void enter(const Entries &entries) const;
    void choose(const QString &box, std::string_view text) const;
    QString scoresMessage() const { return find<QLabel>(u"scoresMessage"_s)->text(); }

    // Not owned here: removeAllWindows() deletes the window, and the pointer dangles from then
    // until it is assigned again.
    PlanningWnd *m_window = nullptr;
    // Holds both the settings and the score files that the tests write, and is removed with the
    // test object.
    QTemporaryDir m_folder;
};

void tst_ObtainedTab::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Has to come before the first window or QSettings object, because the path applies only to
    // those created afterwards.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
}

void tst_ObtainedTab::init()
{
    // Must come before the window is made, or the window would open with the plan of the test
    // before. The temporary object ends with this statement, which writes the emptied settings
    // out.
    QSettings(QSettings::IniFormat, QSettings::UserScope, u"Tarnik"_s, u"Tarnik"_s).clear();
    m_window = PlanningWnd::instance([] { return std::nullopt; });
    // setFocus() gives a box the keyboard focus only in an active window, and the isVisible()
    // checks need a window that is shown.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    showObtained();
}

void tst_ObtainedTab::cleanup()
{
    removeAllWindows();
}

// Types the value over the old one. A failed check returns from this helper only: the test is
// marked as failed, but its caller goes on.
void tst_ObtainedTab::enter(const QString &name, double value) const
{
    auto *box = find<QDoubleSpinBox>(name);
    box->setFocus();
    // Selects the old text, so that the typed digits replace it instead of being added to it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // This format leaves out trailing zeros: 26 is typed as "26" and 0.79 as "0.79".
    QTest::keyClicks(box, QString::number(value, 'g', 10));
    // Return makes the box take in the typed text, as leaving it would.
    QTest::keyClick(box, Qt::Key_Return);
    // Catches a value that the box has rounded or limited to its range, which would otherwise show
    // up later as a wrong answer.
    QCOMPARE(box->value(), value);
}

void tst_ObtainedTab::enter(const Entries &entries) const
{
    for (const auto &[name, value] : entries)
        enter(name, value);
}

void tst_ObtainedTab::choose(const QString &box, std::string_view text) const
{
    auto *choice = find<QComboBox>(box);
    const int index = choice->findText(qtText(text));
    // findText() gives -1 for a text the box does not offer, and setting that index would leave
    // the box without a choice.
    QVERIFY(index >= 0);
    choice->setCurrentIndex(index);
}

// The expected texts can be followed by hand. With 26 items and 41 subjects the degrees of freedom
// are 41 − 1 = 40 and 40·25 = 1000, and the F is (1 − .7)/(1 − .79) = 1.43. The rate of 0.1 makes
// the intervals 90 % ones.
void tst_ObtainedTab::researchValues_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<mp::Tails>("tails");
    // In the order Feldt, Bonett, NormalTheory, which the test keeps when it gathers the fields.
    QTest::addColumn<QStringList>("intervals");
    QTest::addColumn<QString>("nullTest");

    // Feldt, Woodruff & Salih's (1987) example, and two items of twenty subjects.
    QTest::newRow(".79, k 26, n 41, 90 %")
        << Entries{{u"items"_s, 26},
                   {u"typeOneRate"_s, 0.1},
                   {page + u"ObtainedAlpha"_s, 0.79},
                   {page + u"ObtainedSubjects"_s, 41},
                   {page + u"NullAlpha"_s, 0.7}}
        << mp::Tails::Two
        << QStringList{u".705 to .862"_s, u".700 to .860; covers 90.1\u00A0%"_s,
                       u".712 to .868; covers 90.1\u00A0%"_s}
        << u"F(40, 1000) = 1.43, p = .085"_s;
    // The same entries serve the one-tailed row below. Two tails double the p, .274 against .137,
    // and halve the rate at each end, so the lower limits here are the smaller ones: .242 against
    // .350.
    QTest::newRow(".70, k 2, n 20, 95 %")
        << Entries{{u"items"_s, 2},
                   {u"typeOneRate"_s, 0.05},
                   {page + u"ObtainedAlpha"_s, 0.7},
                   {page + u"ObtainedSubjects"_s, 20},
                   {page + u"NullAlpha"_s, 0.5}}
        << mp::Tails::Two
        << QStringList{u".242 to .881"_s, u".282 to .887; covers 94.8\u00A0%"_s,
                       u".437 to .963; covers 91.0\u00A0%"_s}
        << u"F(19, 19) = 1.67, p = .274"_s;
    // One-tailed: lower limits, and the tail toward α̂.
    QTest::newRow(".70, k 2, n 20, one-tailed")
        << Entries{{u"items"_s, 2},
                   {u"typeOneRate"_s, 0.05},
                   {page + u"ObtainedAlpha"_s, 0.7},
                   {page + u"ObtainedSubjects"_s, 20},
                   {page + u"NullAlpha"_s, 0.5}}
        << mp::Tails::One
        << QStringList{u".350 to 1"_s, u".381 to 1; covers 93.8\u00A0%"_s,
                       u".479 to 1; covers 88.0\u00A0%"_s}
        << u"F(19, 19) = 1.67, p = .137"_s;
}

// The answers as published, typed as a user would.
void tst_ObtainedTab::researchValues()
{
    QFETCH(Entries, entries);
    QFETCH(mp::Tails, tails);
    QFETCH(QStringList, intervals);
    QFETCH(QString, nullTest);

    enter(entries);
    choose(u"tails"_s, mp::tailsText(tails));
    // Nothing waits between the last choice and these reads, so the answers must be up to date
    // when choose() returns. The outer parentheses keep the macro from splitting the list at its
    // commas.
    QCOMPARE((QStringList{field(u"Feldt"_s), field(u"Bonett"_s), field(u"NormalTheory"_s)}),
             intervals);
    QCOMPARE(field(u"NullTest"_s), nullTest);
    QVERIFY(find<ReadOnlyText>(u"report"_s)->text().startsWith(u"Coefficient alpha was"_s));
}

// After the study nothing is recruited, no method is chosen and no curve is drawn: the items of
// the scores show in their place.
void tst_ObtainedTab::theTabHasNoChartTableOrDropout()
{
    // These two are greyed out, whereas the chart below is hidden altogether.
    QVERIFY(!find<QDoubleSpinBox>(u"dropout"_s)->isEnabled());
    QVERIFY(!find<QComboBox>(u"method"_s)->isEnabled());
    QVERIFY(find<QDoubleSpinBox>(u"items"_s)->isEnabled());
    QVERIFY(!find<QWidget>(u"chartGroup"_s)->isVisible());
    QVERIFY(find<QTableView>(u"itemTable"_s)->isVisible());
    // Going to another question must undo it all, so a state set just once for the window would
    // not pass.
    find<QTabWidget>(u"questions"_s)->setCurrentIndex(int(mp::Question::Test));
    QVERIFY(find<QDoubleSpinBox>(u"dropout"_s)->isEnabled());
    QVERIFY(find<QComboBox>(u"method"_s)->isEnabled());
    QVERIFY(!find<QTableView>(u"itemTable"_s)->isVisible());
}

void tst_ObtainedTab::comparisonChoosesItsInputs_data()
{
    QTest::addColumn<mp::Comparison>("comparison");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    // How the text of the Difference field begins. It is empty for no comparison, where the field
    // itself is among the hidden ones.
    QTest::addColumn<QString>("difference");

    const QString second = page + u"SecondObtainedAlpha"_s;
    const QString items2 = page + u"ObtainedItems2"_s;
    const QString subjects2 = page + u"ObtainedSubjects2"_s;
    const QString scaleItems2 = page + u"ObtainedScaleItems2"_s;
    const QString correlation = page + u"ObtainedCorrelation"_s;
    QTest::newRow("none") << mp::Comparison::None << QStringList{}
                          << QStringList{second,      items2,      subjects2,
                                         scaleItems2, correlation, page + u"Difference"_s}
                          << QString();
    QTest::newRow("independent") << mp::Comparison::Independent
                                 << QStringList{second, items2, subjects2}
                                 << QStringList{scaleItems2, correlation} << u"Exact p"_s;
    QTest::newRow("same subjects")
        << mp::Comparison::SameSubjects << QStringList{second, scaleItems2, correlation}
        << QStringList{items2, subjects2} << u"Log-ratio z"_s;
}

void tst_ObtainedTab::comparisonChoosesItsInputs()
{
    QFETCH(mp::Comparison, comparison);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QString, difference);

    choose(u"obtainedComparison"_s, mp::comparisonText(comparison));
    QCOMPARE(m_window->plan().inputs.comparison, comparison);
    // Looked up as plain widgets, since these names belong to input boxes and to an answer field
    // alike.
    for (const QString &name : shown)
        QVERIFY2(find<QWidget>(name)->isVisible(), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!find<QWidget>(name)->isVisible(), qPrintable(name));
    if (!difference.isEmpty()) {
        QVERIFY(field(u"Difference"_s).startsWith(difference));
        // Asks for a p value after the log-ratio z as well, whose opening words do not include
        // one.
        QVERIFY(field(u"Difference"_s).contains(u"p "_s));
    }
}

// A file's scores give α̂, k and n, and their items' table; the rows left out are counted.
void tst_ObtainedTab::scoresFillTheInputs()
{
    const QString path = m_folder.filePath(u"scores.csv"_s);
    {
        // The block closes the file, so that all its bytes are on disk before the window reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fiveSubjects());
    }
    m_window->readScoresFile(path);
    // The reading ends only after the call has returned, so the event loop has to run until the
    // message appears. The plan may be looked at only after that.
    QTRY_VERIFY(scoresMessage().startsWith(u"Read "_s));
    QVERIFY(scoresMessage().contains(u"1 row with a missing score was left out"_s));
    const mp::Inputs inputs = m_window->plan().inputs;
    QCOMPARE(inputs[mp::Input::Items], 2.0);
    QCOMPARE(inputs[mp::Input::ObtainedSubjects], 5.0);
    // Variances 2.5 and 2.3, covariance 1.75, so the total's is 8.3: α̂ = 2·(1 − 4.8/8.3).
    QCOMPARE(inputs[mp::Input::ObtainedAlpha], 0.843);
    // The plan holds the same three decimals as the box: 2·(1 − 4.8/8.3) is 0.84337, which the
    // comparison above would not accept as 0.843.
    QCOMPARE(find<QDoubleSpinBox>(page + u"ObtainedAlpha"_s)->text(), u".843"_s);
    const QAbstractItemModel *items = find<QTableView>(u"itemTable"_s)->model();
    // One row for each item, with its name from the file's first line in column 0.
    QCOMPARE(items->rowCount(), 2);
    QCOMPARE(items->index(1, 0).data().toString(), u"second"_s);
    // The five complete rows give the first item a mean of 15/5 = 3.00. Counting the 1 that stands
    // beside NA would make it 16/6 = 2.67.
    QCOMPARE(items->index(0, 1).data().toString(), u"3.00"_s);
}

void tst_ObtainedTab::scoresThatCannotBeReadAreSaid_data()
{
    QTest::addColumn<QByteArray>("contents");
    // A size of -1 leaves the file as its contents make it.
    QTest::addColumn<qint64>("size"); // where the file is made this large instead
    QTest::addColumn<QString>("said");

    // Rows are counted from the top of the file with the line of names as row 1, so the x stands
    // in row 3.
    QTest::newRow("a cell that is no number")
        << QByteArray("a,b\n1,2\n2,x\n3,3\n4,5\n") << qint64(-1)
        << u"Row 3, column 2: \"x\" is not a number"_s;
    // Both lines are numbers, so neither is a line of names: two rows of scores are refused, and
    // the message has to name a 3.
    QTest::newRow("too few rows") << QByteArray("1,2\n2,3\n") << qint64(-1) << u"3"_s;
    // One byte over the limit, the smallest size that must be refused.
    QTest::newRow("past the limit")
        << QByteArray() << qint64(model::scores::largestScoresFile + 1) << u"bytes"_s;
}

// Nothing changes, and the message says why.
void tst_ObtainedTab::scoresThatCannotBeReadAreSaid()
{
    QFETCH(QByteArray, contents);
    QFETCH(qint64, size);
    QFETCH(QString, said);

    const mp::Inputs before = m_window->plan().inputs;
    const QString path = m_folder.filePath(u"bad.csv"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        // Stretches the empty file to the wanted size, which saves building the contents in
        // memory.
        if (size >= 0)
            QVERIFY(file.resize(size));
    }
    m_window->readScoresFile(path);
    // Passes over the empty text and the progress text, either of which could still be showing, so
    // that the check below sees the final message.
    QTRY_VERIFY(scoresMessage() != qtText(model::planning::captions::readingScores)
                && !scoresMessage().isEmpty());
    QVERIFY2(scoresMessage().contains(said), qPrintable(scoresMessage()));
    // Compares all the inputs, so a file refused halfway must not leave even its number of items
    // behind.
    QCOMPARE(m_window->plan().inputs, before);
}

// Ctrl+V on the tab, outside a box, reads the clipboard's scores.
void tst_ObtainedTab::pasteReadsScores()
{
    // The complete rows of fiveSubjects() again, with tabs and without names, so the alpha must
    // again be .843.
    QGuiApplication::clipboard()->setText(u"1\t2\n2\t3\n3\t3\n4\t6\n5\t4\n"_s);
    auto *open = find<QPushButton>(u"openScores"_s);
    // A button has no use of its own for Ctrl+V, unlike a box, which would paste the text into
    // itself.
    open->setFocus();
    QTest::keyClick(open, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(scoresMessage().startsWith(u"Read "_s));
    QCOMPARE(m_window->plan().inputs[mp::Input::ObtainedAlpha], 0.843);

    // In a box, Ctrl+V pastes into the box.
    QGuiApplication::clipboard()->setText(u".9"_s);
    auto *alpha = find<QDoubleSpinBox>(page + u"ObtainedAlpha"_s);
    alpha->setFocus();
    alpha->selectAll();
    QTest::keyClick(alpha, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(alpha, Qt::Key_Return);
    QCOMPARE(m_window->plan().inputs[mp::Input::ObtainedAlpha], 0.9);
    // Still the message of the first paste: the .9 was not taken for scores.
    QVERIFY(scoresMessage().startsWith(u"Read "_s));

    QGuiApplication::clipboard()->clear();
    find<QPushButton>(u"pasteScores"_s)->click();
    // Checked without waiting, as an empty clipboard must be reported before the click returns.
    QCOMPARE(scoresMessage(), qtText(model::planning::captions::noScoresPasted));
}

// The alpha obtained becomes the next study's planning value and alternative.
void tst_ObtainedTab::usedForPlanning()
{
    enter(page + u"ObtainedAlpha"_s, 0.853);
    find<QPushButton>(u"useForPlanning"_s)->click();
    // Both boxes are on pages not shown at the moment; they can be found and read all the same.
    QCOMPARE(find<QDoubleSpinBox>(u"precisionPlanningAlpha"_s)->value(), 0.853);
    QCOMPARE(find<QDoubleSpinBox>(u"testAlternativeAlpha"_s)->value(), 0.853);
    // The values are carried over without leaving the tab.
    QCOMPARE(m_window->plan().question, mp::Question::Obtained);
}

// "95 % interval" beside the rate where a question gives an interval, and only there.
void tst_ObtainedTab::confidenceIsWrittenBesideTheRate()
{
    auto *confidence = find<QLabel>(u"confidence"_s);
    QVERIFY(confidence->isVisible());
    // The starting rate of .05 gives 100·(1 − .05) = 95, without decimals; the rate of .001 below
    // gives 99.9.
    QCOMPARE(confidence->text(), u"95\u00A0% interval"_s);
    enter(u"typeOneRate"_s, 0.001);
    QCOMPARE(confidence->text(), u"99.9\u00A0% interval"_s);
    auto *tabs = find<QTabWidget>(u"questions"_s);
    tabs->setCurrentIndex(int(mp::Question::Precision));
    QVERIFY(confidence->isVisible());
    tabs->setCurrentIndex(int(mp::Question::Test));
    QVERIFY(!confidence->isVisible());
}

// The tab shown and the comparison come back with the plan, in the next run too.
void tst_ObtainedTab::theTabIsKeptInThePlan()
{
    choose(u"obtainedComparison"_s, mp::comparisonText(mp::Comparison::SameSubjects));
    // This box shows only for the comparison just chosen, so the choice has to come first.
    enter(page + u"ObtainedCorrelation"_s, 0.45);
    const Plan shown = m_window->plan();
    QCOMPARE(shown.question, mp::Question::Obtained);
    // Stands for the end of a run: the plan must have been kept by the time the window is gone.
    // The copy in shown outlives it.
    removeAllWindows();
    m_window = PlanningWnd::instance([] { return std::nullopt; });
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCOMPARE(m_window->plan(), shown);
    QCOMPARE(find<QTabWidget>(u"questions"_s)->currentIndex(), int(mp::Question::Obtained));
    // The comparison has to be back in the controls too, not just in the plan: with another one
    // chosen this box would be hidden.
    QVERIFY(find<QDoubleSpinBox>(page + u"ObtainedCorrelation"_s)->isVisible());
}

QTEST_MAIN(tst_ObtainedTab)
#include "tst_obtainedtab.moc"
