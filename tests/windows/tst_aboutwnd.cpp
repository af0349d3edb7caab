/*
 * Checks the splash window's notice, canvas and timer as they are when it opens, then how the
 * first two follow a change of size. A new window is opened for each test and deleted after it, so
 * the resizing in one cannot affect the geometry another expects.
 */
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "shell/pictures.h"
#include "support/windows.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

class tst_AboutWnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls();
    void controlsFollowAResize();

private:
    AboutWnd *m_window = nullptr;
};

void tst_AboutWnd::init()
{
    m_window = AboutWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_AboutWnd::cleanup()
{
    removeAllWindows();
}

void tst_AboutWnd::controls()
{
    const auto *notice = controlOf<QLabel>(m_window, u"StaticText5"_s);
    QCOMPARE(notice->geometry(), QRect(20, 185, 272, 15));
    QVERIFY(notice->text().contains(u"©"_s));
    QCOMPARE(notice->palette().color(QPalette::Active, QPalette::WindowText), QColor(200, 0, 0));
    QVERIFY(!notice->font().bold());

    const auto *canvas = controlOf<Canvas>(m_window, u"Canvas1"_s);
    QCOMPARE(canvas->geometry(), QRect(75, 41, 150, 118));
    QVERIFY(!canvas->isEnabled());
    // Equal cache keys mean that both share the same picture data, which needs no comparison of
    // pixels.
    QCOMPARE(canvas->backdrop().cacheKey(), Pictures::alphaBig2().cacheKey());

    const auto *timer = controlOf<QTimer>(m_window, u"Timer1"_s);
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!timer->isSingleShot());
    QVERIFY(timer->isActive());

    // No control takes the keyboard, so keys reach the window and hand over.
    for (const QWidget *control : m_window->centralWidget()->findChildren<QWidget *>())
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
}

void tst_AboutWnd::controlsFollowAResize()
{
    m_window->resize(420, 300);
    // The layout may follow the resize only after some events, so the size is awaited before any
    // geometry is read.
    QTRY_COMPARE(m_window->centralWidget()->size(), QSize(420, 300));
    // Anchored to every edge, both stretch: the canvas keeps its margins, the notice its
    // side margins and its bottom edge on the window's, where its text stays.
    QCOMPARE(controlOf<Canvas>(m_window, u"Canvas1"_s)->geometry(), QRect(75, 41, 270, 218));
    // The window has grown from 300 × 200 by 120 and 100, and so has the notice: 272 + 120 = 392
    // wide and 15 + 100 = 115 high.
    const auto *notice = controlOf<QLabel>(m_window, u"StaticText5"_s);
    QCOMPARE(notice->geometry(), QRect(20, 185, 392, 115));
    QVERIFY(notice->alignment() & Qt::AlignBottom);

    // Back at the first size the canvas must have its first geometry again, with nothing left over
    // from the stretching.
    m_window->resize(300, 200);
    QTRY_COMPARE(controlOf<Canvas>(m_window, u"Canvas1"_s)->geometry(), QRect(75, 41, 150, 118));
}

QTEST_MAIN(tst_AboutWnd)
#include "tst_aboutwnd.moc"
