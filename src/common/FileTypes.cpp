/*
 * Builds the four shared file types once, in a function-local static that C++ initializes on the
 * first call from any thread, and hands out references to its members. Initialize only forces that
 * first build. Each type is filled by make from Latin-1 strings, and nameFilter turns its
 * extensions into a dialog filter.
 */
#include "FileTypes.h"

namespace FileTypes {

namespace {

struct Types
{
    FileType any;
    FileType folder;
    FileType text;
    FileType acceptDrop;
};

FileType make(const char* name, const char* extensions, const char* macType, const char* macCreator,
              const char* conformsTo)
{
    FileType t;
    t.Name = QString::fromLatin1(name);
    t.Extensions = QString::fromLatin1(extensions);
    t.MacType = QString::fromLatin1(macType);
    t.MacCreator = QString::fromLatin1(macCreator);
    // Every type built here is marked imported; MIMEType stays empty.
    t.Imported = true;
    t.ConformsTo = QString::fromLatin1(conformsTo);
    return t;
}

// Built on first use, once, whichever thread asks first.
const Types& types()
{
    static const Types t{make("any", ".*", "????", "????", ""), make("folder", "", "fold", "", ""),
                         make("text", ".txt", "", "", "public.text"), make("acceptdrop", "", "", "", "")};
    return t;
}

} // namespace

QString FileType::nameFilter() const
{
    QStringList patterns;
    // ".*" becomes a bare "*"; ".txt;.md" gives "*.txt *.md".
    for (const QString& ext : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(QLatin1Char('*') + (ext == QLatin1String(".*") ? QString() : ext));
    // No extensions (folder) or any wildcard collapses the list to "*" alone, so "folder (*)" and
    // "any (*)".
    if (patterns.isEmpty() || patterns.contains(QStringLiteral("*")))
        patterns = {QStringLiteral("*")};
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void Initialize()
{
    types();
}

const FileType& Any()
{
    return types().any;
}
const FileType& Folder()
{
    return types().folder;
}
const FileType& QueText()
{
    return types().text;
}
const FileType& AcceptDrop()
{
    return types().acceptDrop;
}

} // namespace FileTypes
