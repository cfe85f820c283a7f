/*
 * Turns the panel's choices into the settings script's twelve texts and runs that script for one
 * folder. An answer not flagged as a fault passes its errno value straight back. A fault ends with
 * EIO, so the folder's row fails, after the script's text is shown in an alert.
 */
#include "IconViewSettings.h"

#include "App.h"
#include "BundleScripts.h"
#include "FnctsState.h"
#include "Localisation.h"
#include "Seams.h"

#include <QFile>

#include <cerrno>

namespace FinderWindows {

QStringList manageFenetrArgs(const QByteArray& folderPath, const IconViewSettings& s)
{
    const auto n = [](int v) { return QString::number(v); };
    return {QFile::decodeName(folderPath),
            n(s.RadGrpBarOutilsF),
            n(s.RadGrpPosTxt),
            n(s.RadGrpAffInfoF),
            n(s.RadGrpApIcon),
            n(s.RadGrpTaillTxt),
            s.PopupTaillTxt,
            n(s.RadGrpRang),
            n(s.PopupRang),
            n(s.RadGrpTaillicon),
            n(s.SliderTaillicon),
            s.CheckBoxTicIgQDoss ? QStringLiteral("True") : QStringLiteral("False")};
}

int Manage_Fenetr(const QByteArray& folderPath, const IconViewSettings& settings)
{
    const Fncts::FolderSettingsAnswer answer =
        Fncts::ApplyFolderSettings(manageFenetrArgs(folderPath, settings));
    if (!answer.fault)
        return answer.error;
    const QString& result = answer.answer;
    // This copies TraitEnCours, so outside a pass the stop request is set to false rather than
    // raised.
    Fncts::ArretUrg = App::get().TraitEnCours;
    // The platform's plain alert: no dialog flag, no window covered.
    Platform::MessageRequest alert;
    alert.message = QStringLiteral("Error ! Please contact the authors. Manage_Fenetr :");
    alert.explanation = QLatin1Char('\'') + result + QLatin1Char('\'');
    alert.actionCaption = Localisation::Btn_Ok();
    alert.icon = Platform::MessageRequest::Note;
    Platform::dialogs().showMessage(alert);
    return EIO;
}

} // namespace FinderWindows
