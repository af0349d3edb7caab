/*
 * Drives the program from start to quit in one process, with the real application object that main
 * gets from Startup::EarlyStartup. A typical test calls Startup::LateStartup, which shows the
 * splash, sends it a key press that brings up the control window, and then looks at which windows
 * are open. Tests about quitting queue the closing action and enter the event loop through
 * runUntilQuit. Between tests the windows are removed and the stored settings cleared, since the
 * application object stays the same throughout.
 */
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "app/tarnik.h"
#include "shell/menu.h"
#include "support/windows.h"
#include "version.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"
#include "windows/planning/plan.h"
#include "windows/planning/parts.h"
#include "windows/planning/planningwnd.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

// What the user does to the splash window to bring up the calculator.
using HandOver = void (*)(AboutWnd *splash);

class tst_Application : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void applicationObject();
    void splashIsTheFirstAndOnlyWindow();
    // QTest runs the _data slot first and then the slot of the same name once for each row, with
    // cleanup after each.
    void handOver_data();
    void handOver();
    void laterTimerFiringsLeaveTheUserAlone();
    void accessorsGiveTheOpenWindow();
    void closingTheControlWindowQuits();
    void closingTheSplashBeforeHandOverQuits();
    void aPlanFileGivenOpensAfterTheHandOver();
    void aPlanFileGivenIsRefusedOverTheCalculator();
    void thePlanningWindowOpensAgainIfItWasOpenAtQuit_data();
    void thePlanningWindowOpensAgainIfItWasOpenAtQuit();

private:
    // Runs the event loop until the program quits; 99 if it does not within a few seconds.
    static int runUntilQuit();

    QTemporaryDir m_settings;
};

// The planning window keeps its plan between runs: here in a folder of the test's own.
void tst_Application::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // This affects only QSettings objects made later, so it has to come before the first window
    // that reads or stores anything.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

// QTest calls this after a failed test too, so windows left by an early return do not reach the
// next one. The settings are cleared last, to take with them whatever a window may store as it
// goes.
void tst_Application::cleanup()
{
    removeAllWindows();
    storedSettings().clear();
}

void tst_Application::applicationObject()
{
    // The cast gives null for an application object of another class, so this checks its type as
    // well as its identity.
    QCOMPARE(&App(), qobject_cast<Tarnik *>(QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::applicationName(), u"Tarnik"_s);
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(TARNIK_SHORT_VERSION));
    QCOMPARE(QApplication::windowIcon().availableSizes(),
             (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));

    // The Window commands are wired to the application: the control window comes up.
    Menu::instance().item(u"ControlMenuItem"_s)->trigger();
    // No event loop runs after trigger(), so the command must have opened the window by the time
    // it returns.
    QVERIFY(openWindow<ControlWnd>());
    QCOMPARE(windowCount<AboutWnd>(), 0);
}

void tst_Application::splashIsTheFirstAndOnlyWindow()
{
    Startup::LateStartup();
    AboutWnd *splash = openWindow<AboutWnd>();
    QVERIFY(splash);
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QCOMPARE(windowCount<ControlWnd>(), 0);
    QCOMPARE(windowCount<InfoWnd>(), 0);
}

