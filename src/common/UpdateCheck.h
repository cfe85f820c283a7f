#pragma once
// The update check: the request for the maker's version file (HTTPS with certificate checks, no redirect to
// a less safe address, at most 64 KiB, a time-out), the reading of its answer and the decision of
// VrfVerMaJ (which dialog, which page). Storing the answer and re-arming the timer are the main window's.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class QNetworkReply;

namespace Fncts {

// The maker's web host of this build (the VORTHANEL_UPDATE_HOST build option); empty: no request is sent.
QString updateHost();
// Tests stand in another host (an empty one included); nullopt returns to the build's.
void overrideUpdateHost(const std::optional<QString>& host);

// True for an https address on the given host (without user information); the only addresses the check
// ever opens.
bool isMakerPage(const QUrl& url, const QString& host);

// The two forms of the answer stored in TexteVerMaJ.
QString versionAnswerFromBody(const QUrl& requestUrl, const QByteArray& body);
QString versionAnswerFromError(int errorNumber, const QString& message);

// What an answer says once read.
struct VersionAnswer
{
    enum Kind { RequestFailed, NotAVersionFile, VersionFile };
    Kind kind = NotAVersionFile;
    QString requestUrl;
    QString downloadPage; // line 2, whole
    QString versionLine;
    QString notes; // with one "• " item a line
};

VersionAnswer parseVersionAnswer(const QString& answer);

// The request URL with "_V.txt" replaced by "_AffV.html"; empty when it does not end so.
QString historyPageFor(const QString& requestUrl);

struct VerMaJTexts
{
    QString upToDate;
    QString newVersion;
    QString cannotCheck;
    QString btnOk;
    QString btnHistory;
    QString btnWebSite;
    QString btnClose;
};

// Reads TexteVerMaJ and reports as AlertVerAjour says. True: the program is busy, try again later (nothing
// changed). False: the answer has been handled and cleared, AlertVerAjour and DrapMenu are True.
bool VrfVerMaJ(const QString& appVersion, const QString& txtUpToDate, const QString& txtNewVersion,
               const QString& txtCannotCheck, const QString& btnOk, const QString& btnHistory,
               const QString& btnWebSite, const QString& btnClose);
// The same, opening pages only on makerHost.
bool VrfVerMaJ(const QString& appVersion, const VerMaJTexts& texts, const QString& makerHost);

// One GET of the version file. It always ends with exactly one answered() signal, in one of the two answer
// forms; a build without update host sends nothing and answers with a failure.
class VersionRequest : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 64 * 1024;
    static constexpr int kTimeoutMs = 10000;

    // Where the request goes: the maker's file over https, or (for tests) plain http on 127.0.0.1, which
    // never leaves the machine. No other address can be built.
    class Endpoint
    {
    public:
        static Endpoint configured();
        static Endpoint loopback(quint16 port, const QString& path, int timeoutMs);
        QUrl url() const { return url_; }
        int timeoutMs() const { return timeoutMs_; }

    private:
        Endpoint(QUrl url, int timeoutMs) : url_(std::move(url)), timeoutMs_(timeoutMs) {}
        QUrl url_;
        int timeoutMs_;
    };

    explicit VersionRequest(QObject* parent = nullptr);
    VersionRequest(const Endpoint& endpoint, QObject* parent = nullptr);

    // False when nothing was sent (no update host, or already started); answered() still comes.
    bool start();

Q_SIGNALS:
    void answered(const QString& answer);

private:
    void onReadyRead();
    void onFinished();
    void finish(const QString& answer);

    Endpoint endpoint_;
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
    QByteArray body_;
    bool started_ = false;
    bool done_ = false;
    bool tooLarge_ = false;
    bool timedOut_ = false;
};

} // namespace Fncts
