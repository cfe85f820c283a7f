#include "SoundVolume.h"

#include "DevCheck.h"
#include "FnctsSound.h"

namespace Settings {

qint16 SoundVolume::inRange(qint64 vol)
{
    return vol < 0 || vol > 100 ? qint16(80) : qint16(vol);
}

qint16 SoundVolume::DefVolSon(qint16 vol, bool apply)
{
    if (!apply)
        return stored_;
    stored_ = inRange(vol);
    // One setting serves all five sounds; a sound that could not be loaded simply stays silent.
    Fncts::SetSoundsVolume(stored_);
    return stored_;
}

SoundVolume& soundVolume()
{
    static SoundVolume volume;
    return volume;
}

QStringList& ModifNbEltsTab(QStringList& arr, qsizetype newLast, qsizetype oldLast)
{
    if (newLast == oldLast) {
        Fncts::DevCheckMessage(
            QStringLiteral("ModifNbEltsTab, shouldn't come here if equal !\nNoDerEltF = ") +
            QString::number(newLast) + QStringLiteral("\nNoDerEltR = ") + QString::number(oldLast));
        return arr;
    }
    // The list's own length decides, so a wrong oldLast cannot cut or pad the wrong entries.
    const qsizetype wanted = qMax<qsizetype>(newLast + 1, 0);
    while (arr.size() > wanted)
        arr.removeLast();
    while (arr.size() < wanted)
        arr.append(QString());
    return arr;
}

} // namespace Settings
