/*
 * Composes the program's user-facing texts from translated templates. A template holds
 * kPlaceholder marks; fragment cuts out the text between them and fill interleaves values with
 * those fragments, so most messages are built as fragment, value, fragment. Lengths and cuts count
 * code points rather than UTF-16 units, so characters outside the BMP stay whole in aligned
 * columns and shortened logs. On these rest the build description, the About and donation texts,
 * the main window's reports (drops, checksums, extension combinations), the information sheet with
 * its check boxes and locale dates, the error log report and the radio groups' items.
 */
#include "ComposedTexts.h"

#include "Localisation.h"

#include <QSysInfo>

#include <algorithm>

namespace Localisation {

namespace {

const QString kProductName = QStringLiteral("Vorthanel");

// The blanks are no-break spaces so that the stamp never wraps.
const QString kBuildStamp = QString::fromUtf8(u8"2025-10-28\u00A018:10\u00A0CET");

// Check-box glyphs stand for true and false flags on the information sheet and in the permission
// marks.
const QString kChecked = QString::fromUtf8(u8"☑");
const QString kUnchecked = QString::fromUtf8(u8"☐");

QString emptyLineBetween(const QString& a, const QString& b)
{
    // A line holding a single space separates the two texts.
    return a + kEol + QLatin1Char(' ') + kEol + b;
}

QStringList splitList(const QString& text, QChar separator)
{
    // "".split() gives one empty field; an empty list text has no rows.
    if (text.isEmpty())
        return {};
    return text.split(separator);
}

// Lengths and cuts count characters, so a character outside the BMP is never split.
qsizetype codePointCount(QStringView s)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A surrogate pair counts once and a lone surrogate counts as one, so "a😀b" (4 units)
        // gives 3.
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString firstCodePoints(QStringView s, qsizetype n)
{
    qsizetype i = 0;
    // Takes n code points from the start; firstCodePoints("😀ab", 2) stops at index 3 and gives
    // "😀a".
    for (qsizetype taken = 0; taken < n && i < s.size(); ++taken) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        ++i;
    }
    return s.first(i).toString();
}

QString lastCodePoints(QStringView s, qsizetype n)
{
    // Skips total minus n code points from the start; "ab😀" with n 2 skips one and gives "b😀", and
    // a string no longer than n comes back whole.
    const qsizetype total = codePointCount(s);
    if (total <= n)
        return s.toString();
    qsizetype i = 0;
    for (qsizetype skipped = 0; skipped < total - n; ++skipped) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        ++i;
    }
    return s.sliced(i).toString();
}

QString marks(AccessBits bits)
{
    // Ordered read, write, execute, so read and write without execute gives ☑☑☐.
    return (bits.read ? kChecked : kUnchecked) + (bits.write ? kChecked : kUnchecked) +
           (bits.execute ? kChecked : kUnchecked);
}

QString platformName()
{
    // The kernel's first letter is capitalised and three architecture names are rewritten while
    // others pass unchanged; "linux" with "x86_64" gives "Linux x86-64".
    QString kernel = QSysInfo::kernelType();
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    QString arch = QSysInfo::buildCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        arch = QStringLiteral("x86-64");
    else if (arch == QLatin1String("i386"))
        arch = QStringLiteral("x86");
    else if (arch == QLatin1String("arm64"))
        arch = QStringLiteral("ARM64");
    return kernel + QLatin1Char(' ') + arch;
}

// The locale's long time format without its time-zone field.
QString timeWithSecondsFormat(const QLocale& locale)
{
    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    // Quote characters flip the quoted state and are kept, so only unquoted 't' fields are
    // dropped; "HH:mm:ss t" becomes "HH:mm:ss" after trimming.
    for (QChar c : longFormat) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
}

QString sizeLine(qint64 size)
{
    // Kilobytes are rounded half up: 1535 bytes give 1, 1536 give 2.
    const qint64 kilobytes = size / 1024 + (size % 1024 >= 512 ? 1 : 0);
    return fill(InfoF_Taille(), {groupedNumber(kilobytes), groupedNumber(size)});
}

