/*
 * These tests work the planning window through its own controls and check what comes out: the
 * table as copied and as CSV, the chart as picture and as PNG, and the text read from the curve
 * with the keyboard. Settings are redirected to a temporary folder once, then cleared before each
 * test row, so a window starts from the same state whatever ran before. Controls are looked up by
 * object name, and the expected numbers come from the rows or from the model's own functions.
 * Helpers compare pictures, make a save fail for as long as an object lives, and answer modal
 * dialogs from a timer while the code under test waits in them.
 */
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QScatterSeries>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <functional>
#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#endif

#include "support/windows.h"
#include "windows/planning/answerchart.h"
#include "windows/planning/chartpanel.h"
#include "windows/planning/parts.h"
#include "windows/planning/planningwnd.h"
#include "windows/planning/tablepanel.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

// The values serve as index of the window's tabs and, in keysReadTheCurve, as index into
// mp::questions(), so their order has to match both.
enum Tab { TestTab, PowerTab, PrecisionTab, TwoAlphasTab };

// One change of the window's state, made through its controls.
using Change = void (*)(QWidget *window);

void setBox(QWidget *window, const QString &name, double value)
{
    // A spin box brings a value into its range and rounds it to its decimals, so what it holds
    // afterwards can differ from value. markerIsNeverCutAtTheEdge compares the two for that
    // reason.
    controlOf<QDoubleSpinBox>(window, name)->setValue(value);
}

void choose(QWidget *window, const QString &box, const QString &text)
{
    auto *combo = controlOf<QComboBox>(window, box);
    // The text must match an entry exactly. findText gives -1 where none does, and that index
    // would leave the box with nothing chosen.
    combo->setCurrentIndex(combo->findText(text));
}

// As the keyboard does it: a click must find the box's own spot in a row as wide as the table.
void toggle(QCheckBox *box)
{
    // A disabled box ignores the key and stays as it is. The power row of
    // allowingForDropoutGivesTheRecruits relies on that.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

// The table's cells as the view reads them, row after row.
QStringList cellsOf(const QAbstractItemModel *model)
{
    // Row after row in one list: in a table with 5 columns the cell in row 2, column 1 is entry 2
    // x 5 + 1 = 11, counting from 0. Two such lists can be compared as long as the grid keeps its
    // shape.
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
    }
    return cells;
}

// A cell's number of subjects as the recruits for that dropout; words stay as they are.
QString recruited(const QString &cell, double dropout)
{
    bool number = false;
    const int needed = cell.toInt(&number);
    if (!number)
        return cell;
    // The number comes from the model's toRecruit, so a test using it checks that the window
    // applies the dropout to the right cells, not the formula itself.
    return QString::number(mp::toRecruit({mp::SampleSize::Outcome::Finite, needed}, dropout).n);
}

// The pixels alone, whatever the format and the ratio to the screen's pixels.
QImage pixelsOf(const QImage &image)
{
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

qsizetype differingPixels(const QImage &a, const QImage &b)
{
    // Pictures of different sizes count as different in all of a's pixels, so a caller that allows
    // a small share still fails.
    if (a.size() != b.size())
        return a.width() * a.height();
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

// Where the marker's point lies less than half the marker inside an axis's range, in words;
// empty where the whole marker shows.
QString markerCut(const AnswerChart *view)
{
    // Half the marker's size in pixels is turned into the units of the axes, then compared with
    // the distance to both ends of each axis. For a marker of 10 pixels on an axis from 0 to 1
    // that is 400 pixels long, half is 5 / 400 = .0125. A point at .99 is then cut, since just .01
    // is left to the end.
    QChart *chart = view->chart();
    QScatterSeries *marker = view->marker();
    if (marker->count() != 1)
        return u"no marker"_s;
    const QPointF point = marker->at(0);
    const qreal half = marker->markerSize() / 2;
    // Pixels grow downwards while values grow upwards, so going right and up by half a marker is
    // (half, -half). That makes both parts of room positive on ordinary axes.
    const QPointF corner
        = chart->mapToValue(chart->mapToPosition(point, marker) + QPointF(half, -half), marker);
    const QPointF room = corner - point;
    QStringList cut;
    for (const QAbstractAxis *axis : chart->axes()) {
        // The axes are taken to be value axes; for another kind the cast gives null, and its range
        // could not be read below.
        const auto *values = qobject_cast<const QValueAxis *>(axis);
        const bool across = axis->orientation() == Qt::Horizontal;
        const double at = across ? point.x() : point.y();
        const double needed = across ? room.x() : room.y();
        // Written as the negation of what must hold, so that a NaN, for which all these
        // comparisons are false, is reported as cut too.
        if (!(needed > 0 && at - values->min() > needed && values->max() - at > needed))
            cut.append(u"%1 at %2 in %3 to %4, %5 needed"_s.arg(values->titleText())
                           .arg(at)
                           .arg(values->min())
                           .arg(values->max())
                           .arg(needed));
    }
    return cut.join(u"; "_s);
}

bool isBlank(const QImage &image)
{
    // Blank means one colour throughout, whichever it is: pixels are compared with the top left
    // one rather than with white, so the theme's background does not matter. An image without
    // pixels is blank as well.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
        }
    }
    return true;
}

