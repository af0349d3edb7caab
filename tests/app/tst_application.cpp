#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "shell/menu.h"
#include "app/startup.h"
#include "app/tarnik.h"
#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

class tst_Application : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void applicationObject();
    void splashIsTheFirstAndOnlyWindow();
    void handOver_data();
    void handOver();
    void laterTimerFiringsLeaveTheUserAlone();
    void accessorsGiveTheOpenWindow();
    void closingTheControlWindowQuits();
    void closingTheSplashBeforeHandOverQuits();

private:
    // Runs the event loop until the program quits; 99 if it does not within a few seconds.
    static int runUntilQuit();
};

void tst_Application::cleanup()
{
    removeAllWindows();
}

void tst_Application::applicationObject()
{
    QCOMPARE(&App(), qobject_cast<Tarnik *>(QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::applicationName(), u"Tarnik"_s);
    QCOMPARE(QCoreApplication::applicationVersion(), u"3.0"_s);
    QCOMPARE(QApplication::windowIcon().availableSizes(),
             (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));

    // The Window commands are wired to the application: the control window comes up.
    Menu::instance().item(u"ControlMenuItem"_s)->trigger();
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
    QTest::addColumn<QString>("trigger");
    QTest::newRow("key press") << u"key"_s;
    QTest::newRow("mouse press") << u"mouse"_s;
    QTest::newRow("first timer firing") << u"timer"_s;
}

void tst_Application::handOver()
{
    QFETCH(QString, trigger);
    Startup::LateStartup();
    AboutWnd *splash = AboutWnd::instance();
    QVERIFY(QTest::qWaitForWindowActive(splash));

    if (trigger == u"key"_s) {
        QTest::keyClick(splash, Qt::Key_Space);
        QCOMPARE(windowCount<ControlWnd>(), 1);
    } else if (trigger == u"mouse"_s) {
        QTest::mouseClick(splash->centralWidget(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(windowCount<ControlWnd>(), 1);
    } else {
        QCOMPARE(windowCount<ControlWnd>(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(windowCount<ControlWnd>(), 1, 3000);
    }

    QVERIFY(splash->isHidden());
    ControlWnd *control = openWindow<ControlWnd>();
    QVERIFY(QTest::qWaitForWindowActive(control));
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
    control->showMinimized();
    QTRY_VERIFY(control->isMinimized());

    // Fast firings stand in for the once-a-second timer of a long session.
    auto *timer = splash->findChild<QTimer *>(u"Timer1"_s);
    QVERIFY(timer && timer->isActive());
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
    QVERIFY(fresh != info);
    QVERIFY(fresh->isVisible());
    QCOMPARE(windowCount<InfoWnd>(), 2); // the closed one is only waiting to be deleted
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(windowCount<InfoWnd>(), 1);
}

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
    InfoWnd::instance();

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

int main(int argc, char *argv[])
{
    const std::unique_ptr<Tarnik> app = Startup::EarlyStartup(argc, argv);
    tst_Application test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
