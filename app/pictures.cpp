#include "app/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Pictures {

namespace {

// The program's own folder and the installed data folder; never the working folder, so a
// file planted where the user happens to start the program is not picked up.
QPixmap load(const char *fileName)
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(fileName);
    for (const QString &path :
         {programFolder.filePath(name),
          programFolder.filePath(QStringLiteral(TARNIK_DATA_FROM_BIN "/") + name)}) {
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

} // namespace Pictures
