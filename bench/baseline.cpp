// The yardstick for Tarnik's start-up and memory: a bare Qt Widgets program with one empty
// 500 × 425 window and a menu bar, which quits once it has been on screen for a moment.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Quits half a second after the first frame, so that an observer surely sees it.
class QuitAfterFirstFrame final : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(500, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(u"File"_s)->addAction(u"Quit"_s, qApp, &QCoreApplication::quit);
    auto *content = new QWidget;
    content->setFixedSize(500, 425);
    window.setCentralWidget(content);
    QuitAfterFirstFrame quitter;
    content->installEventFilter(&quitter);
    window.show();
    return QApplication::exec();
}
