/*
 * Opens the splash or control window from a scratch folder in which one picture is faulty and the
 * others are good, and checks that only the canvas of that picture stays blank and that the result
 * is still worked out. Each data row pairs a picture with a function that makes the fault. While
 * the window opens, a message handler notes the type of every message, so that chatter at debug or
 * info level fails the row.
 */
#include <utility>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "app/startup.h"
#include "shell/pictures.h"
#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

namespace {

// The data rows and the scratch folder are both built from this list. A name added here needs an
// entry in canvasOf too, or no canvas would be expected to be blank.
const QStringList pictureFiles{u"alphaBig2.png"_s, u"alpha2.png"_s, u"Tarnik48.png"_s,
                               u"Quest.png"_s};

// Which window shows each picture, and on which canvas.
const QMap<QString, QString> canvasOf{{u"alphaBig2.png"_s, u"Canvas1"_s},
                                      {u"alpha2.png"_s, u"Canvas1"_s},
                                      {u"Tarnik48.png"_s, u"Canvas2"_s},
                                      {u"Quest.png"_s, u"Canvas3"_s}};

// Reads the picture beside the test program; an empty result means that it could not be opened,
// which the caller checks.
QByteArray goodPicture(const QString &name)
{
    QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG whose header claims 100000 × 100000 pixels, with a header checksum that matches.
QByteArray enormousPicture(QByteArray png)
{
    // The chunk's type is followed by the width and then the height, four bytes each with the
    // highest first: 100000 is written as 00 01 86 A0.
    const qsizetype header = png.indexOf("IHDR");
    for (const qsizetype at : {header + 4, header + 8}) {
        const quint32 size = 100000;
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(size >> (24 - 8 * i));
    }
    // The checksum covers the four bytes of the type and the thirteen of the header's data, hence
    // 17. It has to match, or a reader could reject the header as damaged before it ever considers
    // the size.
    quint32 crc = 0xffffffff;
    for (qsizetype i = header; i < header + 17; ++i) {
        crc ^= quint8(png[i]);
        // The term in brackets is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i)
        png[header + 17 + i] = char(crc >> (24 - 8 * i));
    return png;
}

// A scratch file the test needs; failing to write one is the machine's fault, not the program's.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Puts a fault at path where the good picture belongs. False when this user cannot be given
// it: root reads any file, and Windows has no permission bits to take away.
using Fault = bool (*)(const QString &path, const QByteArray &good);

const std::pair<const char *, Fault> faults[]{
    {"missing",
     [](const QString &, const QByteArray &) {
         // Nothing to do: the test writes only the other pictures, so this one is absent already.
         return true;
     }},
    {"empty",
     [](const QString &path, const QByteArray &) {
         writeFile(path, {});
         return true;
     }},
    {"truncated",
     [](const QString &path, const QByteArray &good) {
         writeFile(path, good.left(good.size() / 2));
         return true;
     }},
    {"not a picture",
     [](const QString &path, const QByteArray &) {
         writeFile(path, "Tarnik reads only PNG pictures.\n");
         return true;
     }},
    {"a directory",
     [](const QString &path, const QByteArray &) {
         if (!QDir().mkdir(path))
             qFatal("cannot make %s", qPrintable(path));
         return true;
     }},
    {"unreadable",
     [](const QString &path, const QByteArray &good) {
         writeFile(path, good);
         // Taking the permissions away proves nothing by itself, so the file is opened as a trial.
         // If that works, the fault is not real and the row is skipped.
         return QFile::setPermissions(path, {}) && !QFile(path).open(QIODevice::ReadOnly);
     }},
    {"enormous",
     [](const QString &path, const QByteArray &good) {
         writeFile(path, enormousPicture(good));
         return true;
     }},
};

QtMessageHandler previousHandler = nullptr;
QList<QtMsgType> messageTypes;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Passing the message on keeps it in the test's log.
    messageTypes << type;
    previousHandler(type, context, message);
}

} // namespace

class tst_PictureFaults : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void windowsOpenWithoutThePicture_data();
    void windowsOpenWithoutThePicture();
};

void tst_PictureFaults::cleanup()
{
    removeAllWindows();
    Pictures::setFolderForTesting({});
}

void tst_PictureFaults::windowsOpenWithoutThePicture_data()
{
    // Four pictures with seven faults make 28 rows, with names such as "Quest.png truncated".
    QTest::addColumn<QString>("picture");
    QTest::addColumn<Fault>("fault");
    for (const QString &picture : pictureFiles) {
        for (const auto &[name, fault] : faults)
            QTest::addRow("%s %s", qPrintable(picture), name) << picture << fault;
    }
}

void tst_PictureFaults::windowsOpenWithoutThePicture()
{
    QFETCH(QString, picture);
    QFETCH(Fault, fault);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    for (const QString &name : pictureFiles) {
        const QByteArray good = goodPicture(name);
        QVERIFY2(!good.isEmpty(), qPrintable(u"no %1 beside the test program"_s.arg(name)));
        if (name != picture)
            writeFile(dir.filePath(name), good);
    }
    // CTest runs this test as an ordinary user on Linux, where every fault is real.
    if (!fault(dir.filePath(picture), goodPicture(picture)))
        QSKIP("This user can read a file whatever its permissions.");
    // This comes before any window of the row is created; cleanup() sets the folder back once the
    // windows are gone.
    Pictures::setFolderForTesting(folder.path());

    // The list is shared by all rows, so what an earlier one recorded must go.
    messageTypes.clear();
    previousHandler = qInstallMessageHandler(recordMessage);
    const bool splash = picture == u"alphaBig2.png"_s;
    if (splash)
        Startup::LateStartup();
    Window *window = splash ? static_cast<Window *>(AboutWnd::instance())
                            : static_cast<Window *>(ControlWnd::instance());
    // The outcome is kept and checked only after the old handler is back: a failing QVERIFY
    // returns at once and would leave recordMessage() installed for the following rows.
    const bool exposed = QTest::qWaitForWindowExposed(window);
    qInstallMessageHandler(previousHandler);

    QVERIFY(exposed);
    for (auto *canvas : window->findChildren<Canvas *>()) {
        // The comparison works both ways: the faulty picture's canvas must be blank, and every
        // other canvas in the window must have its picture.
        const bool faulty = canvas->objectName() == canvasOf.value(picture);
        QCOMPARE(canvas->backdrop().isNull(), faulty);
    }
    // Problems may be reported as warnings, but nothing tells of a success.
    QVERIFY(!messageTypes.contains(QtInfoMsg) && !messageTypes.contains(QtDebugMsg));

    // And the program goes on working: the hand-over, a slider, the result.
    if (splash)
        QTest::keyClick(window, Qt::Key_Space);
    ControlWnd *control = openWindow<ControlWnd>();
    QVERIFY(control);
    controlOf<QSlider>(control, u"oSlider"_s)->setValue(50);
    QCOMPARE(controlOf<QLabel>(control, u"nText"_s)->text(), u"23"_s);
}

QTEST_MAIN(tst_PictureFaults)
#include "tst_picturefaults.moc"