// The edges of a picture where something is drawn: a label cut by the edge leaves its ink there.
QString inkedEdges(const QImage &image)
{
    QStringList inked;
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // Four strips one pixel thick, each checked by itself: a strip is inked when it holds more
    // than one colour. Something drawn in a corner can be reported for both edges that meet there.
    for (const auto &[edge, strip] : {std::pair{u"left"_s, QRect(0, 0, 1, image.height())},
                                      {u"right"_s, QRect(right, 0, 1, image.height())},
                                      {u"top"_s, QRect(0, 0, image.width(), 1)},
                                      {u"bottom"_s, QRect(0, bottom, image.width(), 1)}}) {
        if (!isBlank(image.copy(strip)))
            inked.append(edge);
    }
    return inked.join(u", "_s);
}

// The axes' labels and titles that reach past the chart, as "1.00 at (481,306 29x16)".
QString cutLabels(const AnswerChart *view)
{
    QStringList cut;
    // The scene holds everything drawn, so the items are sorted by type. QGraphicsItem is no
    // QObject, hence dynamic_cast and not qobject_cast. Hidden or empty labels take up room in the
    // scene without showing, so they are passed over.
    for (const QGraphicsItem *item : view->scene()->items()) {
        const auto *label = dynamic_cast<const QGraphicsTextItem *>(item);
        if (!label || !label->isVisible() || label->toPlainText().isEmpty())
            continue;
        // Scene coordinates, as each label has its own; the label has to lie wholly within the
        // scene's rectangle.
        const QRectF bounds = label->sceneBoundingRect();
        if (!view->sceneRect().contains(bounds)) {
            cut.append(u"%1 at (%2,%3 %4x%5)"_s.arg(label->toPlainText())
                           .arg(bounds.x())
                           .arg(bounds.y())
                           .arg(bounds.width())
                           .arg(bounds.height()));
        }
    }
    return cut.join(u"; "_s);
}

// The accessibility events sent while it lives. Qt sends them only while a screen reader's
// bridge is active, as under run-atspi's bus; on the offscreen platform there are none.
class AccessibleEvents final
{
    Q_DISABLE_COPY_MOVE(AccessibleEvents)
public:
    // installUpdateHandler returns the handler it replaces, which the destructor puts back. record
    // does not pass events on to it, so that handler hears nothing in the meantime.
    AccessibleEvents()
        : m_before(QAccessible::installUpdateHandler(&AccessibleEvents::record))
    { }
    ~AccessibleEvents()
    {
        QAccessible::installUpdateHandler(m_before);
        // The list outlives this object. Emptying it makes the next one start from zero and leaves
        // no pointers to deleted widgets, whose addresses a new widget could get.
        sent().clear();
    }
    // How many of that kind were sent about object.
    static qsizetype count(const QObject *object, QAccessible::Event type)
    {
        // The object is compared by address and not looked into, so it does no harm if a recorded
        // one is gone by now.
        return std::ranges::count(sent(), std::pair{object, type});
    }

private:
    // Qt takes a plain function as handler, which cannot carry a this pointer, so the events go
    // into a static list. Two of these objects alive at once would share it.
    static QList<std::pair<const QObject *, QAccessible::Event>> &sent()
    {
        static QList<std::pair<const QObject *, QAccessible::Event>> events;
        return events;
    }
    static void record(QAccessibleEvent *event) { sent().append({event->object(), event->type()}); }

    QAccessible::UpdateHandler m_before;
};

// MissingFolder needs nothing injected: the test brings it about by saving to a path whose folder
// does not exist.
enum class Fault { FileTooLarge, MissingFolder, ReadOnlyFolder };

// Makes writing into folder fail as fault says while it lives, and undoes it after.
class InjectedFault final
{
    Q_DISABLE_COPY_MOVE(InjectedFault)
public:
    InjectedFault(Fault fault, const QString &folder)
        : m_fault(fault)
        , m_folder(folder)
    {
#ifdef Q_OS_UNIX
        switch (m_fault) {
        case Fault::FileTooLarge: {
            // Small enough that the first write is cut short, as on a disk that fills up.
            getrlimit(RLIMIT_FSIZE, &m_sizeLimit);
            // Just the soft limit drops, to 16 bytes. The hard limit stays, because a process
            // without privileges could not raise it again afterwards.
            const rlimit small{16, m_sizeLimit.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
            // Writing past the limit sends SIGXFSZ, which ends the process by default. With the
            // signal ignored the write fails with an error instead, and the save can report it.
            m_sizeSignal = std::signal(SIGXFSZ, SIG_IGN);
            break;
        }
        case Fault::MissingFolder:
            break;
        case Fault::ReadOnlyFolder:
            // Reading and entering the folder stay allowed, for others too, so that the user
            // nobody, whose rights may be used below, can still reach the old file. What fails is
            // creating, renaming or deleting in it.
            QFile::setPermissions(m_folder,
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
#ifdef Q_OS_LINUX
            // Root writes into any folder: its file access is checked as nobody's instead.
            if (geteuid() == 0)
                setfsuid(65534);
#endif
            break;
        }
#endif
    }
    ~InjectedFault()
    {
#ifdef Q_OS_UNIX
        switch (m_fault) {
        case Fault::FileTooLarge:
            // The limit and the signal apply to the whole process, not just to the save, so other
            // writes would be cut short as well until this is undone.
            setrlimit(RLIMIT_FSIZE, &m_sizeLimit);
            std::signal(SIGXFSZ, m_sizeSignal);
            break;
        case Fault::MissingFolder:
            break;
        case Fault::ReadOnlyFolder:
#ifdef Q_OS_LINUX
            // Before the permissions are put back: changing them takes the folder's owner or root,
            // and for file access the process is nobody until this call.
            if (geteuid() == 0)
                setfsuid(0);
#endif
            // The owner's rights alone, as QTemporaryDir sets them when it makes its folder.
            // Without the right to write, that folder could not be emptied and removed at the end.
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            break;
        }
#endif
    }

private:
    Fault m_fault;
    QString m_folder;
#ifdef Q_OS_UNIX
    rlimit m_sizeLimit{};
    // The handler in place before, kept so that the destructor restores it rather than assuming
    // the default.
    void (*m_sizeSignal)(int) = SIG_DFL;
#endif
};

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives the same empty array as an empty one, so a caller that compares
    // contents first has to make sure there were any.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString &folder)
{
    // Hidden and system entries are listed too, so that a temporary file left beside the target
    // shows even if its name starts with a dot.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

// Runs act on the modal dialog of type T once it shows, while the code under test waits in
// its exec().
template<typename T> void whenModal(std::function<void(T *)> act, int tries = 500)
{
    // Call this before the code that opens the dialog: exec() doesn't return until the dialog
    // closes, but its event loop runs the timer. Each shot looks once and, while no dialog of type
    // T is active, sets up the next. 500 tries of 10 ms wait about five seconds, after which
    // nothing is done. A modal dialog of another type is left alone.
    QTimer::singleShot(10, qApp, [act = std::move(act), tries] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()))
            act(dialog);
        else if (tries > 0)
            whenModal<T>(act, tries - 1);
    });
}

} // namespace

