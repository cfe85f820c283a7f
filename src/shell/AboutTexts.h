#pragma once
// What the About window and the application commands compose: the build line and mail subject, the mail
// link, the maker's addresses and pages, and the rule that a click counts when it is released inside its
// control. Showing them and opening the links is WinInfos' and AppCommands'.

#include "ComposedTexts.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QUrl>

namespace Shell {

// "Vorthanel v.1.8.5 built for Linux x86-64 with Qt 6.4.2 on <stamp>": what an Option-click on the
// version label copies.
QString buildLine(const QString& version,
                  const Localisation::BuildInfo& build = Localisation::currentBuild());
// "About " followed by the build line.
QString mailSubject(const QString& version,
                    const Localisation::BuildInfo& build = Localisation::currentBuild());

// "mailto:" + E(address) + "?Subject=" + E(subject), E being percent-encoding as a URL component (the
// address too, so its "@" is "%40").
QUrl mailLink(const QString& address, const QString& subject);

// The maker's web address and contact address shown by the About window, on the maker's host of this
// build (empty when the build names none: no address is made up), and the site of the toolkit's maker.
QString makerWebAddress();
QString makerMailAddress();
QString devToolWebAddress();

// The help page and the donation page on the maker's host; empty when this build names no host.
QUrl helpPageUrl();
QUrl donationPageUrl();

// Both edges count as inside.
bool releasedInside(const QPoint& position, const QSize& size);

} // namespace Shell
