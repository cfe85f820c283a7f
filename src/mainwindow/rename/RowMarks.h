#pragma once
// The exact mark texts of the file list's cells and the cells that the rename engine writes into a row.
// Which cell goes in which column, and painting them, is the file list's business.

#include <QString>

namespace Rename {

// No new name can be given: the element is missing, or a stopped preview did not reach the row.
inline const QString MarqueNonTraite = QStringLiteral("##########");

// Lock cell.
inline const QString MarqueVerrNon = QStringLiteral("\u2610");   // ☐ not locked
inline const QString MarqueVerrOui = QStringLiteral("\u2611");   // ☑ locked
inline const QString MarqueInvisible = QStringLiteral("\u2337"); // ⌷ second character: invisible
inline const QString MarqueManquant = QStringLiteral("?");       // the element is missing

// Kind marks of the extension cell.
inline const QString MarqueDossier = QStringLiteral("\u0192");    // ƒ
inline const QString MarqueAlias = QStringLiteral("\u00bb");      // »
inline const QString MarqueAliasVide = QStringLiteral("\u00bb!"); // »!

// Status marks.
inline const QString EtatProbleme = QStringLiteral("\u2206");      // ∆
inline const QString EtatChange = QStringLiteral("\u2022");        // •
inline const QString EtatChangeSansExt = QStringLiteral("\u25c6"); // ◆
inline const QString EtatSansExt = QStringLiteral("\u25ca");       // ◊
inline const QString EtatInchange = QStringLiteral(" ");

// The cells of one row that the preview and the pass write (the number, the path and the spare cell
// belong to the file list).
struct RowCells
{
    QString ColVerr;
    QString ColNouvNom;
    QString ColExt;
    QString ColModif;
    QString ColEtat;
    QString ColNomComplet;
    QString ColDateSec;

    bool operator==(const RowCells&) const = default;
};

// The four flags read back from a row's cells.
inline bool cellIsFolder(const RowCells& c)
{
    return c.ColExt == MarqueDossier;
}
inline bool cellIsAlias(const RowCells& c)
{
    return c.ColExt.startsWith(MarqueAlias);
}
inline bool cellIsLocked(const RowCells& c)
{
    return c.ColVerr.startsWith(MarqueVerrOui);
}
inline bool cellIsInvisible(const RowCells& c)
{
    return c.ColVerr.size() > 1;
}

// The lock cell for a lock state and a visibility.
inline QString lockCell(bool locked, bool invisible)
{
    return (locked ? MarqueVerrOui : MarqueVerrNon) + (invisible ? MarqueInvisible : QString());
}

} // namespace Rename
