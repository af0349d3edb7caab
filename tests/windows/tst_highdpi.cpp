/*
 * Opens one of three windows per data row under the scale factor CTest sets, then compares the
 * window's logical sizes with the pixel counts of its pictures and the widths of its captions. The
 * canvases and labels are collected from the window itself, so one added later is checked without
 * a new row.
 */
#include <QLabel>
#include <QTest>

#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

// CTest runs this at 150 % and at 200 % (QT_SCALE_FACTOR): the windows keep their sizes,
// pictures are drawn from enough pixels to stay sharp, and no caption is cut.
class tst_HighDpi : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void windows_data();
    void windows();
};

void tst_HighDpi::cleanup()
{
    removeAllWindows();
}

void tst_HighDpi::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("contentSize");
    QTest::newRow("splash") << u"splash"_s << QSize(300, 200);
    QTest::newRow("control") << u"control"_s << QSize(500, 425);
    QTest::newRow("information") << u"information"_s << QSize(450, 375);
}

void tst_HighDpi::windows()
{
    QFETCH(QString, window);
    QFETCH(QSize, contentSize);
    // An unset or unreadable variable converts to 0, so the check below stops a run at normal
    // scale.
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    QVERIFY2(scale > 1, "run with QT_SCALE_FACTOR set above 1");

    // The casts give the branches the common type that the conditional operator needs. A name
    // other than the first two opens the information window.
    Window *shown = window == u"splash"_s ? static_cast<Window *>(AboutWnd::instance())
        : window == u"control"_s          ? static_cast<Window *>(ControlWnd::instance())
                                          : static_cast<Window *>(InfoWnd::instance());
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->devicePixelRatio(), scale);
    QCOMPARE(shown->centralWidget()->size(), contentSize);

    for (const Canvas *canvas : shown->findChildren<Canvas *>()) {
        // A canvas measures in logical pixels, its backdrop in its own. At 1.5, a canvas of 39 by
        // 52 needs 58.5 by 78, rounded to 59 by 78.
        const QSize needed = (QSizeF(canvas->size()) * scale).toSize();
        const QSize has = canvas->backdrop().size();
        QVERIFY2(has.width() >= needed.width() && has.height() >= needed.height(),
                 qPrintable(canvas->objectName()));
    }
    for (const QLabel *label : shown->findChildren<QLabel *>()) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
    }
}

QTEST_MAIN(tst_HighDpi)
#include "tst_highdpi.moc"