QString kindText(const InfoSheetItem& item)
{
    switch (item.kind) {
    case ItemKind::Package:
        return InfoF_Package() + (item.pkgInfoFirstLine ? QStringLiteral(" (PkgInfo)") : QString());
    case ItemKind::Folder:
        return InfoF_Dossier();
    case ItemKind::Alias:
        return InfoF_Alias() + (item.aliasTargetFound ? Txt_AltAffCible() : Txt_SansCible());
    case ItemKind::File:
        // The shared return below also covers any value outside the enum.
        break;
    }
    return InfoF_Fichier();
}

QString extensionTableHeader()
{
    // A line end, nine spaces, the headings right-aligned to six code points and joined by " /",
    // then another line end.
    return kEol + QString(9, QLatin1Char(' ')) +
           alignFields(columnHeadings(ListBoxExtTitre()), 6, QStringLiteral(" /")) + kEol;
}

QString extensionRow(const QStringList& row)
{
    return alignFields(row, 6, QStringLiteral(" /"));
}

} // namespace

// ---- Placeholders and list texts

qsizetype placeholderCount(QStringView templ)
{
    // Counts occurrences that do not overlap.
    return templ.count(QStringView(kPlaceholder));
}

std::optional<QString> fragment(QStringView templ, int part)
{
    // Parts are numbered from 1: part 1 is the text before the first mark, and part n runs from
    // the (n−1)th mark to the next mark or the end. With mark M, "AMBMC" gives "B" for part 2, "C"
    // for part 3, and nullopt for part 4 or for part 0.
    if (part <= 0)
        return std::nullopt;
    const QStringView mark(kPlaceholder);
    qsizetype from = 0;
    for (int field = 1; field < part; ++field) {
        const qsizetype at = templ.indexOf(mark, from);
        if (at < 0)
            return std::nullopt;
        from = at + mark.size();
    }
    const qsizetype end = templ.indexOf(mark, from);
    return templ.sliced(from, (end < 0 ? templ.size() : end) - from).toString();
}

QString fill(QStringView templ, const QStringList& values)
{
    QString out;
    // Takes values.size() + 1 fragments: a template with marks "xMyMz" and one value v gives "x" +
    // v + "y", dropping "z", while "x" with values a and b gives "xab".
    for (qsizetype i = 0; i <= values.size(); ++i) {
        out += fragment(templ, int(i + 1)).value_or(QString());
        if (i < values.size())
            out += values[i];
    }
    return out;
}

QStringList popupRows(const QString& text)
{
    // Pop-up rows are separated by carriage returns, and column headings by tabs.
    return splitList(text, QLatin1Char('\r'));
}

QStringList columnHeadings(const QString& text)
{
    return splitList(text, QLatin1Char('\t'));
}

// ---- Build description, help message and About window

BuildInfo currentBuild()
{
    // The toolkit part is the Qt version the program was compiled against.
    return {platformName(), QStringLiteral("Qt " QT_VERSION_STR), kBuildStamp};
}

QString buildDescription(const QString& middle, const BuildInfo& build)
{
    return build.platform + middle + build.toolkit;
}

QString helpMessage(const BuildInfo& build)
{
    const QString templ = Txt_AideNonDispo();
    // A missing fragment becomes an empty string, so a short translation loses pieces instead of
    // failing.
    auto part = [&templ](int n) { return fragment(templ, n).value_or(QString()); };
    // The build description takes the third and fourth places with fragment 4 as its connecting word.
    return part(1) + kProductName + part(2) + Menu_AppleApropos() + part(3) +
           buildDescription(part(4), build) + part(5) + build.stamp + part(6);
}

QString versionHelpTag(const QString& version, const BuildInfo& build)
{
    // The connecting words here are English and are never translated.
    return kProductName + QStringLiteral(" v.") + version + QStringLiteral(" built for ") +
           buildDescription(QStringLiteral(" with "), build) + QStringLiteral(" on ") + build.stamp +
           Infos_StTextVersion();
}

QString rightsNotice()
{
    return QString::fromUtf8(u8"© 2025 Halvetry");
}

QString rightsLine()
{
    return rightsNotice() + Infos_StTextCopRight();
}

