#include "shell/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>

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

struct Cache
{
    const char *fileName;
    QPixmap picture;
};

enum Picture { AlphaBig2, Alpha2, Logo, Question };

std::array<Cache, 4> &caches()
{
    static std::array<Cache, 4> caches{
        {{"alphaBig2.png", {}}, {"alpha2.png", {}}, {"Tarnik48.png", {}}, {"Quest.png", {}}}};
    return caches;
}

QPixmap cached(Picture which)
{
    Cache &cache = caches()[which];
    if (cache.picture.isNull())
        cache.picture = load(cache.fileName);
    return cache.picture;
}

} // namespace

QPixmap alphaBig2()
{
    return cached(AlphaBig2);
}

QPixmap alpha2()
{
    return cached(Alpha2);
}

QPixmap Tarnik48()
{
    return cached(Logo);
}

QPixmap Quest()
{
    return cached(Question);
}

void setFolderForTesting(const QString &folder)
{
    testFolder() = folder;
    for (Cache &cache : caches())
        cache.picture = QPixmap();
}

} // namespace Pictures
