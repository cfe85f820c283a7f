/*
 * Implements the row rules of the extension table, from converting between the three-list table
 * and a list of rows up to the Ok check that chains validity, the duplicate search and the keep
 * proposal. The check reads and edits rows only through RowList, so it serves the window's list
 * and a plain vector alike. It reaches the user only through the OkAsker callback, whose answer
 * decides between removing a row and stopping.
 */
#include "ExtTableRules.h"

#include "VerifTexte.h"

namespace ExtRules {

namespace {

bool sameIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool codesMatch(const QString& a, const QString& b)
{
    return a == b || a == kJoker || b == kJoker;
}

// The last n characters of text, counted in code points so that a pair is never cut.
QString lastCharacters(const QString& text, qsizetype n)
{
    if (n <= 0)
        return {};
    // Steps back one code point at a time: a low surrogate with a high one before it is passed
    // over as a pair, so n = 1 keeps both units of a character outside the Basic Multilingual
    // Plane.
    qsizetype pos = text.size();
    while (pos > 0 && n > 0) {
        --pos;
        if (text.at(pos).isLowSurrogate() && pos > 0 && text.at(pos - 1).isHighSurrogate())
            --pos;
        --n;
    }
    return text.mid(pos);
}

// Characters from..from+count-1 of text, in code points.
QString middleCharacters(const QString& text, qsizetype from, qsizetype count)
{
    const QList<uint> ucs = text.toUcs4();
    const QList<uint> part = ucs.mid(from, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

const QString kPlatformLineEnd = QStringLiteral("\n");

} // namespace

QList<ExtRow> rowsOf(const ExtTable& table)
{
    const qsizetype n = std::min({table.TabExt.size(), table.TabType.size(), table.TabCreat.size()});
    QList<ExtRow> rows;
    rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        rows.append({table.TabExt.at(i), table.TabType.at(i), table.TabCreat.at(i)});
    return rows;
}

ExtTable tableOf(const QList<ExtRow>& rows)
{
    ExtTable t;
    for (const ExtRow& r : rows) {
        t.TabExt.append(r.ext);
        t.TabType.append(r.type);
        t.TabCreat.append(r.creat);
    }
    return t;
}

bool rowIsValid(const ExtRow& row)
{
    return VerifTexte(row.ext, QStringLiteral("Ext")) && VerifTexte(row.type, QStringLiteral("TypeCreat")) &&
           VerifTexte(row.creat, QStringLiteral("TypeCreat"));
}

int CherchExt(const ExtTable& table, const QString& type, const QString& creat)
{
    const qsizetype n = std::min({table.TabExt.size(), table.TabType.size(), table.TabCreat.size()});
    int found = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const QString& t = table.TabType.at(i);
        const QString& c = table.TabCreat.at(i);
        // found is overwritten by each later row of this type with a joker creator, while a
        // joker-type row fills it only while it is still -1. A joker-creator row therefore wins
        // whatever the order of the rows.
        if (t == type) {
            if (c == creat)
                return int(i);
            if (c == kJoker)
                found = int(i);
        } else if (found == -1 && c == creat && t == kJoker) {
            found = int(i);
        }
    }
    return found;
}

int VerifCombi(const RowList& list, const ExtRow& row, int count)
{
    // count lets the Ok check compare row n only with the rows above it, so each pair is reported
    // once, from its lower row.
    for (int i = 0; i < count; ++i) {
        const ExtRow r = list.row(i);
        const bool sameExtension = sameIgnoringCase(r.ext, row.ext) && codesMatch(r.type, row.type) &&
                                   codesMatch(r.creat, row.creat);
        const bool sameCodes = r.type == row.type && r.creat == row.creat;
        if (sameExtension || sameCodes)
            return i;
    }
    return -1;
}

bool Proposition(const ExtRow& first, const ExtRow& second)
{
    const auto isJoker = [](const QString& code) { return sameIgnoringCase(code, kJoker.toString()); };
    if (sameIgnoringCase(first.ext, second.ext)) {
        if (isJoker(first.type) && isJoker(first.creat))
            return true;
        if (isJoker(second.type) && isJoker(second.creat))
            return false;
        return isJoker(first.type) || isJoker(first.creat);
    }
    // With different extensions, a row whose extension has four characters (".doc") wins over one
    // whose extension has not. Otherwise the first is kept only if its extension spells its type:
    // ".pdf" padded to ".pdf    " gives "pdf " at code points 1 to 4, which equals "PDF " ignoring
    // case.
    const bool firstIsShort = characterCount(first.ext) == 4;
    const bool secondIsShort = characterCount(second.ext) == 4;
    if (firstIsShort != secondIsShort)
        return firstIsShort;
    // An extension that spells the type (".pdf" for "PDF ") is the natural one to keep.
    return sameIgnoringCase(first.ext, first.type) ||
           sameIgnoringCase(middleCharacters(first.ext + QStringLiteral("    "), 1, 4), first.type);
}

QString MonFormat3(const QStringList& items, int width, const QString& separator)
{
    if (items.isEmpty())
        return {};
    const QString padding(80, u' ');
    QStringList pieces;
    pieces.reserve(items.size());
    for (const QString& item : items)
        pieces.append(lastCharacters(padding + item, width));
    return pieces.join(separator);
}

QString rowLine(const ExtRow& row)
{
    return MonFormat3({row.ext, row.type, row.creat}, 6, QStringLiteral(" /"));
}

QString headingLine(const QString& columnTitles)
{
    return kPlatformLineEnd + QString(9, u' ') +
           MonFormat3(columnTitles.split(u'\t'), 6, QStringLiteral(" /")) + kPlatformLineEnd;
}

OkResult checkRowsOnOk(RowList& list, const OkTexts& texts, const OkAsker& ask)
{
    const QString heading = headingLine(texts.columnTitles);

    // Runs from the last row up, so removing row n leaves rows 0 to n-1, which are still to check,
    // where they were. Only answer 1 removes the row.
    for (int n = list.rowCount() - 1; n >= 0; --n) {
        const ExtRow row = list.row(n);
        if (rowIsValid(row))
            continue;
        OkQuestion q;
        q.kind = OkQuestion::InvalidRow;
        q.row = n;
        q.message = texts.combiPasConf + heading + QStringLiteral("      ") + rowLine(row);
        q.actionCaption = texts.supprimer;
        q.cancelCaption = texts.editer;
        if (ask(q) != 1)
            return {false, n};
        list.removeRow(n);
    }

    // VerifCombi looks only above n, so m < n. Removing m moves row n up to n-1, where the next
    // turn checks it again; removing n leaves row n-1 in place. Either way no row goes unchecked.
    for (int n = list.rowCount() - 1; n >= 0; --n) {
        const ExtRow row = list.row(n);
        const int m = VerifCombi(list, row, n);
        if (m == -1)
            continue;
        const ExtRow other = list.row(m);
        // row1 is the row proposed to keep and row2 the one proposed for deletion. Hence answer 1
        // deletes row2, answer 3 deletes row1, and a stop sends the user to row2.
        const bool keepRowN = Proposition(row, other);
        const int row1 = keepRowN ? n : m;
        const int row2 = keepRowN ? m : n;
        OkQuestion q;
        q.kind = OkQuestion::Duplicate;
        q.row = row1;
        q.otherRow = row2;
        q.message = texts.combiExisteDeja + heading + QStringLiteral("1-   ") + rowLine(list.row(row1));
        q.explanation = QStringLiteral(" 2-     ") + rowLine(list.row(row2));
        q.actionCaption = texts.supprimer + QStringLiteral(" 2");
        q.cancelCaption = texts.editer;
        q.alternateCaption = texts.supprimer + QStringLiteral(" 1");
        const int answer = ask(q);
        if (answer == 1)
            list.removeRow(row2);
        else if (answer == 3)
            list.removeRow(row1);
        else
            return {false, row2};
    }
    return {true, -1};
}

} // namespace ExtRules