// What the planning window's exports hold, and that saving them never loses a file.
class tst_PlanningExports : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before all tests, and init and cleanup around each row of
    // each test, so each row gets its window from init.
    void initTestCase();
    void init();
    void cleanup();

    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void saveDialogAddsTheExtension_data();
    void saveDialogAddsTheExtension();
    void failedSaveIsSaidWithPathAndReason();
    void tableExportsStartWithTheirContext_data();
    void tableExportsStartWithTheirContext();
    void allowingForDropoutGivesTheRecruits_data();
    void allowingForDropoutGivesTheRecruits();
    void savedChartIsForPrintWithItsTitle_data();
    void savedChartIsForPrintWithItsTitle();
    void markerIsNeverCutAtTheEdge_data();
    void markerIsNeverCutAtTheEdge();
    void axisLabelsAreNeverCut_data();
    void axisLabelsAreNeverCut();
    void keysReadTheCurve_data();
    void keysReadTheCurve();
    void readingReturnsToTheCurrentPoint_data();
    void readingReturnsToTheCurrentPoint();

private:
    template<typename T> T *find(const QString &name) const { return controlOf<T>(m_window, name); }
    void showTab(Tab tab) const { find<QTabWidget>(u"questions"_s)->setCurrentIndex(tab); }
    QAbstractItemModel *table() const { return find<QTableView>(u"table"_s)->model(); }
    // The table's first lines as copied and as saved.
    std::pair<QStringList, QStringList> exportedLines() const;
    // Gives an empty string when the file was saved, otherwise the reason it was not.
    QString save(const QString &path) const;

    PlanningWnd *m_window = nullptr;
    // A member, so that the folder lasts as long as the tests and is removed with the object.
    QTemporaryDir m_settings;
};

void tst_PlanningExports::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // Has to come before the first QSettings is made, as objects that exist already keep their
    // path. It keeps the tests from reading or changing the settings of whoever runs them.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    // The widget dialog, whatever the platform offers, so that the test can type into it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_PlanningExports::init()
{
    // Before the window is made, so that what an earlier row stored, such as a changed power or a
    // ticked box, can't reach it. Format and scope are those redirected in initTestCase.
    QSettings(QSettings::IniFormat, QSettings::UserScope, u"Tarnik"_s, u"Tarnik"_s).clear();
    // The callback returns an empty optional, so the window is handed no question from outside.
    m_window = PlanningWnd::instance([] { return std::optional<mp::TestQuestion>(); });
    // Widgets get the keyboard focus only in an active window, and several tests set the focus and
    // send keys.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_PlanningExports::cleanup()
{
    removeAllWindows();
}

// The table as CSV or the chart as PNG, by the file's extension.
QString tst_PlanningExports::save(const QString &path) const
{
    return path.endsWith(u".csv"_s) ? find<TablePanel>(u"tableGroup"_s)->save(path)
                                    : find<ChartPanel>(u"chartGroup"_s)->save(path);
}

void tst_PlanningExports::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");

    // The same faults for both kinds of export, so the table and the chart are held to the same
    // promise.
    for (const QString &name : {u"table.csv"_s, u"chart.png"_s}) {
        const QByteArray kind = name.toLatin1();
#ifdef Q_OS_UNIX
        QTest::addRow("%s: a file past the size limit, cut short", kind.constData())
            << name << Fault::FileTooLarge << u"File too large"_s;
        QTest::addRow("%s: a folder that is not there", kind.constData())
            << name << Fault::MissingFolder << u"No such file or directory"_s;
        QTest::addRow("%s: a read-only folder", kind.constData())
            << name << Fault::ReadOnlyFolder << u"Permission denied"_s;
#else
        // The system's words differ from one Windows to the next: any reason at all.
        QTest::addRow("%s: a folder that is not there", kind.constData())
            << name << Fault::MissingFolder << QString();
#endif
    }
}

