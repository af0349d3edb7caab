#include <QAction>
#include <QGesture>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "app/tarnik.h"
#include "shell/menu.h"
#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"
#include "windows/planning/planningwnd.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

namespace {

// Gestures are left out: Qt deletes those of a deleted widget only at the next event to a widget
// that takes gestures, and each one follows a widget, which is counted.
void collect(QObject *object, QSet<QObject *> &objects)
{
    if (qobject_cast<QGesture *>(object))
        return;
    objects.insert(object);
    for (QObject *child : object->children())
        collect(child, objects);
}

// Every object the program can reach: the application's and every top-level widget's.
qsizetype liveObjects()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSet<QObject *> objects;
    collect(QCoreApplication::instance(), objects);
    for (QWidget *widget : QApplication::topLevelWidgets())
        collect(widget, objects);
    return objects.size();
}

} // namespace

// A long session in one process: what it creates it must give back.
class tst_Soak : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void splashTimerFirings();
    void sliderSteps();
    void informationWindowOpenedAndClosed();
    void planningWindowOpenedAndClosed();

private:
    void verifyNothingGrew() const;

    QTemporaryDir m_settings;
    qsizetype m_objects = 0;
    int m_widgets = 0;
};

void tst_Soak::initTestCase()
{
    // The planning window keeps its plan in a folder of the test's own.
    QVERIFY(m_settings.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    Startup::LateStartup();
    QTest::keyClick(AboutWnd::instance(), Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowExposed(openWindow<ControlWnd>()));
    InfoWnd::instance()->close();
    m_objects = liveObjects();
    m_widgets = int(QApplication::allWidgets().size());
}

void tst_Soak::cleanupTestCase()
{
    removeAllWindows();
}

void tst_Soak::verifyNothingGrew() const
{
    QCOMPARE(windowCount<AboutWnd>(), 1);
    QCOMPARE(windowCount<ControlWnd>(), 1);
    QCOMPARE(windowCount<InfoWnd>(), 0);
    QCOMPARE(windowCount<PlanningWnd>(), 0);
    QCOMPARE(int(QApplication::allWidgets().size()), m_widgets);
    QCOMPARE(liveObjects(), m_objects);
}

void tst_Soak::splashTimerFirings()
{
    auto *timer = controlOf<QTimer>(AboutWnd::instance(), u"Timer1"_s);
    QSignalSpy fired(timer, &QTimer::timeout);
    timer->setInterval(0);
    QTRY_VERIFY_WITH_TIMEOUT(fired.count() >= 10000, 120000);
    timer->setInterval(1000);
    QVERIFY(AboutWnd::instance()->isHidden());
    verifyNothingGrew();
}

void tst_Soak::sliderSteps()
{
    const QList<QSlider *> sliders = openWindow<ControlWnd>()->findChildren<QSlider *>();
    int steps = 0;
    while (steps < 100000) {
        for (QSlider *slider : sliders) {
            for (int value = slider->minimum(); value <= slider->maximum(); ++value, ++steps)
                slider->setValue(value);
        }
    }
    verifyNothingGrew();
}

void tst_Soak::informationWindowOpenedAndClosed()
{
    for (int cycle = 0; cycle < 1000; ++cycle) {
        InfoWnd *info = InfoWnd::instance();
        controlOf<QPlainTextEdit>(info, u"EditField1"_s)->appendPlainText(u"notes"_s);
        QVERIFY(info->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    verifyNothingGrew();
}

// Each time with another question shown, so that every chart and table is built and dropped.
void tst_Soak::planningWindowOpenedAndClosed()
{
    QAction *open = Menu::instance().item(u"PlanningMenuItem"_s);
    for (int cycle = 0; cycle < 200; ++cycle) {
        open->trigger();
        PlanningWnd *planning = openWindow<PlanningWnd>();
        QVERIFY(planning);
        auto *questions = controlOf<QTabWidget>(planning, u"questions"_s);
        questions->setCurrentIndex(cycle % questions->count());
        QVERIFY(planning->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    verifyNothingGrew();
}

int main(int argc, char *argv[])
{
    const std::unique_ptr<Tarnik> app = Startup::EarlyStartup(argc, argv);
    tst_Soak test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak.moc"
