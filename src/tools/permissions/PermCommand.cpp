/*
 * Turns the three classes' tri-state boxes into chmod clauses and into the ModeChange those
 * clauses should produce, builds the ordered command list from PermChoices, and writes permission
 * bits and commands as text. composePermCommands gets the mode clauses from clauseList, which
 * calls RetCodePerm once per class. It gets the ModeChange from modeChangeOf, which reads the same
 * boxes, so the runner can check the chmod result against them.
 */
#include "PermCommand.h"

#include "DevCheck.h"

#include <algorithm>

namespace Perm {

namespace {

// The order read, write, execute matches ClassBoxes and the bit weights 4, 2, 1 that 4 >> b gives.
constexpr char kLetters[] = {'r', 'w', 'x'};
constexpr char kClasses[] = {'u', 'g', 'o'};

// Collects the letters of the boxes in the given state, in r, w, x order.
QString lettersIn(const ClassBoxes& boxes, Qt::CheckState state)
{
    QString letters;
    for (int i = 0; i < 3; ++i) {
        if (boxes[i] == state)
            letters += QLatin1Char(kLetters[i]);
    }
    return letters;
}

} // namespace

QString RetCodePerm(int classIndex, const ClassBoxes& boxes)
{
    const int unchanged = int(std::count(boxes.begin(), boxes.end(), Qt::PartiallyChecked));
    // When all three boxes are partial, the class gets no clause and clauseList leaves it out.
    if (unchanged == 3)
        return {};
    QString body;
    if (unchanged == 0) {
        // Example: {Checked, Unchecked, Checked} gives "=rx". Three unticked boxes give a bare
        // "=", which clears all three bits.
        body = QLatin1Char('=') + lettersIn(boxes, Qt::Checked);
    } else {
        // Example: {Checked, PartiallyChecked, Unchecked} gives "+r-x".
        const QString plus = lettersIn(boxes, Qt::Checked);
        const QString minus = lettersIn(boxes, Qt::Unchecked);
        if (!plus.isEmpty())
            body += QLatin1Char('+') + plus;
        if (!minus.isEmpty())
            body += QLatin1Char('-') + minus;
    }
    if (classIndex < 0 || classIndex > 2) {
        Fncts::DevCheckMessage(QStringLiteral("RetCodePerm, CetInd = %1").arg(classIndex));
        // An index outside 0 to 2 is reported as a self-check, and the clause comes back without a
        // class letter.
        return body;
    }
    return QLatin1Char(kClasses[classIndex]) + body;
}

QString clauseList(const std::array<ClassBoxes, 3>& boxes)
{
    QStringList clauses;
    for (int c = 0; c < 3; ++c) {
        const QString clause = RetCodePerm(c, boxes[c]);
        if (!clause.isEmpty())
            clauses.append(clause);
    }
    return clauses.join(QLatin1Char(','));
}

ModeChange modeChangeOf(const std::array<ClassBoxes, 3>& boxes)
{
    ModeChange change;
    for (int c = 0; c < 3; ++c) {
        // Owner bits sit at shift 6 (0700), group at 3 (0070), others at 0 (0007).
        const int shift = (2 - c) * 3;
        const bool whole = std::count(boxes[c].begin(), boxes[c].end(), Qt::PartiallyChecked) == 0;
        for (int b = 0; b < 3; ++b) {
            // Example: class 1 with box 1 gives (4 >> 1) << 3 = 020, the group write bit.
            const quint16 bit = quint16((4 >> b) << shift);
            if (boxes[c][b] == Qt::Checked)
                change.set |= bit;
            else if (boxes[c][b] == Qt::Unchecked || whole)
                change.clear |= bit;
        }
    }
    return change;
}

QList<PermCommand> composePermCommands(const PermChoices& choices)
{
    // A plain file, or a folder without its contents ticked, gets no "-R".
    const bool recursive = choices.isFolder && choices.inclElts;
    const QStringList r = recursive ? QStringList{QStringLiteral("-R")} : QStringList{};
    // chmod never follows a link met inside the tree; chown and setfacl are told not to.
    const QStringList rPhysical =
        recursive ? QStringList{QStringLiteral("-R"), QStringLiteral("-P")} : QStringList{};
    // With "--" before the operands, a path or name starting with "-" is never read as an option.
    const QString dashes = QStringLiteral("--");
    QList<PermCommand> commands;
    // The lock is the owner's missing write permission.
    if (recursive && choices.deVerr)
        commands.append({QStringLiteral("chmod"),
                         r + QStringList{dashes, QStringLiteral("u+w"), choices.path},
                         {},
                         {},
                         {},
                         ModeChange{0200, 0}});
    // The xattr program gets no "-P" because it follows no link on its own.
    if (choices.effXattrs)
        commands.append({choices.xattrProgram, r + QStringList{dashes, choices.path}});
    if (choices.effAcl)
        commands.append(
            {QStringLiteral("setfacl"), rPhysical + QStringList{QStringLiteral("-b"), dashes, choices.path}});
    if (!choices.owner.isEmpty() || !choices.group.isEmpty()) {
        // With only a group chosen, the operand is ":group", which chown reads as a group change
        // alone.
        QString ownerGroup = choices.owner;
        if (!choices.group.isEmpty())
            ownerGroup += QLatin1Char(':') + choices.group;
        commands.append({QStringLiteral("chown"), rPhysical + QStringList{dashes, ownerGroup, choices.path},
                         choices.owner, choices.group});
    }
    const QString clauses = clauseList(choices.boxes);
    // A stray comma is reported as a self-check, and no mode command is added.
    if (clauses.startsWith(QLatin1Char(',')) || clauses.endsWith(QLatin1Char(',')) ||
        clauses.contains(QLatin1String(",,"))) {
        Fncts::DevCheckMessage(QStringLiteral("ChgtUsrGrpPerm, Wrong ',', TampText = '%1'").arg(clauses));
    } else if (!clauses.isEmpty()) {
        commands.append({QStringLiteral("chmod"),
                         r + QStringList{dashes, clauses, choices.path},
                         {},
                         {},
                         {},
                         modeChangeOf(choices.boxes)});
    }
    // Every command carries the same target, so the runner checks the item again before each one.
    for (PermCommand& command : commands)
        command.target = choices.target;
    return commands;
}

QString modeText(quint16 bits)
{
    QString letters;
    // Shifts 6, 3 and 0 write the owner, group and others letters in that order.
    for (int shift = 6; shift >= 0; shift -= 3) {
        for (int b = 0; b < 3; ++b)
            letters += (bits & ((4 >> b) << shift)) ? QLatin1Char(kLetters[b]) : QLatin1Char('-');
    }
    // The number is three zero-padded octal digits, so 0750 gives "rwxr-x--- (750)" and 05 gives
    // "------r-x (005)".
    return QStringLiteral("%1 (%2)").arg(letters).arg(bits & 0777, 3, 8, QLatin1Char('0'));
}

QString singleQuoted(const QString& argument)
{
    QString quoted = argument;
    // Example: it's becomes 'it'\''s' once the outer quotes are added.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The program is quoted like its arguments. Only the word sudo stays bare.
QString clipboardLine(const QList<PermCommand>& commands, bool sudo)
{
    QStringList parts;
    for (const PermCommand& command : commands) {
        QStringList words;
        if (sudo)
            words.append(QStringLiteral("sudo"));
        words.append(singleQuoted(command.program));
        for (const QString& argument : command.arguments)
            words.append(singleQuoted(argument));
        parts.append(words.join(QLatin1Char(' ')));
    }
    return parts.join(QLatin1String(" && "));
}

} // namespace Perm
