#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "model/captions.h"
#include "model/history.h"
#include "shell/menu.h"
#include "support/windows.h"
#include "windows/planning/parts.h"
#include "windows/planning/planningwnd.h"
#include "windows/planning/simulationpanel.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
namespace captions = model::planning::captions;

namespace {

// The calculator's question after its sliders moved.
constexpr mp::TestQuestion calculator{.k = 8,
                                      .nullAlpha = 0.6,
                                      .alternativeAlpha = 0.75,
                                      .typeOneRate = 0.01,
                                      .tails = mp::Tails::Two,
                                      .power = 0.9};

// One change of the plan, made through the window's controls.
using Change = void (*)(PlanningWnd *window);

// Runs the action, answering the message box it shows with the button.
void answering(QMessageBox::StandardButton button, const std::function<void()> &action)
{
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [button] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(button)->click();
    });
    watch.start(10);
    action();
}

template<typename T> void choose(PlanningWnd *window, const QString &name, int index)
{
    controlOf<T>(window, name)->setCurrentIndex(index);
}

} // namespace

// Every change of the plan is a step that Undo takes back and Redo makes again, with the
// standard keys, one for each value committed; the Edit menu works in the box with the focus.
class tst_PlanUndo final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aValueTypedIsOneStep();
    void theKeysUndoThePlanInABox();
    void eachChangeIsUndoneAndRedone_data();
    void eachChangeIsUndoneAndRedone();
    void openingAPlanIsUndone();
    void aResultStaysWithItsInputs();
    void theEditMenuWorksInTheFocusedBox();

private:
    template<typename T> T *find(const QString &name) const { return controlOf<T>(m_window, name); }
    // The window's own, or one of the menu bar's that every window shares.
    QAction *action(const QString &name) const
    {
        auto *own = m_window->findChild<QAction *>(name);
        return own ? own : Menu::instance().item(name);
    }
    // Types the text into the box, as the user would, leaving the focus there.
    void type(const QString &box, const QString &text) const;
    double value(const QString &box) const { return find<QDoubleSpinBox>(box)->value(); }

    PlanningWnd *m_window = nullptr;
    QTemporaryDir m_folder;
    std::optional<mp::TestQuestion> m_calculatorShows; // none: the window starts with the example
};

void tst_PlanUndo::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
}

