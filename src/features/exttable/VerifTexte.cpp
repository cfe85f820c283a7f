/*
 * Checks a typed text against the rules of its kind. The kind is looked up in a fixed table,
 * ignoring case. Then a leading mark is taken off: Ext must start with "." and RechTxt may start
 * with ":". What remains is refused if it holds any of the kind's own forbidden characters or NUL,
 * TAB, LF or CR. Last, its length in code points is checked. A kind that isn't in the table sends
 * a self-check report and is refused.
 */
#include "VerifTexte.h"

#include "Seams.h"

#include <QStringView>

namespace {

constexpr int kMaxLength = 50;

// Every kind refuses what would break a settings line or a list joined with TAB.
constexpr char16_t kBaseForbidden[] = {u'\0', u'\t', u'\n', u'\r'};

bool holdsAny(QStringView text, QStringView forbidden)
{
    for (QChar c : forbidden) {
        if (text.contains(c))
            return true;
    }
    return false;
}

struct KindRule
{
    const char16_t* name;
    QStringView ownForbidden;
    int minLength;
    bool exactlyZeroOrFour;
};

} // namespace

qsizetype characterCount(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A valid surrogate pair counts as one character, so "a😀" has size 3 but gives 2; a lone
        // surrogate counts as one on its own.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

bool VerifTexte(const QString& text, const QString& kind)
{
    static const KindRule rules[] = {
        {u"Ext", u".: ", 1, false},    {u"TypeCreat", u"", 0, true},  {u"RechTxt", u":", 0, false},
        {u"RemplTxt", u":", 0, false}, {u"PreSuffix", u"", 1, false},
    };
    const KindRule* rule = nullptr;
    for (const KindRule& r : rules) {
        if (kind.compare(QStringView(r.name), Qt::CaseInsensitive) == 0) {
            rule = &r;
            break;
        }
    }
    if (!rule) {
        Platform::devCheck().report(QStringLiteral("Error !\nPlease contact the authors.\nVerifTexte\n"
                                                   "Which text to verify ? : ") +
                                    kind);
        return false;
    }

    QStringView rest(text);
    const QStringView name(rule->name);
    if (name == u"Ext") {
        if (!rest.startsWith(u'.'))
            return false;
        rest = rest.mid(1);
    } else if (name == u"RechTxt" && rest.startsWith(u':')) {
        rest = rest.mid(1);
    }

    if (holdsAny(rest, rule->ownForbidden) ||
        holdsAny(rest, QStringView(kBaseForbidden, std::size(kBaseForbidden))))
        return false;

    const qsizetype length = characterCount(rest);
    // TypeCreat takes either nothing or exactly four characters: "TEXT" and "" pass, "ABC" is
    // refused.
    if (rule->exactlyZeroOrFour)
        return length == 0 || length == 4;
    // The length is measured after the leading mark is taken off, so ".txt" counts 3, and "."
    // alone counts 0, which is below Ext's minimum of 1.
    return length >= rule->minLength && length <= kMaxLength;
}
