/*
 * Opts starts from a default Rename::Reglages and each chained setter changes only its own fields,
 * returning the builder so calls compose as in Opts().decalage(60).verrou(...); the metatype
 * declarations let test data columns carry Reglages and ExtTable values.
 */
#pragma once
// Helpers shared by the rename engine's tests: an options builder that reads like the option panel, and
// the web lists the purification tests use.

#include "Reglages.h"

#include <QMetaType>

namespace RenameTests {

// Options built one control at a time; everything else stays at "Laisser".
struct Opts
{
    // Every field no call touches keeps its default.
    Rename::Reglages r;

    Opts& ajout(Rename::AjoutExt a, const QString& ext = QStringLiteral(".txt"))
    {
        r.ajoutExt = a;
        r.memTextAjExt = ext;
        return *this;
    }
    Opts& table(const ExtTable& t)
    {
        r.extTable = t;
        return *this;
    }
    // Besides the search and replacement texts, this also switches the replace option on.
    Opts& remplacer(const QString& s, const QString& by, bool caseSensitive = true)
    {
        r.remplTxt = true;
        r.rechTxt = s;
        r.remplTexte = by;
        r.casseSbl = caseSensitive;
        return *this;
    }
    Opts& prefixe(const QString& tpl)
    {
        r.prefixer = true;
        r.memPrefix.store(tpl);
        return *this;
    }
    Opts& suffixe(const QString& tpl)
    {
        r.suffixer = true;
        r.memSuffix.store(tpl);
        return *this;
    }
    // Sets mtPSfix and ajPSfix only; prefixe or suffixe still has to switch its option on.
    Opts& nombres(qint8 multiplier, qint32 addend)
    {
        r.mtPSfix = multiplier;
        r.ajPSfix = addend;
        return *this;
    }
    Opts& web()
    {
        r.epureNom = true;
        // Each find entry sits at the same index as its replacement in carReplWeb, so both lists
        // are edited together.
        r.carFindWeb = {QStringLiteral(" "), QStringLiteral("é"), QStringLiteral("É"), QStringLiteral("œ"),
                        QStringLiteral("ß")};
        r.carReplWeb = {QStringLiteral("_"), QStringLiteral("e"), QStringLiteral("E"), QStringLiteral("oe"),
                        QStringLiteral("ss")};
        r.carAutorisesWeb = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                           "-_.~!'();@&=+$,[]*");
        return *this;
    }
    Opts& casseNom(Rename::Casse c)
    {
        r.casseNom = c;
        return *this;
    }
    Opts& casseExt(Rename::Casse c)
    {
        r.casseExt = c;
        return *this;
    }
    Opts& masque(Rename::MasqueExt m)
    {
        r.masqueExt = m;
        return *this;
    }
    Opts& date(Rename::ModifDate d)
    {
        r.modifDate = d;
        return *this;
    }
    // dateFixe and decalage also choose the date mode, so a later date() call replaces that
    // choice.
    Opts& dateFixe(const QDateTime& when)
    {
        r.modifDate = Rename::ModifDate::DateHeure;
        r.dateModifFich = when;
        return *this;
    }
    Opts& decalage(qint32 secs)
    {
        r.modifDate = Rename::ModifDate::Decaler;
        r.ajSec = secs;
        return *this;
    }
    Opts& verrou(Rename::Verrouil v)
    {
        r.verrouil = v;
        return *this;
    }
    // Returns a copy by value, so setters called on the builder afterwards do not change a
    // Reglages already taken from it.
    operator Rename::Reglages() const { return r; }
};

} // namespace RenameTests

// Lets QTest::addColumn and QFETCH carry these types, as the apply tests' data functions do.
Q_DECLARE_METATYPE(Rename::Reglages)
Q_DECLARE_METATYPE(ExtTable)