// A failed save leaves the file it would have replaced byte for byte, nothing beside it, and
// says why in the system's words.
void tst_PlanningExports::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(Fault, fault);
    QFETCH(QString, reason);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString old = folder.filePath(name);
    // This first save must work: it makes the old file whose bytes are compared at the end.
    QCOMPARE(save(old), QString());
    const QByteArray oldBytes = contentsOf(old);
    // Without this, a file that could not be read would give two empty arrays, and the comparison
    // below would pass without proving anything.
    QVERIFY(!oldBytes.isEmpty());
    // Something else to save, so that a file written in part would differ from the old one.
    find<QDoubleSpinBox>(u"typeOneRate"_s)->setValue(0.01);

    // For a missing folder the save goes elsewhere, and the old file is there to show that nothing
    // else in the folder was touched.
    const QString path
        = fault == Fault::MissingFolder ? folder.filePath(u"missing/"_s + name) : old;
    QString why;
    {
        // The braces end the fault before anything is checked, so that reading the folder, and
        // removing it later, happens with the usual limits and rights.
        const InjectedFault injected(fault, folder.path());
        why = save(path);
    }
    // An empty reason in the row means that the words differ between systems; then any reason will
    // do, but there must be one.
    if (reason.isEmpty())
        QVERIFY(!why.isEmpty());
    else
        QCOMPARE(why, reason);
    QCOMPARE(contentsOf(old), oldBytes);
    // Just the old file may be there: no half-written temporary file beside it, and no folder
    // "missing" created on the way.
    QCOMPARE(entriesOf(folder.path()), QStringList{name});
}

void tst_PlanningExports::saveDialogAddsTheExtension_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("extension");

    QTest::newRow("a table") << u"CSV files (*.csv)"_s << u"csv"_s;
    QTest::newRow("a chart") << u"PNG images (*.png)"_s << u"png"_s;
}

void tst_PlanningExports::saveDialogAddsTheExtension()
{
    QFETCH(QString, filter);
    QFETCH(QString, extension);

    const QTemporaryDir folder;
    // Set up first, because askWhereToSave does not return until the dialog is closed.
    whenModal<QFileDialog>([](QFileDialog *dialog) {
        // This is the name Qt gives the line edit in its own file dialog. A native dialog has no
        // such child, which is why initTestCase turns those off.
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(name);
        name->clear();
        QTest::keyClicks(name, u"results"_s);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString path = askWhereToSave(
        m_window, u"Save"_s, folder.filePath(u"first."_s + extension), filter, extension);
    // The dialog starts from "first.csv", and "results" is typed without an extension. The path
    // returned must be the typed name with ".csv" added, in the same folder.
    QCOMPARE(path, folder.filePath(u"results."_s + extension));
}

void tst_PlanningExports::failedSaveIsSaidWithPathAndReason()
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"missing/table.csv"_s);
    QString said;
    // The text is copied before the box closes. Capturing said by reference is sound here, since
    // saveOrSay runs its dialog while this function is still on the stack.
    whenModal<QMessageBox>([&said](QMessageBox *box) {
        said = box->text();
        box->close();
    });
    QVERIFY(!saveOrSay(m_window, u"Save table"_s, path,
                       [this](const QString &to) { return save(to); }));
    // The folder is still missing, so saving again directly gives the reason the message box
    // should have shown, without spelling out the system's words here.
    const QString reason = save(path);
    QVERIFY(!reason.isEmpty());
    // The message shows the path with the platform's separators, so on Windows it has to be
    // converted before it can be found in the text.
    QVERIFY2(said.contains(QDir::toNativeSeparators(path)) && said.contains(reason),
             qPrintable(said));
}

std::pair<QStringList, QStringList> tst_PlanningExports::exportedLines() const
{
    // Emptied first, so that a copy button that does nothing gives no lines at all rather than
    // text left from an earlier copy.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(find<QPushButton>(u"copyTable"_s), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"table.csv"_s);
    // A failed save gives two empty lists, which the callers' checks on the lines then fail on.
    if (!find<TablePanel>(u"tableGroup"_s)->save(path).isEmpty())
        return {};
    // The copied text ends its lines with a line feed, the CSV file with a carriage return and a
    // line feed, so each is split in its own way.
    return {copied.split(u'\n'), QString::fromUtf8(contentsOf(path)).split(u"\r\n"_s)};
}