void tst_Application::handOver_data()
{
    QTest::addColumn<HandOver>("handOver");
    QTest::addColumn<bool>("atOnce");
    // The plus turns the lambda into a plain function pointer. The row's value must have exactly
    // the column's type, HandOver, which a lambda has not.
    QTest::newRow("key press") << +[](AboutWnd *splash) {
        QTest::keyClick(splash, Qt::Key_Space);
    } << true;
    QTest::newRow("mouse press") << +[](AboutWnd *splash) {
        // The click goes to the central widget, not to the window itself, so the splash must also
        // react to a press on its child.
        QTest::mouseClick(splash->centralWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    } << true;
    // Does nothing to the splash: its own timer has to bring up the calculator, so this row waits
    // where the others check at once.
    QTest::newRow("first timer firing") << +[](AboutWnd *) {
    } << false;
}

void tst_Application::handOver()
{
    QFETCH(HandOver, handOver);
    QFETCH(bool, atOnce);
    Startup::LateStartup();
    AboutWnd *splash = AboutWnd::instance();
    QVERIFY(QTest::qWaitForWindowActive(splash));

    handOver(splash);
    if (atOnce) {
        QCOMPARE(windowCount<ControlWnd>(), 1);
    } else {
        QCOMPARE(windowCount<ControlWnd>(), 0);
        // Three seconds leave a once-a-second timer room for a late first firing.
        QTRY_COMPARE_WITH_TIMEOUT(windowCount<ControlWnd>(), 1, 3000);
    }

    QVERIFY(splash->isHidden());
    ControlWnd *control = openWindow<ControlWnd>();
    QVERIFY(QTest::qWaitForWindowActive(control));
    // The splash is hidden, not closed, so its accessor gives the same object and must not show it
    // again.
    QCOMPARE(AboutWnd::instance(), splash);
    QVERIFY(splash->isHidden());
}

void tst_Application::laterTimerFiringsLeaveTheUserAlone()
{
    Startup::LateStartup();
    AboutWnd *splash = AboutWnd::instance();
    QVERIFY(QTest::qWaitForWindowActive(splash));
    QTest::keyClick(splash, Qt::Key_Space);
    ControlWnd *control = openWindow<ControlWnd>();
    QVERIFY(QTest::qWaitForWindowActive(control));

    InfoWnd *info = InfoWnd::instance();
    QVERIFY(QTest::qWaitForWindowActive(info));
    // With the control window minimized and the info window active, a timer firing that repeated
    // the hand-over would show up as a restored or activated window.
    control->showMinimized();
    QTRY_VERIFY(control->isMinimized());

    // Fast firings stand in for the once-a-second timer of a long session.
    auto *timer = controlOf<QTimer>(splash, u"Timer1"_s);
    QVERIFY(timer->isActive());
    // Setting the interval of a running timer restarts it with the new one, so the five firings
    // awaited below take milliseconds.
    timer->setInterval(1);
    QSignalSpy fired(timer, &QTimer::timeout);
    QTRY_VERIFY(fired.count() >= 5);

    QVERIFY(control->isMinimized());
    QVERIFY(info->isActiveWindow());
    QVERIFY(splash->isHidden());
    QCOMPARE(windowCount<ControlWnd>(), 1);
    QCOMPARE(windowCount<AboutWnd>(), 1);
}

void tst_Application::accessorsGiveTheOpenWindow()
{
    InfoWnd *info = InfoWnd::instance();
    QCOMPARE(InfoWnd::instance(), info);
    info->Hide();
    QCOMPARE(InfoWnd::instance(), info); // hidden is still open
    QVERIFY(info->isHidden()); // and the accessor does not show it

    info->close();
    InfoWnd *fresh = InfoWnd::instance();
    // The closed window is not deleted yet, so the new one cannot have been given its address and
    // the comparison is sound.
    QVERIFY(fresh != info);
    QVERIFY(fresh->isVisible());
    QCOMPARE(windowCount<InfoWnd>(), 2); // the closed one is only waiting to be deleted
    // Deferred deletes normally wait for the event loop, which this test does not enter, so they
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(windowCount<InfoWnd>(), 1);
}

// The caller must queue whatever ends the program before calling this, as exec() blocks. A normal
// quit gives 0, which the watchdog's 99 cannot be mistaken for. The watchdog is local, so it is
// gone on return and cannot end a later loop.
int tst_Application::runUntilQuit()
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    return QCoreApplication::exec();
}

void tst_Application::closingTheControlWindowQuits()
{
    Startup::LateStartup();
    QTest::keyClick(AboutWnd::instance(), Qt::Key_Space);
    ControlWnd *control = openWindow<ControlWnd>();
    QVERIFY(control);
    // A second window stays visible, so Qt's own quit at the last window closed cannot be what
    // ends the loop.
    InfoWnd::instance();

    // Queued to run inside the loop: a quit asked for before exec() starts would have no effect.
    QTimer::singleShot(0, control, &QWidget::close);
    QCOMPARE(runUntilQuit(), 0);
    QVERIFY(openWindow<InfoWnd>()); // the quit did not wait for the other windows to close
}

