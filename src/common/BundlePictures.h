#pragma once
// The pictures of the program's resources: the application icon and the badge in its light and dark
// forms. Each accessor keeps the picture once it has loaded; where and when it is drawn is the caller's.

#include <QImage>

namespace Fncts {

// The same object on every call once loaded; null while the picture cannot be loaded (tried again next call).
const QImage* IconApp_128();
const QImage* Cardune_Logo_Lm();
const QImage* Cardune_Logo_Dm();

// The badge for the appearance at the moment of painting.
const QImage* CarduneLogoFor(bool darkAppearance);

} // namespace Fncts