void tst_PlanningExports::tableExportsStartWithTheirContext_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("corner");

    // Lambdas without captures turn into plain function pointers. They are named as Change first
    // because a row takes values of exactly its column's type, and a lambda has a type of its own.
    const Change none = [](QWidget *) {
    };
    // The context leaves out the two inputs that run along the grid, as the corner names those:
    // the rows' input, a backslash, then the columns'.
    QTest::newRow("test: the inputs but the alternative alpha and the items, with the tails")
        << int(TestTab) << none
        << u"Subjects needed (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Type I error rate .05, "
           "two-tailed; Alpha under the null hypothesis .70; Power .85"_s
        << u"Alpha under the alternative hypothesis \\ Number of items"_s;
    QTest::newRow("power: its answer is the power")
        << int(PowerTab) << none
        << u"Power of the test (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Type I error rate "
           ".05, two-tailed; Alpha under the null hypothesis .70; Alpha under the alternative "
           "hypothesis .80"_s
        << u"Number of subjects \\ Number of items"_s;
    QTest::newRow("precision: two methods, no tails for an interval")
        << int(PrecisionTab) << none
        << u"Subjects needed (Bonett & Wright, 2015; Feldt, 1965); Criterion Width at the planning "
           "value (two-stage); Type I error rate .05; "
           "Planning value of alpha .80"_s
        << u"Width of the interval \\ Number of items"_s;
    QTest::newRow("two alphas: group 1's subjects")
        << int(TwoAlphasTab) << none
        << u"Subjects needed in group 1 (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Independent "
           "groups; Type I error rate .05, two-tailed; Items in group 1 5; Alpha in group 1 .70; "
           "Group 2 size relative to group 1 1.00; Power .85"_s
        << u"Alpha in group 2 \\ Items in group 2"_s;
    const Change oneTail = [](QWidget *window) {
        choose(window, u"tails"_s, u"one-tailed"_s);
        setBox(window, u"testPower"_s, 0.9);
    };
    QTest::newRow("test: one tail and another power")
        << int(TestTab) << oneTail
        << u"Subjects needed (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Type I error rate .05, "
           "one-tailed; Alpha under the null hypothesis .70; Power .90"_s
        << u"Alpha under the alternative hypothesis \\ Number of items"_s;
    // With the error rate along the columns, its value leaves the context and the number of items,
    // no longer in the grid, enters it. The tails still have to be told, as no column shows them.
    const Change rateAcross = [](QWidget *window) {
        choose(window, u"columnInput"_s, u"Type I error rate"_s);
    };
    QTest::newRow("test: the error rate across keeps its tails, the items are fixed")
        << int(TestTab) << rateAcross
        << u"Subjects needed (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Number of items 5; "
           "two-tailed; Alpha under the null hypothesis .70; Power .85"_s
        << u"Alpha under the alternative hypothesis \\ Type I error rate"_s;
    const Change approximation = [](QWidget *window) {
        choose(window, u"method"_s, u"Normal approximation (Bonett)"_s);
    };
    QTest::newRow("test: the approximation chosen")
        << int(TestTab) << approximation
        << u"Subjects needed (Bonett, 2002, eq. 5); Type I error rate .05, two-tailed; Alpha "
           "under the null hypothesis .70; Power .85"_s
        << u"Alpha under the alternative hypothesis \\ Number of items"_s;
    QTest::newRow("power: the approximation chosen")
        << int(PowerTab) << approximation
        << u"Power of the test (Bonett, 2002, eq. 5); Type I error rate .05, two-tailed; Alpha "
           "under the null hypothesis .70; Alpha under the alternative hypothesis .80"_s
        << u"Number of subjects \\ Number of items"_s;
    // The assurance is changed although this criterion does not use it. The expected context has
    // no trace of the .90, where the row after this one must name it.
    const Change expectedWidth = [](QWidget *window) {
        setBox(window, u"precisionAssurance"_s, 0.9);
        choose(window, u"precisionCriterion"_s, u"Expected width"_s);
    };
    QTest::newRow("precision: the expected width, with no assurance")
        << int(PrecisionTab) << expectedWidth
        << u"Subjects needed (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Criterion Expected "
           u"width; "
           "Type I error rate .05; "
           "Planning value of alpha .80"_s
        << u"Width of the interval \\ Number of items"_s;
    const Change assurance = [](QWidget *window) {
        choose(window, u"precisionCriterion"_s, u"Assurance"_s);
        setBox(window, u"precisionAssurance"_s, 0.9);
    };
    QTest::newRow("precision: the assurance named for its criterion")
        << int(PrecisionTab) << assurance
        << u"Subjects needed (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Criterion Assurance; "
           u"Type I "
           "error rate .05; "
           "Planning value of alpha .80; Assurance .90"_s
        << u"Width of the interval \\ Number of items"_s;
    // 12.5 rather than a whole number, so that the context also shows that the decimal of the
    // dropout survives.
    const Change recruits = [](QWidget *window) {
        setBox(window, u"dropout"_s, 12.5);
        toggle(controlOf<QCheckBox>(window, u"allowForDropout"_s));
    };
    QTest::newRow("two alphas: recruits for the dropout")
        << int(TwoAlphasTab) << recruits
        << u"Subjects needed in group 1 (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Independent "
           "groups; Type I error rate .05, two-tailed; Items in group 1 5; Alpha in group 1 .70; "
           "Group 2 size relative to group 1 1.00; Power .85; to recruit, allowing for 12.5 % dropout"_s
        << u"Alpha in group 2 \\ Items in group 2"_s;
}

// A table pasted into a spreadsheet or opened from its file says what it answers: its first
// line names the question, its method and every input not in the grid, in one field.
void tst_PlanningExports::tableExportsStartWithTheirContext()
{
    QFETCH(int, tab);
    QFETCH(Change, change);
    QFETCH(QString, context);
    QFETCH(QString, corner);

    // The tab comes first, as a control's state can depend on the question shown: for power, the
    // dropout box is disabled and ignores the key.
    showTab(Tab(tab));
    change(m_window);
    const auto [copied, saved] = exportedLines();
    // Guards the indexes below, and fails when exportedLines came back empty.
    QVERIFY(copied.size() > 2 && saved.size() > 2);
    QCOMPARE(copied[0], context);
    // It holds commas: quoted, it stays one field.
    QCOMPARE(saved[0], u'"' + context + u'"');
    // The first field of the second line is the table's corner. It has no comma, so in the CSV
    // file it can be found without undoing quotes.
    QCOMPARE(copied[1].section(u'\t', 0, 0), corner);
    QCOMPARE(saved[1].section(u',', 0, 0), corner);
    // The rows, the context, the line with the column headings, and one more: a text that ends in
    // a line break gives an empty last string when split.
    QCOMPARE(copied.size(), table()->rowCount() + 3);
}

