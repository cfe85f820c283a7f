#pragma once
// The information sheet of one listed element: the facts read from the disk, and the sheet's lines and
// the row's refreshed lock-and-visibility mark as pure functions of those facts. The dialog that shows
// the sheet is the walk's.

#include "ComposedTexts.h"
#include "FileItem.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace Checksums {

struct ItemFacts
{
    QString displayedName;
    QDateTime created;  // invalid when the file system keeps none
    QDateTime modified; // invalid when it cannot be read
    qint64 size = 0;
    bool isFolder = false; // a real folder, packages included
    bool isPackage = false;
    std::optional<QString> pkgInfoFirstLine; // a package's Contents/PkgInfo, when it has one
    bool locked = false;
    bool invisible = false;
    quint32 mode = 0;
    QString owner;
    QString group;
};

ItemFacts readFacts(const Platform::FileItem& item);

// WinMain.Perms_Txt over the facts, and over the disk.
QString permissionsOf(const ItemFacts& facts);
QString Perms_Txt(const Platform::FileItem& item);

struct Sheet
{
    QStringList lines;
    QString lockCell;               // the row's new ColVerr
    bool modifiedUnread = false;    // one beep
    bool folderWithoutMark = false; // self-check: a folder whose row does not say so
};

// colExt is the row's kind mark ("ƒ" folder, "»" alias…); aliasTargetFound only matters for an alias row.
Sheet sheetOf(const ItemFacts& facts, const QString& colExt, bool aliasTargetFound,
              const QLocale& locale = QLocale());

} // namespace Checksums
