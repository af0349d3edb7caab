#include <QAbstractItemModel>
#include <QAction>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPageSize>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#ifdef TARNIK_PRINTING
#include <QPrintDialog>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

#include <functional>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#include <unistd.h>
#endif

#include "model/captions.h"
#include "model/plansheet.h"
#include "support/windows.h"
#include "version.h"
#include "windows/planning/parts.h"
#include "windows/planning/planningwnd.h"
#include "windows/planning/planprint.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
namespace captions = model::planning::captions;

namespace {

#ifndef TARNIK_PRINTING
// Stands for the system's PDF viewer: it keeps what it is asked to open.
class Viewer final : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};
#endif

// Runs act on the modal dialog of type T once it shows, while the code under test waits in
// its exec().
template<typename T> void whenModal(std::function<void(T *)> act, int tries = 500)
{
    QTimer::singleShot(10, qApp, [act = std::move(act), tries] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()))
            act(dialog);
        else if (tries > 0)
            whenModal<T>(act, tries - 1);
    });
}

// Answers the save dialog with path, once it shows; what it suggested goes to suggested.
void saveAs(const QString &path, QString *suggested = nullptr)
{
    whenModal<QFileDialog>([path, suggested](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(name);
        if (suggested)
            *suggested = name->text();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// The text as a reader sees it: spaces, line ends and layout's columns as one space each.
QString plain(const QString &text)
{
    return text.simplified();
}

QString rowText(const mp::SheetRow &row)
{
    return plain(qtText(row.caption) + u' ' + qtText(row.text));
}

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
        }
    }
    return true;
}

// The output of a tool, or why there is none.
struct Run
{
    QByteArray output;
    QString problem;
};

Run run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {{}, tool + u": "_s + QString::fromLocal8Bit(process.readAllStandardError())};
    return {process.readAllStandardOutput(), {}};
}

// The words that lie less than half an inch from an edge of their page, from pdftotext's
// boxes: where a table or a line ran off its page, as "18 on page 2 (540 to 571)".
QStringList wordsNearTheEdge(const QByteArray &boxes)
{
    constexpr double room = 36; // points
    static const QRegularExpression page(u"<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""_s);
    static const QRegularExpression word(
        u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"_s);
    QStringList near;
    int number = 0;
    double width = 0;
    double height = 0;
    for (const QString &line : QString::fromUtf8(boxes).split(u'\n')) {
        if (const QRegularExpressionMatch starts = page.match(line); starts.hasMatch()) {
            ++number;
            width = starts.captured(1).toDouble();
            height = starts.captured(2).toDouble();
            continue;
        }
        const QRegularExpressionMatch box = word.match(line);
        if (!box.hasMatch())
            continue;
        const double left = box.captured(1).toDouble();
        const double right = box.captured(3).toDouble();
        if (left < room || right > width - room || box.captured(2).toDouble() < room
            || box.captured(4).toDouble() > height - room) {
            near.append(u"%1 on page %2 (%3 to %4)"_s.arg(box.captured(5))
                            .arg(number)
                            .arg(left)
                            .arg(right));
        }
    }
    return near;
}

} // namespace

// The plan on paper: the PDF the Plan menu writes, read back with poppler's tools.
class tst_PlanPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pdfHoldsThePlan();
    void wideTableIsSplitAcrossItsColumns();
    void unwritableFolderIsSaidAndLeavesNoFile();
    void noPlanWhileABoxWaits();
#ifdef TARNIK_PRINTING
    void printAsksForThePrinter();
#else
    void printGoesToThePdfViewer();
#endif

private:
    template<typename T> T *find(const QString &name) const
    {
        return controlOf<T>(m_window, name);
    }
    QAction *action(const QString &name) const
    {
        return find<QAction>(name);
    }
    // The plan exported through the Plan menu to path.
    void exportTo(const QString &path) const;

    PlanningWnd *m_window = nullptr;
    QTemporaryDir m_settings;
};