void tst_PlanningExports::allowingForDropoutGivesTheRecruits_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("recruits");

    QTest::newRow("test: subjects") << int(TestTab) << true;
    QTest::newRow("precision: subjects") << int(PrecisionTab) << true;
    QTest::newRow("two alphas: group 1's subjects") << int(TwoAlphasTab) << true;
    QTest::newRow("power: a power has no recruits") << int(PowerTab) << false;
}

// Ticked, the cells are the subjects to recruit, rewritten in place as the dropout changes;
// the grid keeps its shape, so the view keeps its place.
void tst_PlanningExports::allowingForDropoutGivesTheRecruits()
{
    QFETCH(int, tab);
    QFETCH(bool, recruits);

    auto *box = find<QCheckBox>(u"allowForDropout"_s);
    showTab(Tab(tab));
    // Set before the box is ticked: the dropout alone must leave the cells as they are, so the
    // numbers needed are read with it in place.
    setBox(m_window, u"dropout"_s, 10);
    // Cells still worked out off the GUI thread read "…"; the exact two-group ones take longest.
    QTRY_VERIFY(!cellsOf(table()).contains(u"…"_s));
    const QStringList needed = cellsOf(table());
    QVERIFY(!needed.isEmpty());
    // From here on the tester watches the model's signals and answers for consistency, and turns a
    // breach into a failure of this test.
    const QAbstractItemModelTester tester(table(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies start after the first cells have settled, so they count just what ticking,
    // changing the dropout and unticking cause. A reset would make the view lose its place.
    QSignalSpy resets(table(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(table(), &QAbstractItemModel::dataChanged);

    toggle(box);
    QCOMPARE(box->isEnabled(), recruits);
    QCOMPARE(box->isChecked(), recruits);
    // For power the key found the box disabled, so cells and context must be as before.
    if (!recruits) {
        QTRY_COMPARE(cellsOf(table()), needed);
        QVERIFY(!exportedLines().first[0].contains(u"recruit"_s));
        // Chosen for a question of subjects, it waits there.
        showTab(TestTab);
        toggle(box);
        showTab(PowerTab);
        // The choice made for Test is not shown for a question without recruits, yet it is not
        // forgotten: back on Test the box is ticked again.
        QVERIFY(!box->isChecked() && !box->isEnabled());
        showTab(TestTab);
        QVERIFY(box->isChecked());
        return;
    }
    QStringList expected;
    for (const QString &cell : needed)
        expected.append(recruited(cell, 10));
    // If all the cells were words, recruited would change none of them and the comparison below
    // would prove nothing.
    QVERIFY(expected != needed);
    QTRY_COMPARE(cellsOf(table()), expected);
    QCOMPARE(resets.size(), 0);
    // The new numbers have to be announced with dataChanged. The cells read here come straight
    // from the model, so without this a view that was never told to repaint would go unnoticed.
    QVERIFY(!changes.isEmpty());
    QVERIFY2(exportedLines().first[0].endsWith(u"; to recruit, allowing for 10 % dropout"_s),
             qPrintable(exportedLines().first[0]));

    setBox(m_window, u"dropout"_s, 20);
    // Worked out again from the numbers needed, not from the recruits for 10 %, so that a dropout
    // applied on top of an earlier one is caught.
    expected.clear();
    for (const QString &cell : needed)
        expected.append(recruited(cell, 20));
    QTRY_COMPARE(cellsOf(table()), expected);

    toggle(box);
    // Unticked, the first numbers must come back exactly, with no reset in the whole sequence.
    QTRY_COMPARE(cellsOf(table()), needed);
    QCOMPARE(resets.size(), 0);
    QVERIFY(!exportedLines().first[0].contains(u"recruit"_s));
}

void tst_PlanningExports::savedChartIsForPrintWithItsTitle_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("title");

    // The title names the input values that the curve holds fixed. That takes in the number of
    // items, which the table's context leaves out because it runs along the grid there.
    QTest::newRow("test: every input but the alternative alpha")
        << int(TestTab)
        << u"Subjects needed (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Number of items 5; "
           "Type I error rate .05, two-tailed; Alpha under the null hypothesis .70; Power .85"_s;
    QTest::newRow("power: every input but the subjects")
        << int(PowerTab)
        << u"Power of the test (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Number of items 5; "
           "Type I error rate .05, two-tailed; Alpha under the null hypothesis .70; Alpha under "
           "the alternative hypothesis .80"_s;
    QTest::newRow("precision: every input but the width")
        << int(PrecisionTab)
        << u"Subjects needed (Bonett & Wright, 2015; Feldt, 1965); Criterion Width at the planning "
           "value (two-stage); Number of items 5; Type I "
           "error rate .05; Planning value of alpha .80"_s;
    QTest::newRow("two alphas: every input but the alpha in group 2")
        << int(TwoAlphasTab)
        << u"Subjects needed in group 1 (Feldt, 1965; Feldt, Woodruff & Salih, 1987); Independent "
           "groups; Type I error rate .05, two-tailed; Items in group 1 5; Items in group 2 5; "
           "Alpha in group 1 .70; Group 2 size relative to group 1 1.00; Power .85"_s;
}

// A chart for a paper: at print resolution whatever the window's size, its title drawn above
// it and kept in the file's text, the same picture on the clipboard.
void tst_PlanningExports::savedChartIsForPrintWithItsTitle()
{
    QFETCH(int, tab);
    QFETCH(QString, title);

    showTab(Tab(tab));
    // At its smallest the window shows a small chart, so a picture taken from the screen could
    // hardly reach the width demanded below.
    m_window->resize(m_window->minimumSize());
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"chart.png"_s);
    QCOMPARE(find<ChartPanel>(u"chartGroup"_s)->save(path), QString());
    QImage saved;
    QVERIFY(saved.load(path, "PNG"));
    QVERIFY2(saved.width() >= 1600, qPrintable(QString::number(saved.width())));
    // The title is read from the text stored in the PNG file under the key "Title", apart from the
    // one drawn in the picture.
    QCOMPARE(saved.text(u"Title"_s), title);

    // The chart lies under the title as it would without one, and the title's band is drawn.
    const QImage untitled = pixelsOf(find<AnswerChart>(u"chart"_s)->picture({}));
    // The same chart without a title is lower by the height of the title's band, so the difference
    // tells where the chart begins in the saved picture.
    const int band = saved.height() - untitled.height();
    QVERIFY(band > 0);
    // Antialiasing may differ on a few pixels where the curve leaves the plot.
    const qsizetype differing = differingPixels(
        pixelsOf(saved.copy(0, band, saved.width(), untitled.height())), untitled);
    // Fewer than one pixel in a thousand may differ: in a picture of 1600 x 1000 pixels that is
    // less than 1,600. A difference in size counts as all pixels and fails.
    QVERIFY2(differing * 1000 < untitled.width() * untitled.height(),
             qPrintable(QString::number(differing)));
    QVERIFY(!isBlank(saved.copy(0, 0, saved.width(), band)));

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(find<QPushButton>(u"copyChart"_s), Qt::LeftButton);
    // The clipboard may hand the image back in another format or with another pixel ratio, so both
    // go through pixelsOf before they are compared.
    QCOMPARE(pixelsOf(QGuiApplication::clipboard()->image()), pixelsOf(saved));
}

void tst_PlanningExports::markerIsNeverCutAtTheEdge_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("value");

    // The rows put the marker near the ends of its axes, where too little room would show.
    QTest::newRow("power: the most subjects, where the sweep ends and the power is 1")
        << int(PowerTab) << u"powerSubjects"_s << 10'000'000.0;
    QTest::newRow("power: the fewest subjects, next to the origin")
        << int(PowerTab) << u"powerSubjects"_s << 3.0;
    QTest::newRow("precision: the narrowest width, at the left end and the top")
        << int(PrecisionTab) << u"precisionWidth"_s << 0.01;
    QTest::newRow("precision: the widest width, at the right end")
        << int(PrecisionTab) << u"precisionWidth"_s << 0.9;
    QTest::newRow("test: the largest alternative alpha, at the right end and the bottom")
        << int(TestTab) << u"testAlternativeAlpha"_s << 0.999;
    QTest::newRow("test: the smallest alternative alpha, at the left end")
        << int(TestTab) << u"testAlternativeAlpha"_s << 0.001;
    QTest::newRow("two alphas: the largest alpha in group 2")
        << int(TwoAlphasTab) << u"twoAlphasAlpha2"_s << 0.999;
}

// The marker is drawn around its point: an axis that ends at or near the point would cut it.
void tst_PlanningExports::markerIsNeverCutAtTheEdge()
{
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(double, value);

    showTab(Tab(tab));
    setBox(m_window, box, value);
    const auto *chart = find<AnswerChart>(u"chart"_s);
    QCOMPARE(chart->marker()->count(), 1);
    // If the spin box had limited or rounded the value, the marker would stand somewhere else and
    // the row would not test the edge it names.
    QCOMPARE(chart->marker()->at(0).x(), value);
    // Tried again while events are processed, so a layout that settles a little later still
    // counts; on failure the message names the axis and the room it lacks.
    QTRY_COMPARE(markerCut(chart), QString());
}

void tst_PlanningExports::axisLabelsAreNeverCut_data()
{
    QTest::addColumn<int>("tab");

    QTest::newRow("test: 1.00 at the right end") << int(TestTab);
    QTest::newRow("power: the most subjects at the right end") << int(PowerTab);
    QTest::newRow("precision: the most subjects at the top") << int(PrecisionTab);
    QTest::newRow("two alphas") << int(TwoAlphasTab);
}

// Each label at an end of its axis stands centred on the plot's edge: the chart keeps room for
// its half past the edge, on screen and in the picture for print.
void tst_PlanningExports::axisLabelsAreNeverCut()
{
    QFETCH(int, tab);

    showTab(Tab(tab));
    auto *view = find<AnswerChart>(u"chart"_s);
    // Two kinds of check, since neither is enough: this one finds labels outside the scene, even
    // if they leave no ink, while the next two find ink that reaches the border of the picture on
    // screen and of the one for print.
    QTRY_COMPARE(cutLabels(view), QString());
    QCOMPARE(inkedEdges(pixelsOf(view->grab().toImage())), QString());
    QCOMPARE(inkedEdges(pixelsOf(view->picture({}))), QString());
}

void tst_PlanningExports::keysReadTheCurve_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<double>("read"); // the input's value at the point read

    // From the current inputs: ρ₁ = .80, or the 135 subjects the exact test needs.
    QTest::newRow("Right steps to the input's next value")
        << int(TestTab) << QList<int>{Qt::Key_Right} << 0.801;
    QTest::newRow("Left steps to the one before")
        << int(TestTab) << QList<int>{Qt::Key_Left} << 0.799;
    QTest::newRow("three steps right, one back")
        << int(TestTab) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}
        << 0.802;
    // The curve starts one step above the alpha under the null hypothesis, .700, so its first
    // point is .701.
    QTest::newRow("Home reads the curve's first point")
        << int(TestTab) << QList<int>{Qt::Key_Home} << 0.701;
    QTest::newRow("End reads its last") << int(TestTab) << QList<int>{Qt::Key_End} << 0.999;
    QTest::newRow("Left at the first point stays there")
        << int(TestTab) << QList<int>{Qt::Key_Home, Qt::Key_Left} << 0.701;
    QTest::newRow("Right at the last point stays there")
        << int(TestTab) << QList<int>{Qt::Key_End, Qt::Key_Right} << 0.999;
    // Steps of one subject here: 135 + 1 + 1 = 137.
    QTest::newRow("power: a subject at a time")
        << int(PowerTab) << QList<int>{Qt::Key_Right, Qt::Key_Right} << 137.0;
}

