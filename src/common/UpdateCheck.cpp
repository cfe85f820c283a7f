/*
 * Checks whether a newer release exists. VersionRequest fetches a version file with a size cap and
 * an overall deadline, then emits one answer string: either the request URL on the first line
 * followed by the body, or a single error line. parseVersionAnswer splits such a string into
 * download page, version line and notes. VrfVerMaJ reads the stored answer in TexteVerMaJ,
 * compares its version with the application's and shows the matching dialog, opening pages only on
 * the maker's host.
 */
#include "UpdateCheck.h"

#include "Dialogs.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FnctsText.h"
#include "Seams.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

#ifndef VORTHANEL_UPDATE_HOST
#define VORTHANEL_UPDATE_HOST ""
#endif

namespace Fncts {

namespace {

const QString kVersionPath = QStringLiteral("/Cardune/NtVers/Vorthanel_V.txt");

bool beginsWith(const QString& line, const char* prefix)
{
    // Case is ignored, so "release notes" or "V." also match.
    return line.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

QString lineAt(const QStringList& lines, qsizetype index)
{
    // A missing line reads as empty, so a short body fails the format test instead of reading past
    // the list.
    return index < lines.size() ? lines.at(index) : QString();
}

// Application-modal (no parent), the other windows blocked, as every message of the program.
int showDialog(const QString& message, const QString& explanation, int icon, const QString& action,
               const QString& cancel = {}, const QString& alternate = {})
{
    return MyDialogBox(message, explanation, action, cancel, alternate, icon, nullptr, true);
}

// A page taken from the answer is opened only on the maker's host over https; anything else is refused.
void openMakerPage(const QString& address, const QString& host)
{
    // StrictMode leaves a malformed address invalid, which isMakerPage then refuses.
    const QUrl url(address, QUrl::StrictMode);
    if (!isMakerPage(url, host)) {
        BeepNbT(1);
        return;
    }
    Platform::desktop().openUrl(url);
}

} // namespace

namespace {

std::optional<QString>& hostOverride()
{
    // Holds no value until overrideUpdateHost sets one; while it holds a value, that value
    // replaces the build's host.
    static std::optional<QString> host;
    return host;
}

} // namespace

QString updateHost()
{
    return hostOverride() ? *hostOverride() : QStringLiteral(VORTHANEL_UPDATE_HOST);
}

void overrideUpdateHost(const std::optional<QString>& host)
{
    // Passing no value goes back to the build's host.
    hostOverride() = host;
}

bool isMakerPage(const QUrl& url, const QString& host)
{
    // An empty host refuses every page, and a page carrying a user name or password is refused
    // even on the right host.
    return !host.isEmpty() && url.isValid() && url.scheme() == QLatin1String("https") &&
           url.userInfo().isEmpty() && url.host().compare(host, Qt::CaseInsensitive) == 0;
}

QString versionAnswerFromBody(const QUrl& requestUrl, const QByteArray& body)
{
    // The request URL goes on the first line and the decoded body after it; parseVersionAnswer
    // reads them back in that order.
    return QString::fromLatin1(requestUrl.toEncoded()) + QLatin1Char('\n') + decodeProgramText(body);
}

QString versionAnswerFromError(int errorNumber, const QString& message)
{
    // Line ends are removed so the answer stays one line. Error 3 with "Host\nnot found" gives "3
    // Hostnot found", which parseVersionAnswer takes as RequestFailed.
    QString flat = message;
    flat.remove(QLatin1Char('\r'));
    flat.remove(QLatin1Char('\n'));
    return QString::number(errorNumber) + QLatin1Char(' ') + flat;
}

VersionAnswer parseVersionAnswer(const QString& answer)
{
    VersionAnswer out;
    QString text = answer;
    // All line ends become \n first, so the split at the first line and the line indexes hold for
    // files with any line ending.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
    if (firstEnd < 0) {
        out.kind = VersionAnswer::RequestFailed;
        return out;
    }
    out.requestUrl = text.left(firstEnd);
    QString body = text.mid(firstEnd + 1);
    // Everything from the first "Older versions" on is dropped, so only the latest notes are
    // shown.
    const qsizetype older = body.indexOf(QLatin1String("Older versions"), 0, Qt::CaseInsensitive);
    if (older >= 0)
        body.truncate(older);

    const QStringList lines = body.split(QLatin1Char('\n'));
    const qsizetype versionIndex = beginsWith(lineAt(lines, 2), "NextVers:") ? 4 : 2;
    out.downloadPage = lineAt(lines, 1);
    out.versionLine = lineAt(lines, versionIndex);

    QString notes = lines.mid(versionIndex + 1).join(QLatin1Char('\n'));
    while (notes.endsWith(QLatin1Char('\n')))
        notes.chop(1);
    // Items are marked by "-- ". "-- a -- b" first becomes "-- a\n• b", then its first "-- "
    // becomes "• ", giving "• a\n• b".
    notes.replace(QLatin1String(" -- "), QStringLiteral("\n• "));
    const qsizetype firstItem = notes.indexOf(QLatin1String("-- "));
    if (firstItem >= 0)
        notes.replace(firstItem, 3, QStringLiteral("• "));
    out.notes = notes;

    // Only a body with all three markers counts as a version file; anything else, an error page
    // included, is NotAVersionFile.
    const bool valid = beginsWith(lineAt(lines, 0), "Release Notes") &&
                       beginsWith(out.downloadPage, "https://") && beginsWith(out.versionLine, "v.");
    out.kind = valid ? VersionAnswer::VersionFile : VersionAnswer::NotAVersionFile;
    return out;
}

QString historyPageFor(const QString& requestUrl)
{
    const QLatin1String tail("_V.txt");
    // For "…/x_V.txt" this gives "…/x_AffV.html". Any other ending gives an empty address, which
    // openMakerPage refuses with a beep.
    if (!requestUrl.endsWith(tail))
        return {};
    return requestUrl.chopped(tail.size()) + QLatin1String("_AffV.html");
}

bool VrfVerMaJ(const QString& appVersion, const QString& txtUpToDate, const QString& txtNewVersion,
               const QString& txtCannotCheck, const QString& btnOk, const QString& btnHistory,
               const QString& btnWebSite, const QString& btnClose)
{
    return VrfVerMaJ(
        appVersion,
        VerMaJTexts{txtUpToDate, txtNewVersion, txtCannotCheck, btnOk, btnHistory, btnWebSite, btnClose},
        updateHost());
}

bool VrfVerMaJ(const QString& appVersion, const VerMaJTexts& texts, const QString& makerHost)
{
    // DrapMenu is held down for the whole check. If it is already down, the call returns true at
    // once and does nothing.
    if (!DrapMenu)
        return true;
    DrapMenu = false;

    const VersionAnswer answer = parseVersionAnswer(TexteVerMaJ);
    // A file whose download page lies elsewhere is not the maker's: it is refused like a damaged one.
    const bool fromMaker = answer.kind == VersionAnswer::VersionFile &&
                           isMakerPage(QUrl(answer.downloadPage, QUrl::StrictMode), makerHost);

    // A failed request, or a file not from the maker, is shown only when AlertVerAjour holds;
    // otherwise it passes silently.
    if (answer.kind == VersionAnswer::RequestFailed || !fromMaker) {
        if (AlertVerAjour) {
            BeepNbT(1);
            const QString explanation = answer.kind == VersionAnswer::RequestFailed
                                            ? QStringLiteral("Server Error ") + TexteVerMaJ
                                            : QString();
            showDialog(texts.cannotCheck, explanation, IconCaution, texts.btnOk);
        }
    } else if (answer.versionLine.compare(QLatin1String("v.") + appVersion, Qt::CaseInsensitive) != 0) {
        // Any version line other than "v." plus appVersion, compared without case, counts as new,
        // so "2.1" matches "V.2.1". The beep sounds only when AlertVerAjour was down.
        if (!AlertVerAjour)
            BeepNbT(1);
        AlertVerAjour = true;
        const auto choice =
            showDialog(texts.newVersion, answer.versionLine + QLatin1Char('\n') + answer.notes, IconNote,
                       texts.btnWebSite, texts.btnClose, texts.btnHistory);
        // Each button is mapped on its own: a dialog closed without a button opens nothing.
        if (choice == Platform::DiagAction)
            openMakerPage(answer.downloadPage, makerHost);
        else if (choice == Platform::DiagAlternate)
            openMakerPage(historyPageFor(answer.requestUrl), makerHost);
    } else if (AlertVerAjour) {
        const auto choice =
            showDialog(texts.upToDate, answer.versionLine, IconNote, texts.btnOk, texts.btnHistory);
        // In this dialog the history button sits in the cancel place, so DiagCancel opens the
        // history page.
        if (choice == Platform::DiagCancel)
            openMakerPage(historyPageFor(answer.requestUrl), makerHost);
    }

    // Every path ends here: the flag is set, the stored answer is emptied, DrapMenu is put back,
    // and false is returned.
    AlertVerAjour = true;
    TexteVerMaJ.clear();
    DrapMenu = true;
    return false;
}

VersionRequest::Endpoint VersionRequest::Endpoint::configured()
{
    const QString host = updateHost();
    // Without a host the endpoint gets an empty URL, and start then answers with an error instead
    // of sending anything.
    if (host.isEmpty())
        return Endpoint(QUrl(), kTimeoutMs);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(kVersionPath);
    return Endpoint(url, kTimeoutMs);
}

VersionRequest::Endpoint VersionRequest::Endpoint::loopback(quint16 port, const QString& path, int timeoutMs)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QHostAddress(QHostAddress::LocalHost).toString());
    url.setPort(port);
    // A path without a leading slash gets one: "ver.txt" becomes "/ver.txt".
    url.setPath(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
    return Endpoint(url, timeoutMs);
}

VersionRequest::VersionRequest(QObject* parent) : VersionRequest(Endpoint::configured(), parent) {}

VersionRequest::VersionRequest(const Endpoint& endpoint, QObject* parent)
    : QObject(parent), endpoint_(endpoint)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        // The flag is set before the abort, so when the abort ends the reply through onFinished,
        // the answer is a time-out.
        timedOut_ = true;
        if (reply_)
            reply_->abort();
    });
}