void tst_PlanPrint::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    // The widget dialog, whatever the platform offers, so that the test can type into it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_PlanPrint::init()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, u"Tarnik"_s, u"Tarnik"_s).clear();
    m_window = PlanningWnd::instance([] { return std::optional<mp::TestQuestion>(); });
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_PlanPrint::cleanup()
{
    removeAllWindows();
}

void tst_PlanPrint::exportTo(const QString &path) const
{
    saveAs(path);
    action(u"PlanExportPdf"_s)->trigger();
}

// Every part of the example plan, with a table longer than a page and a simulation's result,
// as the PDF's text gives it: drawn as text and vectors, not as a picture, on the local paper.
void tst_PlanPrint::pdfHoldsThePlan()
{
    for (const QString &tool : {u"pdftotext"_s, u"pdfinfo"_s, u"pdftoppm"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + u" (poppler-utils) is not installed"_s));
    }
    // Alternative alphas from .01 to .99: 99 rows, more than a page holds.
    find<QDoubleSpinBox>(u"rowFrom"_s)->setValue(0.01);
    find<QDoubleSpinBox>(u"rowTo"_s)->setValue(0.99);
    find<QDoubleSpinBox>(u"rowStep"_s)->setValue(0.01);
    const QAbstractItemModel *table = find<QTableView>(u"table"_s)->model();
    QCOMPARE(table->rowCount(), 99);
    find<QSpinBox>(u"replications"_s)->setValue(1000);
    QTest::mouseClick(find<QPushButton>(u"simulate"_s), Qt::LeftButton);
    QTRY_VERIFY(m_window->plan().simulation.result.has_value());

    const QTemporaryDir folder;
    const QString path = folder.filePath(u"example.pdf"_s);
    QString suggested;
    saveAs(path, &suggested);
    action(u"PlanExportPdf"_s)->trigger();
    QCOMPARE(suggested, u"test-plan.pdf"_s);
    QVERIFY(QFile::exists(path));

    const Run info = run(u"pdfinfo"_s, {path});
    QVERIFY2(info.problem.isEmpty(), qPrintable(info.problem));
    const QString infoText = QString::fromUtf8(info.output);
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    const QRegularExpressionMatch size
        = QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(infoText);
    QVERIFY2(size.hasMatch(), qPrintable(infoText));
    const QSizeF paper
        = QPageSize(letter ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Point);
    QCOMPARE(qRound(size.captured(1).toDouble()), qRound(paper.width()));
    QCOMPARE(qRound(size.captured(2).toDouble()), qRound(paper.height()));
    const QRegularExpressionMatch pagesLine
        = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(infoText);
    QVERIFY(pagesLine.hasMatch());
    const int pages = pagesLine.captured(1).toInt();

    const Run extracted = run(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    QVERIFY2(extracted.problem.isEmpty(), qPrintable(extracted.problem));
    // The word joiners that keep numbers whole on a line are not in the text a reader copies.
    QVERIFY(!QString::fromUtf8(extracted.output).contains(u'\u2060'));
    QStringList pageTexts = QString::fromUtf8(extracted.output).split(u'\f');
    pageTexts.removeAll(QString());
    QCOMPARE(pageTexts.size(), pages);
    for (QString &page : pageTexts)
        page = plain(page);
    const QString all = pageTexts.join(u' ');

    const QDate today = QDate::currentDate();
    const mp::PlanSheet sheet = mp::planSheet(m_window->plan(), {}, TARNIK_SHORT_VERSION,
                                              {today.year(), today.month(), today.day()});
    QStringList expected{plain(qtText(sheet.title)), plain(qtText(sheet.source)),
                         u"Subjects needed 135 subjects"_s};
    for (const std::vector<mp::SheetRow> *rows : {&sheet.inputs, &sheet.answers}) {
        for (const mp::SheetRow &row : *rows)
            expected.append(rowText(row));
    }
    for (const std::string &line : sheet.notes)
        expected.append(plain(qtText(line)));
    QVERIFY(expected.contains(u"Normal approximation: 139 subjects (exact power .8599)"_s));
    // The curve's titles and ticks come out as text: it is drawn as vectors.
    expected << plain(qtText(sheet.chartTitle)) << u"Alpha under the alternative hypothesis (ρ₁)"_s
             << u".80"_s << u".90"_s << u"1.00"_s << u"100"_s << u"200"_s;
    expected << plain(qtText(sheet.tableTitle)) << plain(qtText(sheet.report))
             << plain(qtText(sheet.simulation)) << qtText(mp::sheet::simulation)
             << u"Feldt, L. S. (1965). The approximate sampling distribution"_s
             << u"Bonett, D. G. (2002)."_s;
    for (const QString &text : expected)
        QVERIFY2(all.contains(text), qPrintable(u"missing: "_s + text));
    QVERIFY(all.contains(u"Type I error rate .05"_s));

    // Each page has the footer; the table's first row comes before its last, on a later page
    // that repeats both header rows.
    const QString footer = plain(qtText(sheet.footer));
    QVERIFY(footer.endsWith(qtText(mp::dateText({today.year(), today.month(), today.day()}))));
    for (int page = 0; page < pages; ++page) {
        QVERIFY2(pageTexts[page].contains(footer), qPrintable(QString::number(page + 1)));
        QVERIFY(pageTexts[page].contains(qtText(mp::pageText(page + 1, pages))));
    }
    const QString corner = plain(qtText(sheet.tableCorner));
    QString columns;
    for (int column = 0; column < table->columnCount(); ++column)
        columns += u' ' + table->headerData(column, Qt::Horizontal).toString();
    const auto rowLine = [table](int row) {
        QString line = table->headerData(row, Qt::Vertical).toString();
        for (int column = 0; column < table->columnCount(); ++column)
            line += u' ' + table->index(row, column).data().toString();
        return line;
    };
    const auto pageOf = [&pageTexts](const QString &text) {
        for (int page = 0; page < pageTexts.size(); ++page) {
            if (pageTexts[page].contains(text))
                return page;
        }
        return -1;
    };
    const int first = pageOf(rowLine(0));
    const int last = pageOf(rowLine(table->rowCount() - 1));
    QVERIFY2(first >= 0 && last > first, qPrintable(rowLine(table->rowCount() - 1)));
    for (const int page : {first, last}) {
        QVERIFY2(pageTexts[page].contains(corner + columns), qPrintable(pageTexts[page]));
    }

    const Run boxes = run(u"pdftotext"_s, {u"-bbox"_s, path, u"-"_s});
    QVERIFY2(boxes.problem.isEmpty(), qPrintable(boxes.problem));
    QCOMPARE(wordsNearTheEdge(boxes.output), QStringList());

    const QString picture = folder.filePath(u"first"_s);
    const Run rendered = run(u"pdftoppm"_s,
                             {u"-r"_s, u"50"_s, u"-png"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                              u"-singlefile"_s, path, picture});
    QVERIFY2(rendered.problem.isEmpty(), qPrintable(rendered.problem));
    QImage image;
    QVERIFY(image.load(picture + u".png"_s));
    // The page's width at 50 dots an inch, to the pixel.
    QVERIFY2(qAbs(image.width() - paper.width() * 50 / 72) <= 1,
             qPrintable(QString::number(image.width())));
    QVERIFY(!isBlank(image));
}