// Without a mouse the curve is read point by point: the marker goes there, the label below
// the chart reads it, and screen readers hear it as the chart's description changes.
void tst_PlanningExports::keysReadTheCurve()
{
    QFETCH(int, tab);
    QFETCH(QList<int>, keys);
    QFETCH(double, read);

    showTab(Tab(tab));
    auto *chart = find<AnswerChart>(u"chart"_s);
    // Copied before any key is sent, to check that the point read is one of the curve's own and,
    // at the end, that reading has not changed the curve.
    const QList<QPointF> curve = chart->curve()->points();
    chart->setFocus();
    // Lives from before the first key until the end of the test, so that the changes of
    // description the keys cause are recorded.
    const AccessibleEvents events;
    for (const int key : keys)
        QTest::keyClick(chart, Qt::Key(key));

    QCOMPARE(chart->marker()->count(), 1);
    const QPointF point = chart->marker()->at(0);
    QVERIFY(curve.contains(point));
    // Compared in whole thousandths, because a value reached by steps can differ from the literal
    // in its last binary digits: both .802 and its neighbours in floating point give 802.
    QCOMPARE(qRound(point.x() * 1000), qRound(read * 1000));
    const mp::QuestionSpec &question = mp::questions()[std::size_t(tab)];
    // The expected text is made by the model from the row's value and the window's inputs, then
    // looked for in two places: the label and the end of the accessible description.
    const QString text = qtText(mp::pointText(question, m_window->plan().inputs, read));
    QCOMPARE(find<QLabel>(u"pointedValue"_s)->text(), text);
    const QString description
        = QAccessible::queryAccessibleInterface(chart)->text(QAccessible::Description);
    QVERIFY2(description.endsWith(u"The point read: "_s + text + u'.'), qPrintable(description));
    if (QAccessible::isActive())
        QVERIFY(AccessibleEvents::count(chart, QAccessible::DescriptionChanged) > 0);
    // The inputs stay as they were.
    QCOMPARE(chart->curve()->points(), curve);
}