bool VersionRequest::start()
{
    // A request runs only once; a second start returns false and sends nothing.
    if (started_)
        return false;
    started_ = true;
    if (!endpoint_.url().isValid()) {
        // Answered later, as a reply would be, so callers handle one road.
        QMetaObject::invokeMethod(
            this,
            [this] {
                finish(versionAnswerFromError(QNetworkReply::ProtocolUnknownError,
                                              QStringLiteral("No update host in this build")));
            },
            Qt::QueuedConnection);
        return false;
    }
    // Loopback traffic never leaves the machine, and no proxy could reach it.
    if (QHostAddress(endpoint_.url().host()).isLoopback())
        manager_.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(endpoint_.url());
    // Redirects are followed only when they do not go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(endpoint_.timeoutMs());
    reply_ = manager_.get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &VersionRequest::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &VersionRequest::onFinished);
    // The transfer time-out counts only silence; this one bounds the whole request.
    deadline_.start(endpoint_.timeoutMs());
    return true;
}

void VersionRequest::onReadyRead()
{
    if (!reply_ || tooLarge_)
        return;
    // At most one byte more than kMaxBytes is kept; that extra byte alone shows the reply is too
    // large, and the abort ends it.
    body_ += reply_->read(kMaxBytes + 1 - body_.size());
    if (body_.size() > kMaxBytes) {
        tooLarge_ = true;
        reply_->abort();
    }
}

