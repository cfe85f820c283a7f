/*
 * Writes the panel's icon-view choices into one folder's view properties for KDE's file manager.
 * settingsFromArgs checks the script's texts, viewChangesFor keeps only the choices that have a
 * per-folder form, and mergeViewProperties edits the INI text line by line.
 * writeViewPropertiesError opens the folder once and works through its descriptor. It writes to
 * the .directory file when that file already has a [Dolphin] group, and to the extended attribute
 * otherwise. The three script entry points wrap these and answer either with text or with an errno
 * value.
 */
#include "ViewProperties.h"

#include "AtomicWrite.h"
#include "FolderEntries.h"
#include "FolderHandle.h"
#include "SameItem.h"
#include "Xattrs.h"

#include <QFile>
#include <QList>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace FinderWindows {

namespace {

// Icon sizes of the icon mode's zoom levels, level 0 first.
constexpr std::array<int, 8> kZoomLevelSizes{16, 22, 32, 48, 64, 128, 192, 256};

// A .directory larger than this is no view-properties file of ours to rewrite.
constexpr qint64 kDirectoryFileLimit = 1024 * 1024;

// Unparsable and out-of-range texts both give none, so the caller reports them the same way; for
// example "3" with the range 0..2 is refused.
std::optional<int> intIn(const QString& text, int low, int high)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}

QString failureText(const QByteArray& folderPath, int error)
{
    // The replaced-file case gets its own wording; every other value goes through strerror, e.g.
    // "/a/b : Permission denied".
    const QString reason =
        error == Platform::NotTheSameItem
            ? QStringLiteral("%1 was replaced meanwhile").arg(QLatin1String(kDirectoryFile))
            : QString::fromLocal8Bit(std::strerror(error));
    return QStringLiteral("%1 : %2").arg(QFile::decodeName(folderPath), reason);
}

