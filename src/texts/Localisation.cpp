#include "Localisation.h"

#include <QCoreApplication>

#include <cstring>

namespace {

QString lookup(const char* name, const char8_t* french)
{
    // Qt hands back the source text when no table translates it; the source text is the name, so that
    // two names sharing one French text can be translated apart.
    QString translated = QCoreApplication::translate(Localisation::kContext, name);
    if (translated == QLatin1String(name))
        return QString::fromUtf8(french);
    return translated;
}

} // namespace

#define VORTHANEL_TEXT(name, french)                                                                         \
    QString Localisation::name()                                                                             \
    {                                                                                                        \
        return lookup(#name, french);                                                                        \
    }
#include "LocalisationTable.inc"
#undef VORTHANEL_TEXT

namespace {

#define VORTHANEL_TEXT(name, french) {#name, french, &Localisation::name},
constexpr Localisation::Entry kEntries[] = {
#include "LocalisationTable.inc"
};
#undef VORTHANEL_TEXT

} // namespace

std::span<const Localisation::Entry> Localisation::entries()
{
    return kEntries;
}

QString Localisation::text(const char* name)
{
    if (name == nullptr)
        return {};
    for (const Entry& e : kEntries) {
        if (std::strcmp(e.name, name) == 0)
            return lookup(e.name, e.french);
    }
    return {};
}

QString Localisation::literalForWidget(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&&"));
    return out;
}

QString Localisation::lineBreaksForDisplay(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}
