#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
#include "windows/planning/chartpanel.h"
#include "windows/planning/parts.h"
#include "windows/planning/planningwnd.h"
#include "windows/planning/tablepanel.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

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
            const rlimit small{16, m_sizeLimit.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
            m_sizeSignal = std::signal(SIGXFSZ, SIG_IGN);
            break;
        }
        case Fault::MissingFolder:
            break;
        case Fault::ReadOnlyFolder:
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
            setrlimit(RLIMIT_FSIZE, &m_sizeLimit);
            std::signal(SIGXFSZ, m_sizeSignal);
            break;
        case Fault::MissingFolder:
            break;
        case Fault::ReadOnlyFolder:
#ifdef Q_OS_LINUX
            if (geteuid() == 0)
                setfsuid(0);
#endif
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
    void (*m_sizeSignal)(int) = SIG_DFL;
#endif
};

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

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

} // namespace

// What the planning window's exports hold, and that saving them never loses a file.
class tst_PlanningExports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void saveDialogAddsTheExtension_data();
    void saveDialogAddsTheExtension();
    void failedSaveIsSaidWithPathAndReason();

private:
    template<typename T> T *find(const QString &name) const { return controlOf<T>(m_window, name); }
    QString save(const QString &path) const;

    PlanningWnd *m_window = nullptr;
    QTemporaryDir m_settings;
};

void tst_PlanningExports::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    // The widget dialog, whatever the platform offers, so that the test can type into it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_PlanningExports::init()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, u"Tarnik"_s, u"Tarnik"_s).clear();
    m_window = PlanningWnd::instance([] { return std::optional<mp::TestQuestion>(); });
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
    QCOMPARE(save(old), QString());
    const QByteArray oldBytes = contentsOf(old);
    QVERIFY(!oldBytes.isEmpty());
    // Something else to save, so that a file written in part would differ from the old one.
    find<QDoubleSpinBox>(u"typeOneRate"_s)->setValue(0.01);

    const QString path
        = fault == Fault::MissingFolder ? folder.filePath(u"missing/"_s + name) : old;
    QString why;
    {
        const InjectedFault injected(fault, folder.path());
        why = save(path);
    }
    if (reason.isEmpty())
        QVERIFY(!why.isEmpty());
    else
        QCOMPARE(why, reason);
    QCOMPARE(contentsOf(old), oldBytes);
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
    whenModal<QFileDialog>([](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(name);
        name->clear();
        QTest::keyClicks(name, u"results"_s);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString path = askWhereToSave(
        m_window, u"Save"_s, folder.filePath(u"first."_s + extension), filter, extension);
    QCOMPARE(path, folder.filePath(u"results."_s + extension));
}

void tst_PlanningExports::failedSaveIsSaidWithPathAndReason()
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"missing/table.csv"_s);
    QString said;
    whenModal<QMessageBox>([&said](QMessageBox *box) {
        said = box->text();
        box->close();
    });
    QVERIFY(!saveOrSay(m_window, u"Save table"_s, path,
                       [this](const QString &to) { return save(to); }));
    const QString reason = save(path);
    QVERIFY(!reason.isEmpty());
    QVERIFY2(said.contains(QDir::toNativeSeparators(path)) && said.contains(reason),
             qPrintable(said));
}

QTEST_MAIN(tst_PlanningExports)
#include "tst_planningexports.moc"
