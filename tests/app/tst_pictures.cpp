/*
 * Checks how Pictures finds and keeps its image files. Tests point it at a temporary folder, fill
 * that through copyPicture with pictures from the program's own folder, and then ask for a picture
 * or open a window that shows some. The chosen folder is shared by the whole program, so cleanup
 * unsets it after each test.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "shell/pictures.h"
#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

class tst_Pictures : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void theWorkingFolderIsNotSearched();
    void aMissingPictureIsAskedForAgain();
    void aLoadedPictureIsReadOnce();

private:
    static bool copyPicture(const QString &name, const QString &toFolder)
    {
        // QFile::copy does not overwrite: it gives false if the picture is already there.
        return QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(name),
                           QDir(toFolder).filePath(name));
    }
};

void tst_Pictures::cleanup()
{
    removeAllWindows();
    Pictures::setFolderForTesting({});
}

void tst_Pictures::aMissingPictureIsAskedForAgain()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(copyPicture(u"Tarnik48.png"_s, folder.path()));
    Pictures::setFolderForTesting(folder.path());

    // Without Quest.png the window still opens and works; only that canvas stays empty.
    ControlWnd *window = ControlWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(controlOf<Canvas>(window, u"Canvas3"_s)->backdrop().isNull());
    QVERIFY(!controlOf<Canvas>(window, u"Canvas2"_s)->backdrop().isNull());
    controlOf<QSlider>(window, u"kSlider"_s)->setValue(5);
    QCOMPARE(controlOf<QLineEdit>(window, u"kEdit"_s)->text(), u"5"_s);

    // The failed load must not be remembered: once the file is there, the same call gives the
    // picture.
    QVERIFY(Pictures::Quest().isNull());
    QVERIFY(copyPicture(u"Quest.png"_s, folder.path()));
    QVERIFY(!Pictures::Quest().isNull());
}

void tst_Pictures::aLoadedPictureIsReadOnce()
{
    QTemporaryDir folder;
    QVERIFY(copyPicture(u"alphaBig2.png"_s, folder.path()));
    Pictures::setFolderForTesting(folder.path());

    const QPixmap first = Pictures::alphaBig2();
    QVERIFY(!first.isNull());
    // With the file gone, the picture can only come from memory; equal cache keys mean the same
    // pixmap and not a second load.
    QVERIFY(QFile::remove(QDir(folder.path()).filePath(u"alphaBig2.png"_s)));
    QCOMPARE(Pictures::alphaBig2().cacheKey(), first.cacheKey());
}

void tst_Pictures::theWorkingFolderIsNotSearched()
{
    // A picture planted in the working folder under the program's own name.
    QTemporaryDir planted;
    // Seven pixels square, a size the real picture does not have, so the size tells which one was
    // loaded.
    QImage impostor(7, 7, QImage::Format_RGB32);
    impostor.fill(Qt::green);
    QVERIFY(impostor.save(QDir(planted.path()).filePath(u"alpha2.png"_s)));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(planted.path()));

    const QPixmap picture = Pictures::alpha2();
    // Put back before the checks, since a failed one returns at once and would leave the program
    // in the planted folder.
    QDir::setCurrent(before);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.size() != impostor.size());
}

QTEST_MAIN(tst_Pictures)
#include "tst_pictures.moc"
