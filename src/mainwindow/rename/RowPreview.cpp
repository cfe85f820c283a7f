#include "RowPreview.h"

#include "DateOptions.h"
#include "FileItem.h"
#include "NewName.h"

#include <QFile>
#include <QStringBuilder>

namespace Rename {

bool NomsReserves::reserveIn(QSet<QString>& names, const QString& completeName)
{
    // Names are told apart as their UTF-8 forms are: only a name with a lone surrogate needs that form.
    // Otherwise the set shares the name's text with the row's cell.
    const QString key = completeName.isValidUtf16() ? completeName : QString::fromUtf8(completeName.toUtf8());
    const qsizetype before = names.size();
    names.insert(key);
    return names.size() != before;
}

QList<QSet<QString>*> NomsReserves::namesIn(const QList<QByteArray>& folders)
{
    // Every set made first: making one may move the others.
    for (const QByteArray& folder : folders) {
        if (!names_.contains(folder))
            names_.insert(folder, {});
    }
    current_ = nullptr;
    currentFolder_.clear();
    QList<QSet<QString>*> sets;
    sets.reserve(folders.size());
    for (const QByteArray& folder : folders)
        sets.append(&names_.find(folder).value());
    return sets;
}

namespace {

// Rows that follow one another often share an extension or a date: they share its text too.
QString sharedText(const QString& text)
{
    static thread_local QString last;
    if (text != last || text.isNull() != last.isNull())
        last = text;
    return last;
}

QString sharedText(qint64 seconds)
{
    static thread_local qint64 lastSeconds = 0;
    static thread_local QString last;
    if (last.isNull() || seconds != lastSeconds) {
        lastSeconds = seconds;
        last = QString::number(seconds);
    }
    return last;
}

} // namespace

bool nomValide(const QString& completeName)
{
    // No file system takes more than NameMax UTF-16 units, and a driver may delete an item whose rename it
    // refuses: such a name never reaches it. A shorter name may still be too long in bytes for the file
    // system, which tells. A UTF-16 "/" or NUL is the same byte in UTF-8.
    return !completeName.isEmpty() && completeName.size() <= Platform::NameMax &&
           completeName != QLatin1String(".") && completeName != QLatin1String("..") &&
           !completeName.contains(QLatin1Char('/')) && !completeName.contains(QChar(u'\0'));
}

bool losesUndecodableBytes(const QByteArray& currentName, const QString& completeName)
{
    return completeName.contains(QChar::ReplacementCharacter) &&
           QString::fromUtf8(currentName).toUtf8() != currentName;
}

NomsLigne nomsLigne(const QByteArray& path, qint64 number, bool folderOrAlias, bool invisible,
                    const Reglages& r)
{
    NomsLigne n;
    n.path = path;
    n.number = number;
    n.folderOrAlias = folderOrAlias;
    n.invisible = invisible;
    const QByteArray currentName = lastName(path);
    n.current = QFile::decodeName(currentName).normalized(QString::NormalizationForm_C);
    const NomDecoupe split = splitName(n.current, folderOrAlias);
    n.name = split.base;
    n.ext = split.ext;
    if (!invisible) {
        const NouveauNom nn =
            TraiterNom(split.base, split.ext, folderOrAlias, QString(), QString(), number, r);
        n.name = nn.nom;
        n.ext = nn.ext;
        if (n.ext == MarqueNonTraite) {
            n.extNonTrouvee = true;
            n.ext.clear();
        }
    }
    n.complete = fileSystemForm(n.name) % fileSystemForm(n.ext);
    const QByteArray parent = parentPath(path);
    if (n.complete != n.current && nomValide(n.complete) && !parent.isEmpty() &&
        !losesUndecodableBytes(currentName, n.complete))
        n.target = childPath(parent, n.complete.toUtf8());
    return n;
}

ApercuLigne TraiterLigne(const ElementLigne& e, RowCells& cells, const Reglages& r, const RowFileOps& ops,
                         NomsReserves* reserves, const NomsLigne* made)
{
    ApercuLigne out;
    const bool folderOrAlias = e.isFolder || e.isAlias;
    const NomsLigne n = made && made->path == e.path && made->number == e.number &&
                                made->folderOrAlias == folderOrAlias && made->invisible == e.isInvisible
                            ? *made
                            : nomsLigne(e.path, e.number, folderOrAlias, e.isInvisible, r);
    const QByteArray parent = parentPath(e.path);
    const QString& t = n.current;
    const QString& name = n.name;
    const QString& ext = n.ext;
    out.extNonTrouvee = n.extNonTrouvee;

    const QString& C = n.complete;
    cells.ColNomComplet = C;
    const bool nameChanges = C != t;
    if (!e.isInvisible && reserves)
        out.doublon = !reserves->reserve(parent, C) && nameChanges;

    cells.ColNouvNom = name;
    if (e.isFolder)
        cells.ColExt = MarqueDossier;
    else if (e.isAlias)
        cells.ColExt = ops.linkTargetExists(e.path) ? MarqueAlias : MarqueAliasVide;
    else
        cells.ColExt = sharedText(ext);
    cells.ColVerr = lockCell(e.isLocked, e.isInvisible);

    auto problem = [&] {
        cells.ColEtat = EtatProbleme;
        out.probleme = true;
    };
    const bool lockRefusesDate = e.isLocked && r.verrouil != Verrouil::Deverrouiller;
    const ModifDate mode = e.isInvisible ? ModifDate::Laisser : r.modifDate;
    std::optional<qint64> D;
    switch (mode) {
    case ModifDate::DateHeure:
        D = wholeSeconds(r.dateModifFich);
        if (lockRefusesDate)
            problem();
        break;
    case ModifDate::Decaler:
        if (const std::optional<qint64> own =
                e.modifiedSeconds ? e.modifiedSeconds : ops.modifiedSeconds(e.path))
            D = *own + qint64(r.ajSec);
        if (lockRefusesDate)
            problem();
        break;
    case ModifDate::Laisser:
        D = e.modifiedSeconds ? e.modifiedSeconds : ops.modifiedSeconds(e.path);
        break;
    }
    if (!D) {
        D = 0;
        problem();
    }
    cells.ColModif = dateCellText(*D);
    cells.ColDateSec = sharedText(*D);

    if (e.isInvisible || out.probleme)
        return out;

    if (nameChanges) {
        bool taken = out.doublon || n.target.isEmpty();
        if (!taken) {
            const QByteArray& target = n.target;
            if (QString::compare(C, t, Qt::CaseInsensitive) != 0) {
                taken = ops.exists(target);
            } else if (ops.identity(target)) {
                // Linux names are case-sensitive: a case change collides only with another item.
                taken = !isOtherSpelling(ops, e.path, target);
            } else {
                // Another case may take more bytes: the file system alone tells whether it takes them.
                taken = lastName(target).size() > Platform::NameMax && ops.exists(target);
            }
        }
        if (taken || (e.isLocked && r.verrouil != Verrouil::Deverrouiller))
            problem();
        else
            cells.ColEtat = out.extNonTrouvee ? EtatChangeSansExt : EtatChange;
    } else {
        bool visibilityChanges = false;
        if (!ext.isEmpty() && r.masqueExt != MasqueExt::Laisser) {
            const bool hidden = ops.isExtensionHidden(e.path);
            visibilityChanges = (!hidden && r.masqueExt == MasqueExt::Masquer) ||
                                (hidden && r.masqueExt == MasqueExt::Afficher);
        }
        if (visibilityChanges)
            cells.ColEtat = EtatChange;
        else
            cells.ColEtat = out.extNonTrouvee ? EtatSansExt : EtatInchange;
    }
    return out;
}

} // namespace Rename
