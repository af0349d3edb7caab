#include "app/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Pictures {

namespace {

QString &testFolder()
{
    static QString folder;
    return folder;
}

// The program's own folder, then the installed data folder; never the working folder, so
// that a file planted where the user happens to start the program is not picked up.
QStringList folders()
{
    if (!testFolder().isEmpty())
        return {testFolder()};
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.path(), program.filePath(QStringLiteral(TARNIK_DATA_FROM_BIN))};
}

QPixmap load(const char *fileName)
{
    for (const QString &folder : folders()) {
        const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(fileName));
        QPixmap picture;
        if (QFileInfo(path).isFile() && picture.load(path))
            return picture;
    }
    return {};
}

class CachedPicture
{
public:
    explicit CachedPicture(const char *fileName)
        : m_fileName(fileName)
    { }

    QPixmap get()
    {
        if (m_picture.isNull())
            m_picture = load(m_fileName);
        return m_picture;
    }

private:
    const char *const m_fileName;
    QPixmap m_picture;
};

} // namespace

QPixmap alphaBig2()
{
    static CachedPicture picture("alphaBig2.png");
    return picture.get();
}

QPixmap alpha2()
{
    static CachedPicture picture("alpha2.png");
    return picture.get();
}

QPixmap Tarnik48()
{
    static CachedPicture picture("Tarnik48.png");
    return picture.get();
}

QPixmap Quest()
{
    static CachedPicture picture("Quest.png");
    return picture.get();
}

void setFolderForTesting(const QString &folder)
{
    testFolder() = folder;
}

} // namespace Pictures
