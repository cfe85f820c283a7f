/*
 * Loads each resource picture from :/pictures/ on first use and keeps it in a function-local
 * optional for the rest of the run. A failed load keeps nothing, so the next call tries again.
 */
#include "BundlePictures.h"

#include <optional>

namespace Fncts {

namespace {

const QImage* loadOnce(std::optional<QImage>& kept, const char* name)
{
    if (!kept) {
        QImage image(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
        if (image.isNull())
            return nullptr;
        kept = std::move(image);
    }
    return &*kept;
}

} // namespace

const QImage* IconApp_128()
{
    static std::optional<QImage> kept;
    return loadOnce(kept, "IconApp_128");
}

const QImage* Cardune_Logo_Lm()
{
    static std::optional<QImage> kept;
    return loadOnce(kept, "Cardune_Logo_Lm");
}

const QImage* Cardune_Logo_Dm()
{
    static std::optional<QImage> kept;
    return loadOnce(kept, "Cardune_Logo_Dm");
}

const QImage* CarduneLogoFor(bool darkAppearance)
{
    return darkAppearance ? Cardune_Logo_Dm() : Cardune_Logo_Lm();
}

} // namespace Fncts