// A table wider than the page comes in parts, each with the rows' values and the corner, every
// column in one of them and none past the page's edge.
void tst_PlanPrint::wideTableIsSplitAcrossItsColumns()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    find<QDoubleSpinBox>(u"columnFrom"_s)->setValue(2);
    find<QDoubleSpinBox>(u"columnTo"_s)->setValue(60);
    find<QDoubleSpinBox>(u"columnStep"_s)->setValue(1);
    const QAbstractItemModel *table = find<QTableView>(u"table"_s)->model();
    QCOMPARE(table->columnCount(), 59);

    const QTemporaryDir folder;
    const QString path = folder.filePath(u"wide.pdf"_s);
    exportTo(path);
    const Run boxes = run(u"pdftotext"_s, {u"-bbox"_s, path, u"-"_s});
    QVERIFY2(boxes.problem.isEmpty(), qPrintable(boxes.problem));
    QCOMPARE(wordsNearTheEdge(boxes.output), QStringList());

    const Run extracted = run(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    QVERIFY2(extracted.problem.isEmpty(), qPrintable(extracted.problem));
    const QString text = plain(QString::fromUtf8(extracted.output));
    const QString corner = u"Alpha under the alternative hypothesis \\ Number of items"_s;
    QVERIFY2(text.count(corner) >= 3, qPrintable(text));
    // The header of each part holds its columns in order, and the last of them all.
    QString columns;
    for (int column = 0; column < table->columnCount(); ++column)
        columns += u' ' + table->headerData(column, Qt::Horizontal).toString();
    QString headers;
    for (qsizetype at = text.indexOf(corner); at >= 0; at = text.indexOf(corner, at + 1)) {
        const qsizetype end = text.indexOf(table->headerData(0, Qt::Vertical).toString(), at);
        headers += text.mid(at + corner.size(), end - at - corner.size()).chopped(1);
    }
    QCOMPARE(headers, columns);
    // The last part's first row ends with the last column's cell.
    const int last = table->columnCount() - 1;
    QVERIFY(text.contains(table->index(0, last - 1).data().toString() + u' '
                          + table->index(0, last).data().toString() + u' '
                          + table->headerData(1, Qt::Vertical).toString()));
}

