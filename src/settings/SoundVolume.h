#pragma once
// Keeps the volume of the program's five sounds and sets it on them through the sound seam, and makes a
// replacement list as long as its find list. Playing the sounds and editing the lists belong to others.

#include <QStringList>

namespace Settings {

class SoundVolume
{
public:
    // With apply false, the stored volume (0 until a volume was applied). With apply true, stores vol,
    // or 80 when vol lies outside 0..100, sets it on the five sounds and returns it.
    qint16 DefVolSon(qint16 vol, bool apply);

    // The volume that DefVolSon stores for vol.
    static qint16 inRange(qint64 vol);

private:
    qint16 stored_ = 0;
};

// The program's one stored volume.
SoundVolume& soundVolume();

// Makes arr end at index newLast, dropping entries from its end or adding "" entries, and returns it.
// Equal indexes change nothing and report a self-check message, as no caller should ask for that.
QStringList& ModifNbEltsTab(QStringList& arr, qsizetype newLast, qsizetype oldLast);

} // namespace Settings
