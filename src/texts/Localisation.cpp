#include "Localisation.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstring>
#include <iterator>

namespace {

// The four modifier signs with the key that stands for each here (the platform's modifier mapping), in
// the order Qt writes a chord in the menus' shortcuts: Super, Ctrl, Alt, Maj.
struct KeySign
{
    char16_t sign;
    const char* name;
};
constexpr KeySign kKeySigns[] = {
    {u'\u2303', "Super"}, // Control is the Meta modifier: the logo key of a PC keyboard
    {u'\u2318', "Ctrl"},
    {u'\u2325', "Alt"},
    {u'\u21E7', "Maj"},
};
constexpr qsizetype kKeyCount = qsizetype(std::size(kKeySigns));

qsizetype keyOf(QChar c)
{
    for (qsizetype k = 0; k < kKeyCount; ++k) {
        if (c == QChar(kKeySigns[k].sign))
            return k;
    }
    return -1;
}

// Signs written side by side are one chord.
QString keyNames(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (keyOf(text.at(i)) < 0) {
            out += text.at(i++);
            continue;
        }
        bool held[kKeyCount] = {};
        for (qsizetype k; i < text.size() && (k = keyOf(text.at(i))) >= 0; ++i)
            held[k] = true;
        QStringList chord;
        for (qsizetype k = 0; k < kKeyCount; ++k) {
            if (held[k])
                chord.append(QLatin1String(kKeySigns[k].name));
        }
        out += chord.join(QLatin1Char('+'));
    }
    return out;
}

QString lookup(const char* name, const char8_t* french)
{
    // Qt hands back the source text when no table translates it; the source text is the name, so that
    // two names sharing one French text can be translated apart.
    QString translated = QCoreApplication::translate(Localisation::kContext, name);
    if (translated == QLatin1String(name))
        return Localisation::forThisDesktop(QString::fromUtf8(french));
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

QString Localisation::forThisDesktop(const QString& text)
{
    QString out = keyNames(text);
    // The item is shown by the desktop's file manager; a form named after the Finder itself keeps its name.
    out.replace(QLatin1String("dans le Finder"), QLatin1String("dans le gestionnaire de fichiers"));
    out.replace(QLatin1String("du Finder"), QLatin1String("du gestionnaire de fichiers"));
    return out;
}
