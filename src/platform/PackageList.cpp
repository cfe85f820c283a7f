#include "PackageList.h"

namespace Platform {

const QStringList& packageExtensions()
{
    static const QStringList list{
        QStringLiteral("app"),         QStringLiteral("bundle"),     QStringLiteral("framework"),
        QStringLiteral("plugin"),      QStringLiteral("kext"),       QStringLiteral("pkg"),
        QStringLiteral("mpkg"),        QStringLiteral("rtfd"),       QStringLiteral("prefpane"),
        QStringLiteral("qlgenerator"), QStringLiteral("mdimporter"), QStringLiteral("saver"),
        QStringLiteral("appex"),       QStringLiteral("xpc"),        QStringLiteral("photoslibrary")};
    return list;
}

bool hasPackageExtension(const QString& name)
{
    // A name that is only a dot and an extension (".app") has no extension, as for files.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return false;
    const QString ext = name.mid(dot + 1).toLower();
    return packageExtensions().contains(ext);
}

} // namespace Platform