void tst_PlanUndo::init()
{
    storedSettings().clear();
    m_calculatorShows.reset();
    m_window = PlanningWnd::instance([this] { return m_calculatorShows; });
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_PlanUndo::cleanup()
{
    removeAllWindows();
}

void tst_PlanUndo::type(const QString &box, const QString &text) const
{
    auto *spinBox = find<QAbstractSpinBox>(box);
    spinBox->setFocus();
    QTest::keyClick(spinBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spinBox, text);
}

// Typing passes through values on the way (.9 through 0, .9); leaving the box commits the last.
void tst_PlanUndo::aValueTypedIsOneStep()
{
    QVERIFY(!action(u"PlanUndo"_s)->isEnabled());
    QCOMPARE(action(u"PlanUndo"_s)->text(), u"Undo"_s);
    type(u"testPower"_s, u"0.9"_s);
    QCOMPARE(value(u"testPower"_s), 0.9);
    // Undo takes back a value being typed before it is committed.
    QVERIFY(action(u"PlanUndo"_s)->isEnabled());
    QCOMPARE(action(u"PlanUndo"_s)->text(), u"Undo Power"_s);
    QTest::keyClick(find<QAbstractSpinBox>(u"testPower"_s), Qt::Key_Tab);
    QTRY_COMPARE(action(u"PlanUndo"_s)->text(), u"Undo Power"_s);

    action(u"PlanUndo"_s)->trigger();
    QCOMPARE(value(u"testPower"_s), 0.85);
    QVERIFY(!action(u"PlanUndo"_s)->isEnabled());
    QCOMPARE(action(u"PlanRedo"_s)->text(), u"Redo Power"_s);
    action(u"PlanRedo"_s)->trigger();
    QCOMPARE(value(u"testPower"_s), 0.9);
    QCOMPARE(m_window->plan().inputs[mp::Input::Power], 0.9);
    QVERIFY(!action(u"PlanRedo"_s)->isEnabled());
}

// The box's own text undo would leave the plan's steps behind, so Ctrl+Z in it is the plan's.
void tst_PlanUndo::theKeysUndoThePlanInABox()
{
    type(u"testNullAlpha"_s, u"0.6"_s);
    auto *box = find<QAbstractSpinBox>(u"testNullAlpha"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    type(u"testAlternativeAlpha"_s, u"0.9"_s);

    QTest::keyClick(find<QAbstractSpinBox>(u"testAlternativeAlpha"_s), Qt::Key_Z,
                    Qt::ControlModifier);
    QCOMPARE(value(u"testAlternativeAlpha"_s), 0.8);
    QCOMPARE(value(u"testNullAlpha"_s), 0.6);
    QTest::keyClick(find<QAbstractSpinBox>(u"testAlternativeAlpha"_s), Qt::Key_Z,
                    Qt::ControlModifier);
    QCOMPARE(value(u"testNullAlpha"_s), 0.7);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(value(u"testNullAlpha"_s), 0.6);
    QCOMPARE(value(u"testAlternativeAlpha"_s), 0.8);
}

void tst_PlanUndo::eachChangeIsUndoneAndRedone_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("step");
    QTest::newRow("a choice") << Change([](PlanningWnd *window) {
        choose<QComboBox>(window, u"tails"_s, 1);
    }) << u"Tails"_s;
    QTest::newRow("the method") << Change([](PlanningWnd *window) {
        controlOf<QTabWidget>(window, u"questions"_s)->setCurrentIndex(0);
        choose<QComboBox>(window, u"method"_s, 1);
    }) << u"Method"_s;
    QTest::newRow("a tab's table") << Change([](PlanningWnd *window) {
        auto *rows = controlOf<QComboBox>(window, u"rowInput"_s);
        rows->setCurrentIndex(rows->findText(u"Power"_s));
    }) << u"Table"_s;
    QTest::newRow("the tables' dropout") << Change([](PlanningWnd *window) {
        controlOf<QCheckBox>(window, u"allowForDropout"_s)->click();
    }) << u"Allow for dropout"_s;
    QTest::newRow("the simulation's seed")
        << Change([](PlanningWnd *window) { controlOf<QSpinBox>(window, u"seed"_s)->setValue(7); })
        << u"Seed"_s;
    QTest::newRow("the design") << Change([](PlanningWnd *window) {
        controlOf<QTabWidget>(window, u"questions"_s)->setCurrentIndex(3);
        choose<QComboBox>(window, u"twoAlphasDesign"_s, 1);
    }) << u"Design"_s;
    // Its changes are asked about, though Undo would bring them back.
    QTest::newRow("New Plan") << Change([](PlanningWnd *window) {
        answering(QMessageBox::Discard,
                  [window] { window->findChild<QAction *>(u"PlanNew"_s)->trigger(); });
    }) << qtText(mp::newPlanStep);
    QTest::newRow("the calculator's values") << Change([](PlanningWnd *window) {
        window->findChild<QAction *>(u"PlanUseCalculator"_s)->trigger();
    }) << qtText(mp::calculatorStep);
}

void tst_PlanUndo::eachChangeIsUndoneAndRedone()
{
    QFETCH(Change, change);
    QFETCH(QString, step);
    m_calculatorShows = calculator;
    // A plan other than the example, which New Plan shows.
    find<QDoubleSpinBox>(u"items"_s)->setValue(12);
    // The step goes back to the tab it was made on; the rest of the plan is compared.
    find<QTabWidget>(u"questions"_s)->setCurrentIndex(int(mp::Question::Precision));
    const Plan before = m_window->plan();
    change(m_window);
    QCoreApplication::processEvents();
    const Plan after = m_window->plan();
    QVERIFY(mp::isStep(before, after));
    QCOMPARE(action(u"PlanUndo"_s)->text(), u"Undo "_s + step);

    action(u"PlanUndo"_s)->trigger();
    QVERIFY(!mp::isStep(m_window->plan(), before));
    QCOMPARE(action(u"PlanRedo"_s)->text(), u"Redo "_s + step);
    action(u"PlanRedo"_s)->trigger();
    QCOMPARE(m_window->plan(), after);
}

// The plan an opened file replaced comes back untitled, as it was.
void tst_PlanUndo::openingAPlanIsUndone()
{
    Plan saved = examplePlan();
    saved.inputs[mp::Input::Items] = 20;
    saved.question = mp::Question::Precision;
    const QString path = m_folder.filePath(u"study.tarnikplan"_s);
    QCOMPARE(writeFile(path, planFile(saved)), QString());
    controlOf<QDoubleSpinBox>(m_window, u"dropout"_s)->setValue(20);
    const Plan untitled = m_window->plan();

    QVERIFY(m_window->openPlan(path));
    QCOMPARE(m_window->plan(), saved);
    QCOMPARE(action(u"PlanUndo"_s)->text(), u"Undo Open Plan"_s);
    action(u"PlanUndo"_s)->trigger();
    QCOMPARE(m_window->plan(), untitled);
    QCOMPARE(m_window->filePath(), QString());
    QVERIFY(m_window->windowTitle().startsWith(u"Untitled plan"_s));
    action(u"PlanRedo"_s)->trigger();
    QCOMPARE(m_window->plan(), saved);
    QCOMPARE(m_window->filePath(), path);
    QVERIFY(!m_window->isWindowModified());
}

// A check's result is no step: a step back keeps it, marked as for other inputs.
void tst_PlanUndo::aResultStaysWithItsInputs()
{
    controlOf<QDoubleSpinBox>(m_window, u"testPower"_s)->setValue(0.9);
    find<QSpinBox>(u"replications"_s)->setValue(1000);
    auto *panel = m_window->findChild<SimulationPanel *>();
    QSignalSpy done(panel, &SimulationPanel::done);
    panel->start();
    QVERIFY(done.wait(30'000));
    const std::optional<model::simulation::SimulationRun> result
        = m_window->plan().simulation.result;
    QVERIFY(result);
    QCOMPARE(action(u"PlanUndo"_s)->text(), u"Undo Replications"_s);

    action(u"PlanUndo"_s)->trigger();
    action(u"PlanUndo"_s)->trigger();
    QCOMPARE(m_window->plan().inputs[mp::Input::Power], 0.85);
    QCOMPARE(m_window->plan().simulation.result, result);
    QVERIFY(find<ReadOnlyText>(u"simulation"_s)->text().startsWith(qtText(captions::otherInputs)));
}

// Cut, Copy, Paste and Select All reach a spin box's text, which its own line edit holds.
void tst_PlanUndo::theEditMenuWorksInTheFocusedBox()
{
    auto *edit = m_window->menuBar()->findChild<QMenu *>(u"EditMenu"_s);
    QStringList items;
    for (const QAction *item : edit->actions())
        items.append(item->isSeparator() ? u"-"_s : item->objectName());
    QCOMPARE(items,
             (QStringList{u"PlanUndo"_s, u"PlanRedo"_s, u"-"_s, u"EditCut"_s, u"EditCopy"_s,
                          u"EditPaste"_s, u"EditSelectAll"_s}));

    auto *box = find<QDoubleSpinBox>(u"testPower"_s);
    box->setFocus();
    action(u"EditSelectAll"_s)->trigger();
    QCOMPARE(box->findChild<QLineEdit *>()->selectedText(), u".8500"_s);
    emit edit->aboutToShow();
    for (const QString &item : {u"EditCut"_s, u"EditCopy"_s, u"EditSelectAll"_s})
        QVERIFY2(action(item)->isEnabled(), qPrintable(item));
    action(u"EditCopy"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u".8500"_s);

    QGuiApplication::clipboard()->setText(u"0.95"_s);
    action(u"EditSelectAll"_s)->trigger();
    emit edit->aboutToShow();
    QVERIFY(action(u"EditPaste"_s)->isEnabled());
    action(u"EditPaste"_s)->trigger();
    QCOMPARE(box->value(), 0.95);

    action(u"EditSelectAll"_s)->trigger();
    action(u"EditCut"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"0.95"_s);
    QCOMPARE(box->text(), QString());
    // The window then goes with the focus in a box that holds no value, as at the end of a run.
}

QTEST_MAIN(tst_PlanUndo)
#include "tst_planundo.moc"