void tst_Application::closingTheSplashBeforeHandOverQuits()
{
    Startup::LateStartup();
    AboutWnd *splash = AboutWnd::instance();
    QTimer::singleShot(0, splash, &QWidget::close);
    QCOMPARE(runUntilQuit(), 0);
    QCOMPARE(windowCount<ControlWnd>(), 0);
}

void tst_Application::aPlanFileGivenOpensAfterTheHandOver()
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"study.tarnikplan"_s);
    Plan plan = examplePlan();
    plan.inputs[model::planning::Input::Items] = 20;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(planFile(plan)) > 0);
    // Writes are buffered, so the file must be closed before the program reads it.
    file.close();

    Startup::LateStartup(path);
    AboutWnd *splash = AboutWnd::instance();
    QVERIFY(QTest::qWaitForWindowActive(splash));
    QCOMPARE(windowCount<PlanningWnd>(), 0);
    QTest::keyClick(splash, Qt::Key_Space);
    QVERIFY(openWindow<ControlWnd>());
    const PlanningWnd *planning = openWindow<PlanningWnd>();
    QVERIFY(planning);
    QCOMPARE(planning->filePath(), path);
    QVERIFY(planning->plan() == plan);
    QVERIFY(!planning->isWindowModified());
}

void tst_Application::aPlanFileGivenIsRefusedOverTheCalculator()
{
    const QTemporaryDir folder;
    QString text;
    const QWidget *over = nullptr;
    QTimer watch;
    // The message box comes up while keyClick below is still running, and the test cannot go on
    // until it is closed. This timer fires meanwhile, notes the text and the parent, and clicks
    // Ok.
    connect(&watch, &QTimer::timeout, this, [&text, &over] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            over = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start(10);

    // A folder that exists, so the refusal must be about its kind and not about a missing path.
    Startup::LateStartup(folder.path());
    QTest::keyClick(AboutWnd::instance(), Qt::Key_Space);
    const ControlWnd *control = openWindow<ControlWnd>();
    QVERIFY(control);
    QCOMPARE(over, control);
    QCOMPARE(text,
             u"Tarnik cannot open the plan %1: it is a folder, not a file."_s.arg(
                 QDir::toNativeSeparators(folder.path())));
    QCOMPARE(windowCount<PlanningWnd>(), 0);
}

void tst_Application::thePlanningWindowOpensAgainIfItWasOpenAtQuit_data()
{
    QTest::addColumn<bool>("closedFirst");
    QTest::newRow("open at quit") << false;
    QTest::newRow("closed before") << true;
}

void tst_Application::thePlanningWindowOpensAgainIfItWasOpenAtQuit()
{
    QFETCH(bool, closedFirst);
    Startup::LateStartup();
    QTest::keyClick(AboutWnd::instance(), Qt::Key_Space);
    App().PlanningMenuItem_Action();
    PlanningWnd *planning = openWindow<PlanningWnd>();
    QVERIFY(planning);
    if (closedFirst)
        QVERIFY(planning->close());
    QTimer::singleShot(0, qApp, [] { App().FileQuit_Action(); });
    QCOMPARE(runUntilQuit(), 0);
    // Only the windows go here, not the settings: what the first run stored is what the second
    // start has to go by.
    removeAllWindows();

    Startup::LateStartup();
    QTest::keyClick(AboutWnd::instance(), Qt::Key_Space);
    QVERIFY(openWindow<ControlWnd>());
    // With closedFirst false the window must be back, with true it must not.
    QCOMPARE(openWindow<PlanningWnd>() != nullptr, !closedFirst);
}

int main(int argc, char *argv[])
{
    const std::unique_ptr<Tarnik> app = Startup::EarlyStartup(argc, argv);
    // Declared after app and so destroyed before it, while the application object still exists.
    tst_Application test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
