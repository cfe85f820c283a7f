/*
 * Composes the About window's texts and links from the build's version and description and from
 * the update host that this build names. Every maker address and page is built on that host, and
 * each comes back empty when the host is empty.
 */
#include "AboutTexts.h"

#include "MenuDesign.h"
#include "UpdateCheck.h"

namespace Shell {

namespace {

// The path already starts with "/" and is appended directly to the host. StrictMode makes an
// ill-formed result an invalid QUrl rather than a silently repaired one.
QUrl makerPage(const QString& pathAndQuery)
{
    const QString host = Fncts::updateHost();
    if (host.isEmpty())
        return {};
    return QUrl(QStringLiteral("https://") + host + pathAndQuery, QUrl::StrictMode);
}

} // namespace

QString buildLine(const QString& version, const Localisation::BuildInfo& build)
{
    return productName() + QStringLiteral(" v.") + version + QStringLiteral(" built for ") +
           Localisation::buildDescription(QStringLiteral(" with "), build) + QStringLiteral(" on ") +
           build.stamp;
}

QString mailSubject(const QString& version, const Localisation::BuildInfo& build)
{
    return QStringLiteral("About ") + buildLine(version, build);
}

QUrl mailLink(const QString& address, const QString& subject)
{
    // Both parts are percent-encoded as components, so a "?" or "&" in the subject cannot begin a
    // new query field.
    const QByteArray encoded =
        "mailto:" + QUrl::toPercentEncoding(address) + "?Subject=" + QUrl::toPercentEncoding(subject);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QString makerWebAddress()
{
    const QString host = Fncts::updateHost();
    return host.isEmpty() ? QString() : QStringLiteral("https://") + host + QLatin1Char('/');
}

QString makerMailAddress()
{
    const QString host = Fncts::updateHost();
    return host.isEmpty() ? QString() : QStringLiteral("info@") + host;
}

QString devToolWebAddress()
{
    return QStringLiteral("https://www.qt.io/");
}

QUrl helpPageUrl()
{
    return makerPage(QStringLiteral("/Cardune/PgAide/Vorthanel_FAQ.html"));
}

QUrl donationPageUrl()
{
    return makerPage(QStringLiteral("/site/PayPage.html?Vorthanel"));
}

bool releasedInside(const QPoint& p, const QSize& s)
{
    // The point is relative to the control, so a release exactly at the width or height still
    // counts.
    return p.x() >= 0 && p.y() >= 0 && p.x() <= s.width() && p.y() <= s.height();
}

} // namespace Shell