// The folder holds visible entries and every one of them is a real folder (a link to one is not).
bool holdsOnlyFolders(int folderFd)
{
    // A folder that cannot be listed, or an entry whose status cannot be read, counts as not
    // holding only folders, so the icon size is then applied.
    QList<QByteArray> names;
    if (Platform::folderEntryNames(folderFd, &names) != 0)
        return false;
    bool any = false;
    for (const QByteArray& name : std::as_const(names)) {
        // Hidden names, including . and .., are skipped rather than checked.
        if (name.startsWith('.'))
            continue;
        struct stat st;
        if (Platform::entryStatusAt(folderFd, name, &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        any = true;
    }
    // An empty folder, or one with only hidden entries, gives false, so its icon size is still
    // set.
    return any;
}

QByteArray trimmedKey(const QByteArray& line)
{
    // A line without '=' gives an empty key, so it never matches a value to replace and is copied
    // unchanged.
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QByteArray() : line.left(eq).trimmed();
}

bool isHeader(const QByteArray& trimmed)
{
    // Expects a line that is already trimmed; any line starting with '[' opens a group, whether it
    // is [Dolphin] or another.
    return trimmed.startsWith('[');
}

constexpr char kGroupHeader[] = "[Dolphin]";

// The roles shown under the icons, with or without the size; the other modes' entries stay.
QByteArray visibleRolesWith(const std::optional<QByteArray>& current, bool sizeShown)
{
    // Icons_size is dropped wherever it stood and put back only when wanted, so it appears at most
    // once.
    QList<QByteArray> roles;
    if (current) {
        for (const QByteArray& r : current->split(',')) {
            const QByteArray role = r.trimmed();
            if (!role.isEmpty() && role != "Icons_size")
                roles.append(role);
        }
    }
    // The size goes right after the last icon-mode role: "Icons_text,Details_size,Icons_owner"
    // with the size shown becomes "Icons_text,Details_size,Icons_owner,Icons_size".
    qsizetype lastIcons = -1;
    for (qsizetype i = 0; i < roles.size(); ++i) {
        if (roles.at(i).startsWith("Icons_"))
            lastIcons = i;
    }
    // With no icon-mode role at all, Icons_text is put first so the size has a role to follow;
    // this happens even when the size is hidden.
    if (lastIcons < 0) {
        roles.prepend("Icons_text");
        lastIcons = 0;
    }
    if (sizeShown)
        roles.insert(lastIcons + 1, "Icons_size");
    return roles.join(',');
}

} // namespace

std::optional<IconViewSettings> settingsFromArgs(const QStringList& args, QString* failure)
{
    // The reason names the argument index and its text; for a wrong count it names the count and
    // gives an empty text.
    const auto refuse = [failure](int index, const QString& text) -> std::optional<IconViewSettings> {
        if (failure)
            *failure = QStringLiteral("Argument %1 out of range: '%2'").arg(index).arg(text);
        return std::nullopt;
    };
    if (args.size() != Fncts::kManageFenetrArgs)
        return refuse(int(args.size()), QString());
    struct Field
    {
        int index;
        int low;
        int high;
        int IconViewSettings::*member;
    };
    // Index 0 is the path, 6 the text size and 11 the box; these are checked separately below. The
    // ranges follow the panel: 0..2 for radio groups, 0..1 where item 1 stands for the control
    // beside it, 0..7 for the arrangement rows, and the slider's 16..512.
    static constexpr Field fields[] = {
        {1, 0, 2, &IconViewSettings::RadGrpBarOutilsF},   {2, 0, 2, &IconViewSettings::RadGrpPosTxt},
        {3, 0, 2, &IconViewSettings::RadGrpAffInfoF},     {4, 0, 2, &IconViewSettings::RadGrpApIcon},
        {5, 0, 1, &IconViewSettings::RadGrpTaillTxt},     {7, 0, 1, &IconViewSettings::RadGrpRang},
        {8, 0, 7, &IconViewSettings::PopupRang},          {9, 0, 1, &IconViewSettings::RadGrpTaillicon},
        {10, 16, 512, &IconViewSettings::SliderTaillicon}};
    IconViewSettings s;
    for (const Field& f : fields) {
        const std::optional<int> v = intIn(args.at(f.index), f.low, f.high);
        if (!v)
            return refuse(f.index, args.at(f.index));
        // The pointer to member writes the checked value into the field the table names.
        s.*f.member = *v;
    }
    // The text size is not checked, because viewChangesFor never uses it.
    s.PopupTaillTxt = args.at(6);
    // Only the exact texts "True" and "False" are accepted; any other casing is refused.
    if (args.at(11) == QLatin1String("True"))
        s.CheckBoxTicIgQDoss = true;
    else if (args.at(11) != QLatin1String("False"))
        return refuse(11, args.at(11));
    return s;
}

int zoomLevelFor(int iconSize)
{
    // The strict < keeps the earlier, smaller level on a tie. For example, 40 is 8 away from both
    // 32 and 48 and gives level 2, and 512 gives level 7.
    int best = 0;
    for (int level = 1; level < int(kZoomLevelSizes.size()); ++level) {
        if (std::abs(kZoomLevelSizes[level] - iconSize) < std::abs(kZoomLevelSizes[best] - iconSize))
            best = level;
    }
    return best;
}

ViewChanges viewChangesFor(const IconViewSettings& s, bool onlyFolders)
{
    ViewChanges c;
    // Item 0 of each group sets nothing, leaving the optional empty so the folder's own value
    // stays.
    if (s.RadGrpPosTxt == 1)
        c.viewMode = 0;
    else if (s.RadGrpPosTxt == 2)
        c.viewMode = 2;
    if (s.RadGrpApIcon != 0)
        c.previewsShown = s.RadGrpApIcon == 2;
    if (s.RadGrpAffInfoF != 0)
        c.sizeShown = s.RadGrpAffInfoF == 2;
    // "Aucun", "Aligner sur la grille" and "Étiquette" have no sort role there.
    static const std::array<const char*, 8> roles{nullptr,        nullptr, "text", "modificationtime",
                                                  "creationtime", "size",  "type", nullptr};
    // The bounds check guards the array. A null row (rows 0, 1 and 7) sets no sort role even when
    // item 1 is chosen; row 3 gives modificationtime.
    if (s.RadGrpRang == 1 && s.PopupRang >= 0 && s.PopupRang < int(roles.size()) && roles[s.PopupRang])
        c.sortRole = QByteArray(roles[s.PopupRang]);
    // The zoom level is skipped only when the box is ticked and the folder holds only folders;
    // otherwise item 1 always sets it.
    if (s.RadGrpTaillicon == 1 && !(s.CheckBoxTicIgQDoss && onlyFolders))
        c.zoomLevel = zoomLevelFor(s.SliderTaillicon);
    return c;
}

bool hasDolphinGroup(const QByteArray& ini)
{
    for (const QByteArray& line : ini.split('\n')) {
        if (line.trimmed() == kGroupHeader)
            return true;
    }
    return false;
}

QByteArray mergeViewProperties(const QByteArray& ini, const ViewChanges& c, const QDateTime& now)
{
    // Returning the input untouched keeps the Timestamp from changing when nothing else would.
    if (c.isEmpty())
        return ini;
    QList<QByteArray> lines = ini.split('\n');
    // split leaves an empty last item for a text ending in a line end; dropping it here and adding
    // one at the join keeps exactly one final line end.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line end

    // The roles in force: the last VisibleRoles of the group, as the file manager reads it.
    std::optional<QByteArray> roles;
    bool inGroup = false;
    // This first pass reads the roles before any line is rewritten, so the last VisibleRoles wins
    // even across several [Dolphin] groups.
    for (const QByteArray& line : std::as_const(lines)) {
        const QByteArray t = line.trimmed();
        if (isHeader(t))
            inGroup = t == kGroupHeader;
        else if (inGroup && trimmedKey(t) == "VisibleRoles")
            roles = t.mid(t.indexOf('=') + 1).trimmed();
    }

    QList<std::pair<QByteArray, QByteArray>> values;
    // Timestamp is always among the values, so every merge that changes something updates it,
    // written as year,month,day,hour,minute,second without leading zeros.
    values.append({"Timestamp", now.toString(QStringLiteral("yyyy,M,d,H,m,s")).toLatin1()});
    if (c.viewMode)
        values.append({"ViewMode", QByteArray::number(*c.viewMode)});
    if (c.previewsShown)
        values.append({QByteArray("PreviewsShown"), QByteArray(*c.previewsShown ? "true" : "false")});
    if (c.sizeShown)
        values.append({"VisibleRoles", visibleRolesWith(roles, *c.sizeShown)});
    if (c.sortRole)
        values.append({"SortRole", *c.sortRole});
    if (c.zoomLevel)
        values.append({"ZoomLevel", QByteArray::number(*c.zoomLevel)});

    QList<QByteArray> out;
    QList<QByteArray> seen;
    bool versionSeen = false;
    qsizetype insertAt = -1; // after the last entry of the first group
    bool firstGroupOpen = false;
    inGroup = false;
    // The second pass replaces matching keys in every [Dolphin] group and copies all other lines
    // as they are; missing entries go only into the first such group.
    for (const QByteArray& line : std::as_const(lines)) {
        const QByteArray t = line.trimmed();
        if (isHeader(t)) {
            inGroup = t == kGroupHeader;
            // firstGroupOpen is true only while the first [Dolphin] group is read, because a later
            // one starts with insertAt already set.
            firstGroupOpen = inGroup && insertAt < 0;
            out.append(line);
            if (firstGroupOpen)
                insertAt = out.size();
            continue;
        }
        if (inGroup) {
            const QByteArray key = trimmedKey(t);
            if (key == "Version")
                versionSeen = true;
            bool replaced = false;
            for (const auto& [k, v] : std::as_const(values)) {
                if (key == k) {
                    // The replacement line drops the old line's indentation and any spacing around
                    // '='.
                    out.append(k + '=' + v);
                    seen.append(k);
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                out.append(line);
            // Blank lines don't advance insertAt, so new entries go before the blank lines that
            // end the group.
            if (firstGroupOpen && !t.isEmpty())
                insertAt = out.size();
            continue;
        }
        out.append(line);
    }

    QList<QByteArray> missing;
    // A group without Version gets Version=4, also when the group already existed.
    if (!versionSeen)
        missing.append("Version=4");
    // Keys not met in any [Dolphin] group are added in the order of values.
    for (const auto& [k, v] : std::as_const(values)) {
        if (!seen.contains(k))
            missing.append(k + '=' + v);
    }
    // With no [Dolphin] group, a new one is appended at the end, after a blank line when the text
    // didn't already end with one.
    if (insertAt < 0) {
        // Appended, so that entries written before any group stay outside of it.
        if (!out.isEmpty() && !out.last().trimmed().isEmpty())
            out.append(QByteArray());
        out.append(kGroupHeader);
        out.append(missing);
    } else {
        // Inserting at consecutive positions keeps the missing entries in their order.
        for (qsizetype i = 0; i < missing.size(); ++i)
            out.insert(insertAt + i, missing.at(i));
    }
    // An empty text with only previews switched on thus becomes [Dolphin], Version=4, Timestamp=…
    // and PreviewsShown=true, each on its own line.
    return out.join('\n') + '\n';
}

int writeViewPropertiesError(const QByteArray& folderPath, const IconViewSettings& s)
{
    Platform::FolderHandle folder;
    // Every step below works through this descriptor, so the folder is not looked up by path
    // again.
    if (const int err = folder.open(folderPath))
        return err;
    // The folder is listed only when the result can matter: item 1 of the icon size with the box
    // ticked.
    const bool onlyFolders = s.RadGrpTaillicon == 1 && s.CheckBoxTicIgQDoss && holdsOnlyFolders(folder.fd());
    const ViewChanges changes = viewChangesFor(s, onlyFolders);
    // Choices with no per-folder form, such as the toolbar alone, write nothing and still succeed.
    if (changes.isEmpty())
        return 0;
    const QDateTime now = QDateTime::currentDateTime();

    int err = 0;
    Platform::ItemId read;
    const QByteArray file =
        Platform::readWholeFileAtWithId(folder.fd(), kDirectoryFile, &read, &err, kDirectoryFileLimit);
    // A .directory that could not be read, or that has no [Dolphin] group, leaves the change to
    // the attribute.
    if (err == 0 && hasDolphinGroup(file)) {
        if (const auto& hook = beforeDirectoryFileReplaced())
            hook(folderPath);
        // Only the file read and merged is replaced: another one put in its place meanwhile stays whole.
        return Platform::replaceFileAtIf(folder.fd(), kDirectoryFile, mergeViewProperties(file, changes, now),
                                         read);
    }
    const QByteArray value = Platform::descriptorXattr(folder.fd(), kViewPropertiesXattr, &err);
    // ENODATA only means there is no attribute yet, and the merge proceeds; any other error stops
    // before anything is written.
    if (err != 0 && err != ENODATA)
        return err;
    return Platform::setDescriptorXattr(folder.fd(), kViewPropertiesXattr,
                                        mergeViewProperties(value, changes, now));
}

QString writeViewProperties(const QByteArray& folderPath, const IconViewSettings& s)
{
    const int err = writeViewPropertiesError(folderPath, s);
    // A failure becomes text that starts with the folder's path.
    return err == 0 ? Fncts::kManageFenetrOk : failureText(folderPath, err);
}

std::function<void(const QByteArray& folderPath)>& beforeDirectoryFileReplaced()
{
    // One hook is shared by every call; it stays empty unless a caller sets it, and an empty hook
    // is skipped.
    static std::function<void(const QByteArray& folderPath)> hook;
    return hook;
}

QString ViewPropertiesScripts::manageFenetr(const QStringList& params)
{
    QString failure;
    const std::optional<IconViewSettings> settings = settingsFromArgs(params, &failure);
    // An argument failure is returned as the answer text itself, just as a write failure is.
    if (!settings)
        return failure;
    return writeViewProperties(QFile::encodeName(params.at(0)), *settings);
}

Fncts::FolderSettingsAnswer ViewPropertiesScripts::applyFolderSettings(const QStringList& params)
{
    // Texts out of their range come from no control of the panel: a fault.
    QString failure;
    const std::optional<IconViewSettings> settings = settingsFromArgs(params, &failure);
    // A bad argument comes back as a fault carrying the reason and no errno. A write returns its
    // errno with no fault, which Manage_Fenetr passes on as it is.
    if (!settings)
        return {0, true, failure};
    return {writeViewPropertiesError(QFile::encodeName(params.at(0)), *settings), false, {}};
}

QString ViewPropertiesScripts::majIconesFenetres(const QStringList&)
{
    // Returns an empty text whatever the parameters.
    return {};
}

} // namespace FinderWindows
