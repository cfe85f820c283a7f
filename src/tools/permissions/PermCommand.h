#pragma once
// The batch permissions command line: the window's choices turned into at most five commands, each a
// program and its argument vector (never a shell line), and the one-line text of them for the clipboard.
// Reading the window, running the commands and reporting are the window's and PermRunner's business.

#include "SameItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <array>
#include <optional>

namespace Perm {

// Row 0 of the owner and group popups: leave that part unchanged.
inline const QString kNoChangeRow = QStringLiteral("⦻----------");
inline const QString kSuccesCdeShell = QStringLiteral("#Succes Cde Shell#");
inline const QString kEchecCdeShell = QStringLiteral("#Echec Cde Shell#");

// The item the window shows, as every command must still find it: its path with no link on the way (the
// links the user chose were resolved when it was chosen) and its identity read then.
struct PermTarget
{
    QByteArray path; // native, absolute; empty: nothing to check
    Platform::ItemId id;
    bool operator==(const PermTarget&) const = default;
};

// Checked = set the bit for that class, Unchecked = clear it, PartiallyChecked = leave it alone.
using ClassBoxes = std::array<Qt::CheckState, 3>; // read, write, execute

struct PermChoices
{
    QString path; // the item's path, decoded
    bool isFolder = false;
    bool useSudo = false;
    bool inclElts = false;
    bool deVerr = false;
    bool effXattrs = false;
    bool effAcl = false;
    QString owner; // empty: unchanged
    QString group; // empty: unchanged
    std::array<ClassBoxes, 3> boxes{};
    // The program that removes the user extended attributes (vorthanel-clear-xattrs beside the application).
    QString xattrProgram;
    PermTarget target;
};

// What a mode command does to the chosen item's permission bits: some set, some cleared, the rest kept.
struct ModeChange
{
    quint16 set = 0;
    quint16 clear = 0;
    quint16 applied(quint16 mode) const { return quint16((mode & ~clear) | set); }
    bool operator==(const ModeChange&) const = default;
};

struct PermCommand
{
    QString program;
    QStringList arguments;
    // Checked against the account database just before the command runs; empty: nothing to check.
    QString checkUser;
    QString checkGroup;
    // Checked just before the command runs: its path must still lead to this very item.
    PermTarget target;
    // A mode command: the target's mode is read back after it, since a file system may answer 0 to a
    // change it did not make.
    std::optional<ModeChange> mode;
    bool operator==(const PermCommand&) const = default;
};

// The clause of one class (0 owner "u", 1 group "g", 2 others "o"): empty when all three boxes leave
// their bits alone, "=" and the ticked letters when none does, else "+" ticked and "-" unticked letters.
QString RetCodePerm(int classIndex, const ClassBoxes& boxes);

// The clauses of the three classes, the empty ones left out, joined with ",".
QString clauseList(const std::array<ClassBoxes, 3>& boxes);
// What those clauses do to an item's permission bits.
ModeChange modeChangeOf(const std::array<ClassBoxes, 3>& boxes);

// In this order, each when asked for: unlock (owner write, recursive folders only), user extended
// attributes, access lists, owner and group, mode. "-R" where recursive, and a physical walk that follows
// no link inside the tree; "--" before the operands.
QList<PermCommand> composePermCommands(const PermChoices& choices);

// The commands as one line for a shell: each argument single-quoted, "sudo " before each command when
// asked, " && " between them.
QString clipboardLine(const QList<PermCommand>& commands, bool sudo);

// Permission bits as a person reads them beside the window's boxes: "rwxr-x--- (750)".
QString modeText(quint16 bits);

// One argument between single quotes, a quote inside it written '\''.
QString singleQuoted(const QString& argument);

} // namespace Perm
