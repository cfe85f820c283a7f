#pragma once
// Which folders count as packages (a folder shown as one document): one list of extensions, one test.
// Whether an item is a folder at all is FileItem's business.

#include <QString>
#include <QStringList>

namespace Platform {

// The package extensions, lower case, without the dot.
const QStringList& packageExtensions();

// True when the name's extension (ignoring case) is a package extension. The name alone: the caller
// checks that the item is a folder.
bool hasPackageExtension(const QString& name);

} // namespace Platform