QString licenceNotice()
{
    return QStringLiteral(
        "Vorthanel is distributed under its authors' own licence, which allows personal use and "
        "forbids any distribution without their prior permission. The text of the licence comes "
        "with the program and the authors send it to anyone who asks for it.");
}

QString aboutText()
{
    // Two lines holding a single space separate the text from the licence notice.
    return Infos_Texte() + kEol + QLatin1Char(' ') + kEol + QLatin1Char(' ') + kEol + licenceNotice();
}

DonationText donationText()
{
    const QString title = Btn_FaireDon();
    // titleLength counts the title's UTF-16 units, which is what makeDonationRequest's cursor
    // selects.
    return {title + kEol + kEol + Infos_Text_Don(), title.size()};
}

// ---- Messages of the main window

QString dropReport(bool duplicates, bool emptyAliases, bool otherFailures)
{
    QStringList taken;
    if (duplicates)
        taken << Txt_CertainsFichEnDouble();
    if (emptyAliases)
        taken << Txt_CertainsFichAliasVide();
    if (otherFailures)
        taken << Txt_CertainsFichPasTraites();
    if (taken.isEmpty())
        return {};
    // Each chosen sentence is a paragraph, with a line of one space between them; with no flags
    // set the result is empty and the tip is left out.
    const QString paragraphBreak = QString(kEol) + QLatin1Char(' ') + kEol;
    return taken.join(paragraphBreak) + paragraphBreak + Txt_TipsErrChqElt();
}

QString groupedNumber(qint64 value)
{
    // The magnitude as unsigned, so that the most negative value has one too.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes before every group of three digits counted from the right: 1234567 gives "1
        // 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits[i];
    }
    // The sign is put in front after grouping.
    return value < 0 ? QLatin1Char('-') + out : out;
}

QString dateShiftText(qint64 seconds)
{
    // -90061 seconds give 1 day and a remainder of 3661, shown as "-1", the days word, then
    // "1:01:01". Days are grouped only from 1000 on, and hours are not padded.
    const quint64 magnitude = seconds < 0 ? quint64(0) - quint64(seconds) : quint64(seconds);
    const quint64 days = magnitude / 86400;
    const quint64 rest = magnitude % 86400;
    const QString dayText = days < 1000 ? QString::number(days) : groupedNumber(qint64(days));
    return QLatin1Char(seconds < 0 ? '-' : '+') + dayText + Txt_Jours() + QString::number(rest / 3600) +
           QLatin1Char(':') + QStringLiteral("%1").arg(rest % 3600 / 60, 2, 10, QLatin1Char('0')) +
           QLatin1Char(':') + QStringLiteral("%1").arg(rest % 60, 2, 10, QLatin1Char('0'));
}

QString alignFields(const QStringList& fields, int width, const QString& separator)
{
    QStringList aligned;
    for (const QString& field : fields) {
        // Keeps the last width code points and pads on the left: with width 6, "abcdefgh" gives
        // "cdefgh" and "ab" gives "    ab". A negative width leaves every field empty.
        const QString kept = lastCodePoints(field, std::max(width, 0));
        aligned << QString(std::max<qsizetype>(width - codePointCount(kept), 0), QLatin1Char(' ')) + kept;
    }
    return aligned.join(separator);
}

QString invalidCombinationMessage(const QStringList& row)
{
    // The rejected row is indented by six spaces to line up under the header.
    return Txt_CombiPasConf() + extensionTableHeader() + QString(6, QLatin1Char(' ')) + extensionRow(row);
}

MessageAndDetail duplicateCombinationMessage(const QStringList& rowShownAs1, const QStringList& rowShownAs2)
{
    // The second row goes into the detail part, under its own prefix.
    return {Txt_CombiExisteDeja() + extensionTableHeader() + QStringLiteral("1-   ") +
                extensionRow(rowShownAs1),
            QStringLiteral(" 2-     ") + extensionRow(rowShownAs2)};
}