void tst_PlanningExports::readingReturnsToTheCurrentPoint_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QPointF>("current");

    // Two ways back: Escape leaves the inputs alone, so the marker returns to 135 subjects, while
    // a new power moves the current point itself, to 159 at power .90.
    const Change escape = [](QWidget *window) {
        QTest::keyClick(controlOf<AnswerChart>(window, u"chart"_s), Qt::Key_Escape);
    };
    QTest::newRow("Escape") << escape << QPointF(0.8, 135);
    const Change power = [](QWidget *window) {
        setBox(window, u"testPower"_s, 0.9);
    };
    QTest::newRow("a new power") << power << QPointF(0.8, 159);
}

void tst_PlanningExports::readingReturnsToTheCurrentPoint()
{
    QFETCH(Change, change);
    QFETCH(QPointF, current);

    auto *chart = find<AnswerChart>(u"chart"_s);
    // What the label says while no point is being read, kept to recognise it again after the
    // return.
    const QString hint = find<QLabel>(u"pointedValue"_s)->text();
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_End);
    // Makes sure that End did start a reading; otherwise the label would match the hint at the end
    // without having changed at all.
    QVERIFY(find<QLabel>(u"pointedValue"_s)->text() != hint);

    change(m_window);
    // The whole list is compared, so a marker left behind at the point read, beside the current
    // one, would fail too.
    QCOMPARE(chart->marker()->points(), QList<QPointF>{current});
    QCOMPARE(find<QLabel>(u"pointedValue"_s)->text(), hint);
    QVERIFY2(chart->accessibleDescription().contains(u"The current inputs: "_s),
             qPrintable(chart->accessibleDescription()));
}

QTEST_MAIN(tst_PlanningExports)
#include "tst_planningexports.moc"