// Nothing is left where the PDF could not be written, and the message names the file and the
// system's reason.
void tst_PlanPrint::unwritableFolderIsSaidAndLeavesNoFile()
{
    const QTemporaryDir folder;
#ifdef Q_OS_LINUX
    const QString path = folder.filePath(u"plan.pdf"_s);
    const QString reason = u"Permission denied"_s;
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Root writes into any folder: its file access is checked as nobody's instead.
    if (geteuid() == 0)
        setfsuid(65534);
#else
    // The system's words differ from one Windows to the next: the path alone.
    const QString path = folder.filePath(u"missing/plan.pdf"_s);
    const QString reason;
#endif
    QString said;
    whenModal<QMessageBox>([&said](QMessageBox *box) {
        said = box->text();
        box->close();
    });
    exportTo(path);
#ifdef Q_OS_LINUX
    if (geteuid() == 0)
        setfsuid(0);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    QVERIFY2(said.contains(QDir::toNativeSeparators(path)) && said.contains(reason),
             qPrintable(said));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// A box holding a text that is no value: the plan on paper would not be the one shown.
void tst_PlanPrint::noPlanWhileABoxWaits()
{
    auto *items = find<QDoubleSpinBox>(u"items"_s);
    items->setFocus();
    items->selectAll();
    QTest::keyClicks(items, u"1001"_s);
    QString said;
    whenModal<QMessageBox>([&said](QMessageBox *box) {
        said = box->text();
        box->close();
    });
    action(u"PlanExportPdf"_s)->trigger();
    QCOMPARE(said, qtText(captions::printWaits));
}

#ifdef TARNIK_PRINTING
// The user's printer and paper, from the print dialog; cancelled, nothing is printed.
void tst_PlanPrint::printAsksForThePrinter()
{
    QCOMPARE(action(u"PlanPrint"_s)->shortcut(), QKeySequence(QKeySequence::Print));
    bool asked = false;
    whenModal<QPrintDialog>([&asked](QPrintDialog *dialog) {
        asked = true;
        dialog->reject();
    });
    action(u"PlanPrint"_s)->trigger();
    QVERIFY(asked);
}
#else
// Where Qt has no Print Support, the plan goes as a PDF to the program that opens PDF files.
void tst_PlanPrint::printGoesToThePdfViewer()
{
    QCOMPARE(action(u"PlanPrint"_s)->shortcut(), QKeySequence(QKeySequence::Print));
    Viewer viewer;
    QDesktopServices::setUrlHandler(u"file"_s, &viewer, "open");
    action(u"PlanPrint"_s)->trigger();
    QDesktopServices::unsetUrlHandler(u"file"_s);
    QCOMPARE(viewer.opened.size(), 1);
    QFile pdf(viewer.opened.constFirst().toLocalFile());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
}
#endif

QTEST_MAIN(tst_PlanPrint)
#include "tst_planprint.moc"