QString checksumMessage(const QString& displayedName, ChecksumOutcome outcome, const QString& algorithm,
                        const QString& copyAlgorithm)
{
    // An empty copy algorithm falls back to the checked one.
    const QString offered = copyAlgorithm.isEmpty() ? algorithm : copyAlgorithm;
    QString body;
    switch (outcome) {
    case ChecksumOutcome::NotAFile:
        body = Txt_ChkHashQueFich();
        break;
    case ChecksumOutcome::Match:
        body = fill(Txt_ChkHashCorresp(), {algorithm});
        break;
    case ChecksumOutcome::NoMatch:
        body = emptyLineBetween(fill(Txt_ChkHashCoresPas(), {algorithm}),
                                fill(Txt_ChkHashCopPressPap(), {offered}));
        break;
    case ChecksumOutcome::NoChecksumOnClipboard:
        body = emptyLineBetween(Txt_ChkHashPasPressPap(), fill(Txt_ChkHashCopPressPap(), {offered}));
        break;
    case ChecksumOutcome::NotComputed:
        // A self-check text of the program's own, never translated.
        body = QStringLiteral("Error ! Please contact the authors.") + kEol +
               QStringLiteral("Unable to calculate ") + algorithm + QStringLiteral(" Checksum !");
        break;
    }
    // The displayed name comes first, then a one-space line, then the outcome.
    return emptyLineBetween(InfoF_Nom() + displayedName, body);
}

QString checksumFileReport(qint64 agreed, qint64 selected, const QList<ChecksumFileResult>& results)
{
    // Agreed over selected, then the difference: 8 and 10 give "8 / 10 ⇨ # 2".
    QString out = Txt_TerminRapp() + kEol + groupedNumber(agreed) + QStringLiteral(" / ") +
                  groupedNumber(selected) + QString::fromUtf8(u8" ⇨ # ") + groupedNumber(selected - agreed);
    // With no results, a single ◊ line says that nothing was done.
    if (results.isEmpty())
        return out + kEol + QString::fromUtf8(u8" ◊ ") + Txt_AucuneOpEffect();
    for (const ChecksumFileResult& r : results)
        out += kEol + r.mark + r.text;
    return out;
}

// ---- Information sheet

QString permissionsText(const QString& owner, AccessBits ownerBits, const QString& group,
                        AccessBits groupBits, AccessBits otherBits)
{
    return owner + QLatin1Char(' ') + marks(ownerBits) + QStringLiteral(" - ") + group + QLatin1Char(' ') +
           marks(groupBits) + QStringLiteral(" - ") + Txt_Tous() + QLatin1Char(' ') + marks(otherBits);
}

TypeCreator pkgInfoCodes(const std::optional<QString>& firstLine)
{
    const QString unknown = QStringLiteral("????");
    if (!firstLine)
        return {unknown, unknown};
    if (firstLine->isEmpty())
        return {QStringLiteral("    "), QStringLiteral("    ")};
    const QString nuls(4, QChar(u'\0'));
    auto code = [&](QString c) { return c == nuls ? unknown : c; };
    return {code(firstLine->left(4)), code(firstLine->mid(4))};
}

QString sheetDateTime(const QDateTime& when, const QLocale& locale)
{
    // An invalid date is shown as midnight on 1 January 1970, local time.
    const QDateTime shown =
        when.isValid() ? when.toLocalTime() : QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    return locale.toString(shown.date(), QLocale::LongFormat) + QLatin1Char(' ') +
           locale.toString(shown.time(), timeWithSecondsFormat(locale));
}

QStringList infoSheetLines(const InfoSheetItem& item, const QLocale& locale)
{
    const TypeCreator codes =
        pkgInfoCodes(item.kind == ItemKind::Package ? item.pkgInfoFirstLine : std::optional<QString>());
    return {
        InfoF_Nom() + item.displayedName,
        InfoF_DateCreat() + sheetDateTime(item.created, locale),
        InfoF_DateModif() + sheetDateTime(item.modified, locale),
        sizeLine(item.size),
        InfoF_Kind() + kindText(item),
        InfoF_Type() + codes.type,
        InfoF_Creat() + codes.creator,
        InfoF_Verrouil() + (item.locked ? kChecked : kUnchecked),
        InfoF_Invisible() + (item.invisible ? kChecked : kUnchecked),
        InfoF_Permissions() + item.permissions,
    };
}