void VersionRequest::onFinished()
{
    deadline_.stop();
    if (!reply_ || done_)
        return;
    // Data still waiting when the reply finishes is read here, unless the reply was cut short by
    // the size cap or the deadline.
    if (!tooLarge_ && !timedOut_)
        onReadyRead();
    if (tooLarge_) {
        finish(versionAnswerFromError(QNetworkReply::UnknownContentError,
                                      QStringLiteral("Reply larger than %1 bytes").arg(kMaxBytes)));
        return;
    }
    const QNetworkReply::NetworkError error = reply_->error();
    // An abort by the deadline arrives as a cancel, so the flag and both error codes give the same
    // time-out answer.
    if (timedOut_ || error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        finish(versionAnswerFromError(QNetworkReply::TimeoutError, QStringLiteral("Request timed out")));
        return;
    }
    // An error page sent by the host is read as a body: it fails the format test.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (error == QNetworkReply::NoError || status >= 400)
        finish(versionAnswerFromBody(endpoint_.url(), body_));
    else
        finish(versionAnswerFromError(error, reply_->errorString()));
}

void VersionRequest::finish(const QString& answer)
{
    // done_ makes answered fire once, even when the queued error, the deadline and finished could
    // each lead here.
    if (done_)
        return;
    done_ = true;
    deadline_.stop();
    if (reply_)
        reply_->deleteLater();
    Q_EMIT answered(answer);
}

} // namespace Fncts
