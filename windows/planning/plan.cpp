#include "windows/planning/plan.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "model/planfiles.h"
#include "version.h"
#include "windows/planning/parts.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;
namespace pf = model::planfiles;

namespace {

// Asked of the file system alone, so that nothing is opened yet.
pf::Kind kindOf(const QString &path, const QFileInfo &info)
{
    if (info.isDir())
        return pf::Kind::Folder;
    if (info.isFile())
        return pf::Kind::Regular;
#ifdef Q_OS_UNIX
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        if (S_ISFIFO(status.st_mode))
            return pf::Kind::Pipe;
        if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            return pf::Kind::Device;
    }
#else
    Q_UNUSED(path)
#endif
    return pf::Kind::Other;
}

} // namespace

QByteArray planFile(const Plan &plan)
{
    return QByteArray::fromStdString(mp::planFile(plan, TARNIK_SHORT_VERSION));
}

PlanReading readPlan(const QByteArray &file)
{
    mp::PlanReading reading = mp::readPlan(std::string_view(file.constData(), file.size()));
    return {std::move(reading.plan), qtText(reading.problem)};
}

FileReading readOrdinaryFile(const QString &path, qint64 largest, std::string_view what)
{
    // A path that names nothing is left to the opening, which says so in the system's words.
    if (const QFileInfo info(path); info.exists()) {
        if (const std::string refused = pf::refusal(kindOf(path, info), info.size(), largest, what);
            !refused.empty())
            return {{}, qtText(refused)};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    // The file may have grown since it was looked at: one byte past the limit tells.
    QByteArray bytes = file.read(largest + 1);
    if (bytes.size() > largest)
        return {{}, qtText(pf::refusal(pf::Kind::Regular, file.size(), largest, what))};
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    return {std::move(bytes), {}};
}

PlanReading readPlanFile(const QString &path)
{
    const FileReading read = readOrdinaryFile(path, pf::largestPlan, pf::planWords);
    if (!read.problem.isEmpty())
        return {std::nullopt, read.problem};
    return readPlan(read.bytes);
}

bool holdsAPlanOrNothing(const QString &path)
{
    return !QFileInfo::exists(path) || readPlanFile(path).plan.has_value();
}
