#include "DataFolders.h"

#include <QMutex>
#include <QStandardPaths>

#include <optional>
#include <unistd.h>

namespace Platform {

namespace {

QMutex mutex;
std::optional<DataFolders> installed;

} // namespace

DataFolders dataFolders()
{
    {
        QMutexLocker lock(&mutex);
        if (installed)
            return *installed;
    }
    DataFolders real;
    real.applicationData =
        FileItem::fromLocalPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    real.preferences =
        FileItem::fromLocalPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    real.machineData = FileItem(QByteArrayLiteral("/var/lib"));
    real.administrator = ::geteuid() == 0;
    return real;
}

void setDataFolders(const DataFolders* folders)
{
    QMutexLocker lock(&mutex);
    if (folders)
        installed = *folders;
    else
        installed.reset();
}

} // namespace Platform
