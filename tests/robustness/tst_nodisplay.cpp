#include <QDir>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// Started where there is no display, the program says so in one line and exits with an error
// code, instead of aborting.
class tst_NoDisplay : public QObject
{
    Q_OBJECT
private slots:
    void oneLineAndAnExitCode();
};

void tst_NoDisplay::oneLineAndAnExitCode()
{
#ifdef Q_OS_WIN
    QSKIP("Windows always has a desktop to show windows on.");
#endif
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    QProcess tarnik;
    tarnik.setProcessEnvironment(environment);
    tarnik.start(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TARNIK_EXECUTABLE)));
    QVERIFY(tarnik.waitForFinished(20000));

    QCOMPARE(tarnik.exitStatus(), QProcess::NormalExit); // no abort, no core dump
    QCOMPARE(tarnik.exitCode(), 1);
    const QStringList lines
        = QString::fromLocal8Bit(tarnik.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith(u"Tarnik cannot start: "_s), qPrintable(lines.front()));
    QVERIFY2(lines.front().contains(u"display"_s), qPrintable(lines.front()));
}

QTEST_GUILESS_MAIN(tst_NoDisplay)
#include "tst_nodisplay.moc"
