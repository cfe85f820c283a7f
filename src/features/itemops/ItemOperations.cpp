/*
 * Works on one item that the user chose: copies it into a folder, deletes it after a question,
 * makes an alias or symbolic link to it, or switches its visibility. Where a dialog comes between
 * choosing and acting, the item's status is recorded first, so another item put in its place
 * meanwhile is not touched. Success plays Bop or Whit, and failure beeps once.
 * runSingleItemCommand picks the item with the chooser that matches the held keys and hands it to
 * one operation; copy, delete and link then refresh derEltSelect from the item.
 */
#include "ItemOperations.h"

#include "BundleScripts.h"
#include "ColonPath.h"
#include "Dialogs.h"
#include "FileTypes.h"
#include "FnctsDelete.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsText.h"
#include "Invisible.h"
#include "ItemCopy.h"
#include "Localisation.h"
#include "Seams.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

namespace ItemOps {

namespace {

QString shownPath(const FileItem& item)
{
    return Fncts::visibleControls(Fncts::AbsPath_f(item, true));
}

// The destination chooser of the copy and of the links: it opens in the item when it is a folder, else
// in the item's folder.
FileItem chooseDestination(const FileItem& item)
{
    return Fncts::MyDialogFolder(item, Localisation::Txt_ChoisirDossDest(), nullptr, true);
}

void feedback(bool done, const Fncts::SoundEffect* sound)
{
    if (done)
        Fncts::PlayT(sound, true);
    else
        Fncts::BeepNbT(1);
}

} // namespace

bool copyInto(const FileItem& item, const FileItem& folder, const Platform::FileStatus* chosen)
{
    // copyItem returns 0 on success.
    return Platform::copyItem(item, folder, nullptr, chosen) == 0;
}

bool makeLinkIn(const FileItem& item, const FileItem& folder, bool asAlias)
{
    // The item's own name as bytes: its text form turns bytes that are not UTF-8 into U+FFFD.
    const QByteArray name = item.nameBytes();
    // A null child or a name already taken gives false, and nothing is replaced.
    const FileItem there = folder.child(name);
    if (there.isNull() || there.exists())
        return false;
    if (asAlias)
        return !Fncts::MakeShortcut(item, folder, name).isNull();
    // MakeSymbLk returns 0 on success.
    return Fncts::MakeSymbLk(item, folder, name) == 0;
}

bool setVisible(const FileItem& item, bool visible)
{
    Platform::setInvisible(item, !visible);
    // The flag is read back: the result is true only when it now matches the request.
    return Platform::isInvisible(item) == !visible;
}

void CopyFichDoss(const FileItem& item, FileItem& derEltSelect)
{
    if (item.isNull())
        return;
    // The item as chosen: another one put in its place while the destination is chosen is not copied.
    const Platform::FileStatus chosen = item.statusWithoutDates();
    // Cancelling the folder chooser leaves derEltSelect unchanged.
    const FileItem folder = chooseDestination(item);
    if (folder.isNull())
        return;
    feedback(copyInto(item, folder, &chosen), Fncts::Bop());
    // derEltSelect is refreshed even when the copy failed.
    derEltSelect = Fncts::GetItemMoT_f(item, false);
}

void SuppElt(const FileItem& item, FileItem& derEltSelect)
{
    if (item.isNull())
        return;
    // The item as chosen: another one put in its place while the question is up is not deleted.
    const Platform::FileStatus chosen = item.statusWithoutDates();
    // The identity is passed on to the removal so it can leave alone any item other than the one
    // chosen.
    const Fncts::ItemIdentity identity = chosen.id();
    Fncts::BeepNbT(1);
    const int answer =
        Fncts::MyDialogBox(Localisation::Txt_SurEffElt(), shownPath(item), Localisation::Btn_Supp(),
                           Localisation::Btn_NePasSupp(), QString(), Fncts::IconNote, nullptr, true);
    if (answer == Platform::DiagAction)
        feedback(!Fncts::RemoveFileOrFolder(item, false, {}, &identity), Fncts::Whit());
    // derEltSelect is refreshed whatever the answer was.
    derEltSelect = Fncts::GetItemMoT_f(item, false);
}

void CreerAlias(const FileItem& item, bool asAlias, FileItem& derEltSelect)
{
    if (item.isNull())
        return;
    const FileItem folder = chooseDestination(item);
    if (folder.isNull())
        return;
    feedback(makeLinkIn(item, folder, asAlias), Fncts::Bop());
    derEltSelect = Fncts::GetItemMoT_f(item, false);
}

bool SwitchVisible(const FileItem& item, bool ask)
{
    // A dot-name is never switched: with ask there is only a notice, and the result is true (flag
    // unchanged).
    if (item.nameBytes().startsWith('.')) {
        if (ask)
            Fncts::MyDialogBox(Localisation::Txt_ImpoChgtVisible(), shownPath(item), Localisation::Btn_Ok(),
                               QString(), QString(), Fncts::IconNote, nullptr, true);
        return true;
    }
    const bool visibleNow = !Platform::isInvisible(item);
    const bool target = !visibleNow;
    // Without ask, the result is true when the switch didn't take.
    if (!ask)
        return !setVisible(item, target);
    const QString question =
        visibleNow ? Localisation::Txt_SurRendreInvisible() : Localisation::Txt_SurRendreVisible();
    const int answer =
        Fncts::MyDialogBox(question, shownPath(item), Localisation::Btn_Ok(), Localisation::Btn_Annuler(),
                           QString(), Fncts::IconNote, nullptr, true);
    if (answer == Platform::DiagAction)
        feedback(setVisible(item, target), Fncts::Bop());
    // With ask, the result is false whatever the answer.
    return false;
}

FileItem ScptDiagEltInvis(const FileItem& start, const QString& prompt, const QString& isFile)
{
    const QByteArray documents =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The folder the chooser opens in is worked out from start's folder, the Documents folder and
    // the application's folder.
    const QByteArray folder = Fncts::chooserInitialFolder(
        Fncts::chooserStartOf(start), documents, QFile::encodeName(QCoreApplication::applicationDirPath()));
    QByteArray reply;
    {
        // The chooser is modal like the program's other dialogs: the idle flag stays down meanwhile.
        Fncts::DialogScope scope(nullptr, true);
        reply = Fncts::SelectEltInvisible({QString::fromUtf8(folder), prompt, isFile});
    }
    // An empty reply means the user cancelled; the failure marker also gives null, with one beep.
    if (reply.isEmpty())
        return {};
    if (reply == Fncts::kSelectEltFailure) {
        Fncts::BeepNbT(1);
        return {};
    }
    return FileItem(reply);
}

void runSingleItemCommand(Pick pick, Operation operation, FileItem& derEltSelect)
{
    const bool file = pick == Pick::File;
    const QString prompt = file ? Localisation::Txt_SelectFichier() : Localisation::Txt_SelectDossier();
    const Platform::Modifiers keys = Platform::modifiers().current();
    FileItem item;
    // With Option or Control held, the chooser that shows invisible items is used.
    if (keys.option || keys.control)
        item =
            ScptDiagEltInvis(derEltSelect, prompt, file ? QStringLiteral("True") : QStringLiteral("False"));
    else if (file)
        item = Fncts::MyDialogLoad(derEltSelect, prompt, FileTypes::Any().nameFilter(), nullptr, true);
    else
        item = Fncts::MyDialogFolder(derEltSelect, prompt, nullptr, true);
    switch (operation) {
    case Operation::Copy:
        CopyFichDoss(item, derEltSelect);
        break;
    case Operation::Delete:
        SuppElt(item, derEltSelect);
        break;
    case Operation::Alias:
        CreerAlias(item, true, derEltSelect);
        break;
    case Operation::SymbolicLink:
        CreerAlias(item, false, derEltSelect);
        break;
    case Operation::Visibility:
        // Visibility needs an item; the other operations return on a null item themselves.
        if (!item.isNull())
            SwitchVisible(item, true);
        break;
    }
}

} // namespace ItemOps
