#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "app/startup.h"
#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/firstframe.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

// What the user does to the splash window to bring up the calculator.
using HandOver = void (*)(AboutWnd *splash);

// The screen's checks need an X server of their own with no window manager, on which a window
// is mapped the moment it is shown: `xvfb-run -a env QT_QPA_PLATFORM=xcb tst_handover`.
class tst_HandOver : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void handOver_data();
    void handOver();
    void finishedPictureOnlyOnX11();
    void firstFrameOnScreenIsTheFinishedPicture();
    void hiddenWindowStaysOnScreenUntilTheNextIsShown();

private:
    static bool onX11() { return QGuiApplication::platformName() == u"xcb"_s; }
    // What the screen shows where `window`'s content is, before the program paints anything.
    static QImage onScreen(const QWidget *window);
};

void tst_HandOver::cleanup()
{
    removeAllWindows();
}

QImage tst_HandOver::onScreen(const QWidget *window)
{
    const QRect area(window->mapToGlobal(QPoint()), window->size());
    return window->screen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

void tst_HandOver::handOver_data()
{
    QTest::addColumn<HandOver>("handOver");
    QTest::newRow("key press") << +[](AboutWnd *splash) {
        QTest::keyClick(splash, Qt::Key_Space);
    };
    QTest::newRow("mouse press") << +[](AboutWnd *splash) {
        QTest::mouseClick(splash->centralWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    };
}

void tst_HandOver::handOver()
{
    QFETCH(HandOver, handOver);
    Startup::LateStartup();
    AboutWnd *splash = AboutWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(splash));

    handOver(splash);
    QVERIFY(splash->isHidden());
    ControlWnd *control = openWindow<ControlWnd>();
    QVERIFY(control);
    QVERIFY(control->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(control));
    QCOMPARE(windowCount<ControlWnd>(), 1);
}

void tst_HandOver::finishedPictureOnlyOnX11()
{
    QWidget window;
    window.resize(120, 80);
    window.winId();
    QCOMPARE(showFinishedPictureFirst(&window), onX11());
}

void tst_HandOver::firstFrameOnScreenIsTheFinishedPicture()
{
    if (!onX11())
        QSKIP("needs an X server: run on Xvfb with QT_QPA_PLATFORM=xcb");
    Startup::LateStartup();
    AboutWnd *splash = AboutWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(splash));

    // No event is handled between the key and the look, so Qt has not painted the window yet.
    QTest::keyClick(splash, Qt::Key_Space);
    ControlWnd *control = openWindow<ControlWnd>();
    QVERIFY(control);
    const QImage first = onScreen(control);
    QCOMPARE(first, control->grab().toImage().convertToFormat(QImage::Format_RGB32));

    // Once Qt has painted, later exposures are Qt's own again and the picture is the same.
    QVERIFY(QTest::qWaitForWindowExposed(control));
    QTRY_COMPARE(onScreen(control),
                 control->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void tst_HandOver::hiddenWindowStaysOnScreenUntilTheNextIsShown()
{
    if (!onX11())
        QSKIP("needs an X server: run on Xvfb with QT_QPA_PLATFORM=xcb");
    QLabel from(u"from"_s);
    from.setStyleSheet(u"background: rgb(0, 120, 255)"_s);
    from.resize(200, 120);
    from.show();
    QVERIFY(QTest::qWaitForWindowExposed(&from));
    QTRY_COMPARE(onScreen(&from).pixel(5, 5), qRgb(0, 120, 255));
    const QImage shown = onScreen(&from);

    {
        const SeamlessHandOver seamless(&from);
        from.hide();
        QCOMPARE(onScreen(&from), shown);
    }
    // With no window shown after it, nothing of it is left on the black root window.
    QTRY_COMPARE(onScreen(&from).pixel(5, 5), qRgb(0, 0, 0));
}

QTEST_MAIN(tst_HandOver)
#include "tst_handover.moc"
