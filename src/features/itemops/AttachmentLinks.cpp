#include "AttachmentLinks.h"

#include "ColonPath.h"
#include "Dialogs.h"
#include "FileTypes.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsText.h"
#include "Localisation.h"
#include "Seams.h"
#include "XattrsByPrefix.h"

namespace ItemOps {

using Platform::FileItem;

FileItem ActSuppLienPj(const QList<FileItem>& items, bool ask, bool fromWindow, const FileItem& chooserStart,
                       QObject* window)
{
    QList<FileItem> list = items;
    if (fromWindow && list.isEmpty()) {
        const FileItem chosen = Fncts::MyDialogLoad(chooserStart, Localisation::Txt_SelectFichier(),
                                                    FileTypes::Any().nameFilter(), nullptr, true);
        if (!chosen.isNull())
            list.append(chosen);
    }
    FileItem current;
    for (const FileItem& item : std::as_const(list)) {
        current = item;
        if (!Fncts::PasNil_Existe_Alias(item, true))
            continue;
        // The item as it is before the question: another one put in its place meanwhile keeps its attributes.
        const Platform::FileStatus asked = item.statusWithoutDates();
        int answer = Platform::DiagAction;
        if (ask) {
            Fncts::BeepNbT(1);
            answer = Fncts::MyDialogBox(
                Localisation::Txt_SurEffLienPj(), Fncts::visibleControls(Fncts::AbsPath_f(item, true)),
                Localisation::Btn_Supp(), Localisation::Btn_NePasSupp(), Localisation::Btn_Arreter(),
                Fncts::IconNote, fromWindow ? window : nullptr, true);
        }
        if (answer == Platform::DiagAlternate)
            break;
        if (answer != Platform::DiagAction)
            continue;
        // A failure (no user attributes here, a locked item) leaves the item as it is, silently.
        Platform::removeXattrsByPrefix(item, QByteArray(kLabelPrefix), nullptr, &asked);
    }
    return current;
}

} // namespace ItemOps
