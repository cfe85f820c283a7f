/*
 * Keeps the clean-up names as two index-aligned arrays (check marks, names) and converts them to
 * and from the window's rows. FaireTabList is the core: openingRows and closingArrays wrap it,
 * each guaranteeing that the custom icon name sits at 0 and ".DS_Store" at 1. namesToDelete turns
 * the arrays into the walk's match list. The remaining functions are small pure rules for typing,
 * removing rows, placing the window, striping rows and formatting log lines.
 */
#include "NamesList.h"

#include "ColonPath.h"
#include "DevCheck.h"
#include "FnctsText.h"

namespace Cleanup {

namespace {

const QString kBareIcon = QStringLiteral("Icon");

// Both line-end forms count as the custom icon row.
bool isIconRow(const QString& name)
{
    return name == CustomIconName || name == QStringLiteral("Icon\n");
}

// Out of range gives an empty string, so the check message can print arrays shorter than two.
QString entryOrEmpty(const QStringList& list, qsizetype i)
{
    return i >= 0 && i < list.size() ? list.at(i) : QString();
}

} // namespace

QList<NameRow> FaireTabList(int mode, const QList<NameRow>& rows, NamesList& list)
{
    QList<bool>& drp = list.NomsAnettDrp;
    QStringList& txt = list.NomsAnettTxt;
    int fin = 0;
    bool iconMissing = true;
    bool dsStoreMissing = true;

    // Trace: rows "a", ".DS_Store", "Icon\r", "" give fin 3, then the arrays "Icon\r",
    // ".DS_Store", "a", and fin 2 after the empty row is left out.
    if (mode == -2) {
        fin = int(rows.size()) - 1;
        int leftOut = 0;
        drp.clear();
        txt.clear();
        for (const NameRow& row : rows) {
            if (isIconRow(row.name)) {
                if (iconMissing) {
                    drp.insert(0, row.checked);
                    txt.insert(0, CustomIconName);
                    iconMissing = false;
                } else {
                    ++leftOut;
                }
            } else if (row.name == DsStoreName) {
                // Put at 0 while no icon row is in; a later icon row, inserted at 0, pushes it to
                // 1.
                const qsizetype at = iconMissing ? 0 : 1;
                drp.insert(at, row.checked);
                txt.insert(at, DsStoreName);
                dsStoreMissing = false;
            } else if (row.name.isEmpty()) {
                ++leftOut;
            } else {
                drp.append(row.checked);
                txt.append(row.name);
            }
        }
        fin -= leftOut;
    } else {
        fin = mode;
        // An existing "Icon\r" is not looked for here: iconMissing stays true, a second copy goes
        // in at 0, and the merge below removes the later one while keeping its check mark.
        const qsizetype icon = txt.indexOf(kBareIcon);
        if (icon >= 0) {
            txt[icon] = CustomIconName;
            iconMissing = false;
        }
        dsStoreMissing = !txt.contains(DsStoreName);
    }

    if (iconMissing) {
        drp.insert(0, false);
        txt.insert(0, CustomIconName);
        ++fin;
    }
    if (dsStoreMissing) {
        // min(1, size) lets an empty array take the entry at 0.
        drp.insert(qMin<qsizetype>(1, drp.size()), false);
        txt.insert(qMin<qsizetype>(1, txt.size()), DsStoreName);
        ++fin;
    }

    if (fin != drp.size() - 1 || fin != txt.size() - 1)
        Fncts::DevCheckMessage(
            QStringLiteral("FaireTabList, they should be equals:\nFin_iNbre = %1\n"
                           "App.NomsAnettDrp.LastIndex = %2\nApp.NomsAnettTxt.LastIndex = %3")
                .arg(fin)
                .arg(drp.size() - 1)
                .arg(txt.size() - 1));

    // Never past the arrays' ends, whatever the running index says.
    const auto common = [&] { return qMin<qsizetype>(drp.size(), txt.size()); };
    // For each entry k, the first later copy of its name is removed, its check mark kept in k; fin
    // drops with each removal so it stays the last index.
    for (qsizetype k = 0; k < fin && k < common(); ++k) {
        const qsizetype j = txt.indexOf(txt.at(k), k + 1);
        if (j < 0 || j >= common())
            continue;
        if (drp.at(j) && !drp.at(k))
            drp[k] = true;
        drp.removeAt(j);
        txt.removeAt(j);
        --fin;
    }

    if (!(fin >= 1 && entryOrEmpty(txt, 0) == CustomIconName && entryOrEmpty(txt, 1) == DsStoreName))
        Fncts::DevCheckMessage(QStringLiteral("FaireTabList, should be ≥ 1, 'icon ' and '.DS_Store'\n"
                                              "Fin_iNbre = %1\nApp.NomsAnettTxt(0) = '%2'\n"
                                              "App.NomsAnettTxt(1) = '%3'")
                                   .arg(fin)
                                   .arg(entryOrEmpty(txt, 0), entryOrEmpty(txt, 1)));

    QList<NameRow> out;
    for (qsizetype j = 0; j <= fin && j < common(); ++j)
        out.append(NameRow{drp.at(j), txt.at(j)});
    return out;
}

QList<NameRow> openingRows(NamesList& list)
{
    // Both arrays are cut to the shorter length, e.g. 5 marks and 3 names give n 2; empty arrays
    // give n -1, and FaireTabList then returns just the two mandatory rows, unchecked.
    const qsizetype n = qMin(list.NomsAnettDrp.size(), list.NomsAnettTxt.size()) - 1;
    list.NomsAnettDrp.resize(n + 1);
    list.NomsAnettTxt.resize(n + 1);
    if (n >= 1 && list.NomsAnettTxt.at(0) == SavedIconName)
        list.NomsAnettTxt[0] = CustomIconName;
    return FaireTabList(int(n), {}, list);
}

void closingArrays(const QList<NameRow>& rows, NamesList& list)
{
    FaireTabList(-2, rows, list);
    // Entry 0 is the custom icon name after FaireTabList, stored in the form the settings file can
    // hold.
    if (!list.NomsAnettTxt.isEmpty())
        list.NomsAnettTxt[0] = SavedIconName;
}

QStringList namesToDelete(const NamesList& list)
{
    QStringList out;
    const qsizetype n = qMin(list.NomsAnettDrp.size(), list.NomsAnettTxt.size());
    // A checked entry 0 also adds the LF form, so an icon file ending in either LF or CR is
    // matched.
    if (n > 0 && list.NomsAnettDrp.at(0))
        out.append(QStringLiteral("Icon\n"));
    for (qsizetype i = 0; i < n; ++i) {
        if (list.NomsAnettDrp.at(i))
            out.append(Fncts::Naff(list.NomsAnettTxt.at(i), false, false));
    }
    return out;
}

TypedName cleanTypedName(const QString& typed)
{
    if (isIconRow(typed))
        return {CustomIconName, false};
    QString t = typed;
    // beep is set when anything was removed, e.g. "a\tb" gives "ab" and true.
    for (const QChar c : {QChar(0), QChar(u'\t'), QChar(u'\n'), QChar(u'\r')})
        t.remove(c);
    return {t, t != typed};
}

Removal planRemoval(const QStringList& names, const QList<bool>& selected)
{
    Removal r;
    // Rows 0 and 1 are never removed. Trace with 6 rows, 3 and 5 selected: row 5 sets rowToSelect
    // 5, row 3 makes it 4, and the clamp gives min(4, 6 - 2 - 1) = 3.
    for (qsizetype row = names.size() - 1; row >= 2; --row) {
        if (row >= selected.size() || !selected.at(row))
            continue;
        if (names.at(row) == kBareIcon || names.at(row) == DsStoreName) {
            r.refused = true;
            continue;
        }
        r.rowToSelect = r.rowsToRemove.isEmpty() ? int(row) : r.rowToSelect - 1;
        r.rowsToRemove.append(int(row));
    }
    if (!r.rowsToRemove.isEmpty())
        r.rowToSelect = qMin<int>(r.rowToSelect, int(names.size() - r.rowsToRemove.size()) - 1);
    r.beepOnly = r.rowsToRemove.isEmpty() && !r.refused;
    return r;
}

QRect openingRect(const QRect& saved, const QSize& display)
{
    // Held in 64 bits so that left + width cannot overflow.
    const qint64 left = saved.left();
    const qint64 top = saved.top();
    const qint64 width = saved.width();
    const qint64 height = saved.height();
    const bool invalid = left < 0 || top < 68 || width < kMinSize.width() || height < kMinSize.height() ||
                         left + width > display.width() || top + height > display.height();
    return invalid ? QRect(QPoint(20, 60), kMinSize) : saved;
}

std::optional<quint32> rowStripe(int row, bool darkAppearance)
{
    // Dark appearance colours both parities; light leaves odd rows to the list.
    const bool even = row % 2 == 0;
    if (darkAppearance)
        return even ? 0x292626u : 0x211E1Eu;
    if (even)
        return 0xF3F6FAu;
    return std::nullopt;
}

QString errorLogLine(const QString& code, const QString& colonPath)
{
    return QStringLiteral(" • #") + code + QLatin1Char('\t') + Fncts::visibleControls(colonPath);
}

} // namespace Cleanup