QString infoSheet(const InfoSheetItem& item, const QLocale& locale)
{
    return infoSheetLines(item, locale).join(kEol);
}

// ---- Tool windows and preferences

ErrorLogReport errorLogReport(const QString& jobText, QStringList log)
{
    // An empty log gives an empty report.
    if (log.isEmpty())
        return {};
    // A stable case-insensitive sort keeps entries that differ only in case in their original
    // order.
    std::stable_sort(log.begin(), log.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    const QString whole = log.join(kEol);
    QString shown = whole;
    QString suffix;
    // Over 200 code points, the shown part is cut to 200 and followed by two lines of ellipses;
    // the third member always holds the whole log.
    if (codePointCount(whole) > 200) {
        shown = firstCodePoints(whole, 200);
        suffix = QString::fromUtf8(u8" … … …") + kEol + QString::fromUtf8(u8"… … … … …");
    }
    // A cut right after a line end would leave an empty line before the ellipses.
    if (shown.endsWith(kEol))
        shown.chop(1);
    return {jobText + kEol + Txt_VoirFaq(), shown + suffix, Txt_VoirFaq() + kEol + whole};
}

QString cannotRemoveNamesMessage()
{
    return fill(Txt_PasSuppNoms(), {QStringLiteral("Icon"), QStringLiteral(".DS_Store")});
}

QString findReplaceListsMessage()
{
    return fill(Txt_PbFindReplWeb(), {StTextCarFind(), StTextCarRepl()});
}

SpecialHashMessage specialHashMessage(const QString& specialType, const QString& chosenType)
{
    const QString info = fill(Txt_InfoSpecHash(), {specialType});
    // Types equal apart from case give the information alone and false; otherwise the change
    // notice is added after a one-space line, with true.
    if (QString::compare(specialType, chosenType, Qt::CaseInsensitive) == 0)
        return {info, false};
    return {emptyLineBetween(info, fill(Txt_ModifSpecHash(), {chosenType})), true};
}

// ---- Radio groups

QStringList radioItems(RadioGroup group)
{
    // The blank item is a single space.
    const QString blank = QStringLiteral(" ");
    switch (group) {
    case RadioGroup::RadGrpCasseNom:
    case RadioGroup::RadGrpCasseExt:
        return {RdButtLaisser(), RdButtMinuscule(), RdButtMajuscule(), RdButtCapitale()};
    case RadioGroup::RadGrpModifDate:
        return {RdButtLaisser(), RdButtDateHeure(), QString::fromUtf8(u8"±")};
    case RadioGroup::RadGrpAjoutExt:
        return {RdButtLaisser(), RdButtAjouter(), RdButtAjouAuto(), RdButtSupprimer()};
    case RadioGroup::RadGrpMasqueExt:
    case RadioGroup::RadGrpBarOutilsF:
    case RadioGroup::RadGrpAffInfoF:
    case RadioGroup::RadGrpApIcon:
        return {RdButtLaisser(), RdButtMasquer(), RdButtAfficher()};
    case RadioGroup::RadGrpVerrouil:
        return {RdButtLaisser(), RdButtDeverrouill(), RdButtVerrouiller()};
    case RadioGroup::RadGrpPosTxt:
        return {RdButtLaisser(), RdButtPosTxtB(), RdButtPosTxtD()};
    case RadioGroup::RadGrpTaillTxt:
    case RadioGroup::RadGrpRang:
        return {RdButtLaisser(), blank};
    case RadioGroup::RadGrpAlias:
        return {RdButtMemAlias(), RdButtRestAlias()};
    }
    // Reached only for a value outside the enum, giving an empty list.
    return {};
}

QStringList iconSizeItems(int sliderValue)
{
    // The second item is the slider's current value.
    return {RdButtLaisser(), QString::number(sliderValue)};
}

QStringList iconSizeProvisionalItems()
{
    // Holds a blank second item until a slider value is known.
    return {RdButtLaisser(), QStringLiteral(" ")};
}

} // namespace Localisation
