/*
 * Unit tests for the update check, from the raw answer text to what the user sees. An answer is
 * either the request URL, a line end and the body, or a one-line failure of the form error number,
 * space, message. `parseVersionAnswer` sorts that text into a failure, a rejected file or a
 * version file with its version line and notes. `VrfVerMaJ` reads the waiting answer from
 * `Fncts::TexteVerMaJ`, picks a dialog and opens a page through the `fakes()` dialog, sound and
 * desktop records. `init` resets those records and the `Fncts` flags before every test, because
 * the decision depends on `DrapMenu` and `AlertVerAjour`. The loopback tests send a real HTTP
 * request to a local server and parse what `VersionRequest` emits.
 */
#include "FnctsState.h"
#include "TestMain.h"
#include "UpdateCheck.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

using Platform::DiagBoxResult;
using TestSupport::fakes;

namespace {

// The only host whose https pages `isMakerPage` accepts in these tests; `VrfVerMaJ` receives it
// too, so a download page on any other host makes a file invalid.
const QString kHost = QStringLiteral("updates.example");
// Request URL that leads every answer built by `answer`; `historyPageFor` maps this exact URL to
// `kHistory`.
const QString kRequest = QStringLiteral("https://updates.example/Cardune/NtVers/Vorthanel_V.txt");
const QString kHistory = QStringLiteral("https://updates.example/Cardune/NtVers/Vorthanel_AffV.html");
// Download page line of a well-formed file: https on `kHost`, so it passes the maker-page check.
const QString kDownload = QStringLiteral("https://updates.example/telecharger");

// Dialog texts given to `VrfVerMaJ`; `decide` compares each shown message and button caption with
// these fields, so only their being distinct matters.
const Fncts::VerMaJTexts kTexts{
    QStringLiteral("Cette version est à jour."),
    QStringLiteral("Une nouvelle mise à jour est disponible."),
    QStringLiteral(
        "Impossible de vérifier les mises à jour pour le moment, veuillez vérifier votre connexion "
        "internet ou réessayer plus tard."),
    QStringLiteral("Ok"),
    QStringLiteral("Historique"),
    QStringLiteral("Site Web"),
    QStringLiteral("Fermer")};

// A reply answer: the request URL on the first line, then the body; a text not led by the URL,
// such as "99 Host not found", is read as the failure form instead.
QString answer(const QString& body)
{
    return kRequest + QLatin1Char('\n') + body;
}

// A valid version file: the title "Release Notes", the download page, the version line, then notes
// split at "-- ". For example, `goodFile("v.1.9.0")` parses to the version "v.1.9.0" and the notes
// "• Correction du tri\n• Nouvelle icône"; the trailing blank line adds nothing.
QString goodFile(const QString& version)
{
    return QStringLiteral("Release Notes\n%1\n%2\n-- Correction du tri -- Nouvelle icône\n\n")
        .arg(kDownload, version);
}

// Serves one canned reply per connection on 127.0.0.1; an empty reply means the server never answers.
class LoopbackServer : public QObject
{
public:
    explicit LoopbackServer(QByteArray reply) : reply_(std::move(reply))
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // Drains every queued connection in one signal, since several can be pending before
            // the slot runs.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The socket is the context object, so this handler is dropped when the socket is
                // destroyed.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Headers may arrive in several chunks, so bytes accumulate until the blank
                    // line that ends them; `request_` keeps everything received, across
                    // connections too.
                    request_ += socket->readAll();
                    // With an empty reply the socket stays open and silent, which makes the client
                    // reach its own time-out in the "time-out" row.
                    if (!request_.contains("\r\n\r\n") || reply_.isEmpty())
                        return;
                    socket->write(reply_);
                    // Closing after the write matches the "Connection: close" header that
                    // `httpReply` sends.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // No port is given, so the system picks a free one; `port()` reads it back for the endpoint.
    bool listen() { return server_.listen(QHostAddress::LocalHost); }
    quint16 port() const { return server_.serverPort(); }
    QByteArray request() const { return request_; }

private:
    QTcpServer server_;
    QByteArray reply_;
    QByteArray request_;
};

// Builds a complete HTTP/1.1 response whose Content-Length is the body's byte count; for example,
// a 10-byte body gives "Content-Length: 10", so the client knows where the body ends.
QByteArray httpReply(const char* status, const QByteArray& body)
{
    return QByteArray("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Before each test: no dialogs, beeps or opened URLs recorded, the program free (`DrapMenu`
    // true), the silent first-check mode (`AlertVerAjour` false) and no answer waiting.
    void init()
    {
        fakes().reset();
        Fncts::DrapMenu = true;
        Fncts::AlertVerAjour = false;
        Fncts::TexteVerMaJ.clear();
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("notes");
        // Kinds are stored as ints because the data columns are int; `parse` casts the parsed kind
        // to compare.
        const int failed = Fncts::VersionAnswer::RequestFailed;
        const int invalid = Fncts::VersionAnswer::NotAVersionFile;
        const int valid = Fncts::VersionAnswer::VersionFile;
        // Text without the request URL line is a failed request, whatever follows; version and
        // notes are not checked for failures.
        QTest::newRow("failure form")
            << QStringLiteral("99 Host not found") << failed << QString() << QString();
        QTest::newRow("empty answer") << QString() << failed << QString() << QString();
        // A reply with an empty body is a rejected file, not a failed request.
        QTest::newRow("empty body") << answer(QString()) << invalid << QString() << QString();
        QTest::newRow("plain file") << answer(goodFile(QStringLiteral("v.1.9.0"))) << valid
                                    << QStringLiteral("v.1.9.0")
                                    << QStringLiteral("• Correction du tri\n• Nouvelle icône");
        // CRLF line ends parse to the same version and notes as plain LF.
        QTest::newRow("CRLF line ends")
            << answer(goodFile(QStringLiteral("v.1.9.0")).replace(QLatin1String("\n"), QLatin1String("\r\n")))
            << valid << QStringLiteral("v.1.9.0") << QStringLiteral("• Correction du tri\n• Nouvelle icône");
        // A lone CR also separates lines, including the one after the request URL.
        QTest::newRow("CR line ends")
            << (kRequest + QLatin1Char('\r') +
                goodFile(QStringLiteral("v.2")).replace(QLatin1Char('\n'), QLatin1Char('\r')))
            << valid << QStringLiteral("v.2") << QStringLiteral("• Correction du tri\n• Nouvelle icône");
        // A lower-case "nextvers:" line is still recognised as an announcement; here it and the
        // line after it are skipped, so "V.1.9.0" is the version line, kept with its capital V.
        QTest::newRow("announcement skipped, in lower case")
            << answer(
                   QStringLiteral("Release Notes\n%1\nnextvers: 2.0\nbientôt\nV.1.9.0\n-- a").arg(kDownload))
            << valid << QStringLiteral("V.1.9.0") << QStringLiteral("• a");
        QTest::newRow("missing version line") << answer(QStringLiteral("Release Notes\n%1\n").arg(kDownload))
                                              << invalid << QString() << QString();
        // The title check fails, but the version line is still read from its place and reported.
        QTest::newRow("misspelt title") << answer(QStringLiteral("Release Note\n%1\nv.1").arg(kDownload))
                                        << invalid << QStringLiteral("v.1") << QString();
        // A plain http download page makes the file invalid even though the host matches.
        QTest::newRow("http download page")
            << answer(QStringLiteral("Release Notes\nhttp://updates.example/x\nv.1")) << invalid
            << QStringLiteral("v.1") << QString();
        // "Older versions" in the first line rejects the file before any version line is read, so
        // the version stays empty.
        QTest::newRow("Older versions inside line 1")
            << answer(QStringLiteral("Release Notes Older versions\n%1\nv.1").arg(kDownload)) << invalid
            << QString() << QString();
        // Notes stop at the "older versions" line, matched regardless of case, so only "• new"
        // remains.
        QTest::newRow("older notes cut")
            << answer(QStringLiteral("Release Notes\n%1\nv.1\n-- new\nolder VERSIONS\nv.0\n-- old")
                          .arg(kDownload))
            << valid << QStringLiteral("v.1") << QStringLiteral("• new");
        QTest::newRow("web error page") << answer(QStringLiteral("<html><body>404 Not Found</body></html>"))
                                        << invalid << QString() << QString();
        // The explicit length 4 keeps the embedded NUL in the body.
        QTest::newRow("binary body") << answer(QString::fromLatin1("\x01\x02\x00\x7f", 4)) << invalid
                                     << QString() << QString();
    }
    // The version line is checked for every kind but failures; notes only for valid version files.
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, version);
        QFETCH(QString, notes);
        const Fncts::VersionAnswer parsed = Fncts::parseVersionAnswer(text);
        QCOMPARE(int(parsed.kind), kind);
        if (kind != Fncts::VersionAnswer::RequestFailed) {
            QCOMPARE(parsed.versionLine, version);
            if (kind == Fncts::VersionAnswer::VersionFile)
                QCOMPARE(parsed.notes, notes);
        }
    }

    // A 4 Mi-character line after a valid header must still classify as a version file; no timer
    // is used here.
    void enormousAnswerIsReadQuickly()
    {
        const QString huge = answer(QStringLiteral("Release Notes\n%1\nv.1\n").arg(kDownload) +
                                    QString(4 * 1024 * 1024, QLatin1Char('x')));
        QCOMPARE(Fncts::parseVersionAnswer(huge).kind, Fncts::VersionAnswer::VersionFile);
    }

    // Only `kRequest` has a history page; another .txt URL on the same host gives an empty string.
    void historyPage()
    {
        QCOMPARE(Fncts::historyPageFor(kRequest), kHistory);
        QCOMPARE(Fncts::historyPageFor(QStringLiteral("https://updates.example/other.txt")), QString());
    }

    // Only https on exactly `kHost` is accepted, with the host compared regardless of case; a
    // longer host with `kHost` as its prefix, a user-information part, http and file URLs are all
    // refused.
    void makerPages_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https on the host") << kDownload << true;
        QTest::newRow("host in capitals") << QStringLiteral("https://UPDATES.example/x") << true;
        QTest::newRow("plain http") << QStringLiteral("http://updates.example/x") << false;
        QTest::newRow("another host") << QStringLiteral("https://updates.example.evil.test/x") << false;
        QTest::newRow("user information") << QStringLiteral("https://updates.example@evil.test/x") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    }
    void makerPages()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(Fncts::isMakerPage(QUrl(url, QUrl::StrictMode), kHost), allowed);
        // With an empty host nothing is a maker page, whatever the URL.
        QVERIFY(!Fncts::isMakerPage(QUrl(url, QUrl::StrictMode), QString()));
    }

    // Each row: the answer, the mode, the button the user presses, and what the check must do.
    void decide_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<int>("press");
        QTest::addColumn<QString>("message"); // empty: no dialog
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("opened");

        // Icons compare as ints with the recorded dialog's `icon`.
        const int note = Platform::MessageRequest::Note;
        const int caution = Platform::MessageRequest::Caution;
        // Caption order is action, cancel, alternate. A new version maps the web site to action
        // and history to alternate; an up-to-date answer maps Ok to action and history to cancel,
        // which is why `DiagCancel` opens the history page in the "same version" rows.
        const QStringList newButtons{kTexts.btnWebSite, kTexts.btnClose, kTexts.btnHistory};
        const QStringList sameButtons{kTexts.btnOk, kTexts.btnHistory, QString()};
        const QStringList okButton{kTexts.btnOk, QString(), QString()};
        const QString newer = answer(goodFile(QStringLiteral("v.1.9.0")));
        // "V.1.8.5" must count as the running "1.8.5" despite the capital V.
        const QString same = answer(goodFile(QStringLiteral("V.1.8.5")));
        // The explanation is the version line followed by the notes.
        const QString newExplanation = QStringLiteral("v.1.9.0\n• Correction du tri\n• Nouvelle icône");

        // Automatic mode shows nothing for a failure; `press` 0 is never consumed because no
        // dialog opens.
        QTest::newRow("automatic, failed request: silent")
            << QStringLiteral("3 Host updates.example not found") << false << 0 << QString() << QString()
            << QStringList() << 0 << 0 << QString();
        // From the menu, a failure shows `cannotCheck` with "Server Error " and the failure text,
        // a caution icon, one beep and only Ok.
        QTest::newRow("menu, failed request")
            << QStringLiteral("3 Host updates.example not found") << true << 1 << kTexts.cannotCheck
            << QStringLiteral("Server Error 3 Host updates.example not found") << okButton << caution << 1
            << QString();
        QTest::newRow("automatic, error page: silent")
            << answer(QStringLiteral("<html>404</html>")) << false << 0 << QString() << QString()
            << QStringList() << 0 << 0 << QString();
        // A rejected file shows the same dialog as a failure but with no explanation.
        QTest::newRow("menu, error page")
            << answer(QStringLiteral("<html>404</html>")) << true << 1 << kTexts.cannotCheck << QString()
            << okButton << caution << 1 << QString();
        // A download page on another host rejects the whole file, so no new version is offered.
        QTest::newRow("menu, download page on another host")
            << answer(QStringLiteral("Release Notes\nhttps://evil.test/x\nv.9")) << true << 1
            << kTexts.cannotCheck << QString() << okButton << caution << 1 << QString();
        // An automatic check that finds a new version beeps once, and the action button opens the
        // download page.
        QTest::newRow("automatic, new version: beep, web site")
            << newer << false << int(Platform::DiagAction) << kTexts.newVersion << newExplanation
            << newButtons << note << 1 << kDownload;
        // From the menu there is no beep; the alternate button opens the history page.
        QTest::newRow("menu, new version: history")
            << newer << true << int(Platform::DiagAlternate) << kTexts.newVersion << newExplanation
            << newButtons << note << 0 << kHistory;
        QTest::newRow("new version, closed")
            << newer << true << int(Platform::DiagCancel) << kTexts.newVersion << newExplanation << newButtons
            << note << 0 << QString();
        QTest::newRow("new version, dialog closed without a button")
            << newer << true << int(Platform::DiagNone) << kTexts.newVersion << newExplanation << newButtons
            << note << 0 << QString();
        // Any version line that differs from the running one is announced as new, even an older
        // one.
        QTest::newRow("older version counts as new")
            << answer(goodFile(QStringLiteral("v.1.0"))) << true << int(Platform::DiagCancel)
            << kTexts.newVersion << QStringLiteral("v.1.0\n• Correction du tri\n• Nouvelle icône")
            << newButtons << note << 0 << QString();
        // An up-to-date automatic check stays silent.
        QTest::newRow("automatic, same version: silent")
            << same << false << 0 << QString() << QString() << QStringList() << 0 << 0 << QString();
        QTest::newRow("menu, same version: ok")
            << same << true << int(Platform::DiagAction) << kTexts.upToDate << QStringLiteral("V.1.8.5")
            << sameButtons << note << 0 << QString();
        QTest::newRow("menu, same version: history")
            << same << true << int(Platform::DiagCancel) << kTexts.upToDate << QStringLiteral("V.1.8.5")
            << sameButtons << note << 0 << kHistory;
        QTest::newRow("same version, dialog closed without a button")
            << same << true << int(Platform::DiagNone) << kTexts.upToDate << QStringLiteral("V.1.8.5")
            << sameButtons << note << 0 << QString();
    }
    void decide()
    {
        QFETCH(QString, text);
        QFETCH(bool, alert);
        QFETCH(int, press);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        QFETCH(QStringList, buttons);
        QFETCH(int, icon);
        QFETCH(int, beeps);
        QFETCH(QString, opened);

        // `VrfVerMaJ` takes its input from these globals, not from its parameters.
        Fncts::TexteVerMaJ = text;
        Fncts::AlertVerAjour = alert;
        // The fake dialog returns this queued result when it is shown; rows without a dialog leave
        // it queued until the next `init` reset.
        fakes().dialogs.answers.enqueue(DiagBoxResult(press));

        // False here means the answer was handled; `busyProgramLeavesTheAnswerWaiting` shows the
        // true case.
        QVERIFY(!Fncts::VrfVerMaJ(QStringLiteral("1.8.5"), kTexts, kHost));

        const auto& shown = fakes().dialogs.messages;
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(shown.first().message, message);
            QCOMPARE(shown.first().explanation, explanation);
            QCOMPARE((QStringList{shown.first().actionCaption, shown.first().cancelCaption,
                                  shown.first().alternateCaption}),
                     buttons);
            QCOMPARE(shown.first().icon, icon);
            // Every dialog is shown without a parent window.
            QVERIFY(!shown.first().window);
        }
        QCOMPARE(fakes().sounds.beeps, beeps);
        const QList<QUrl> expectedUrls = opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)};
        QCOMPARE(fakes().desktop.openedUrls, expectedUrls);
        // After any handled answer the check has left the silent mode, freed the program, closed
        // its dialog flag and consumed the answer.
        QVERIFY(Fncts::AlertVerAjour);
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(!Fncts::DrapDiagBox);
        QVERIFY(Fncts::TexteVerMaJ.isEmpty());
    }

    // While `DrapMenu` is false the check returns true and changes nothing, so the answer stays in
    // `TexteVerMaJ` for a later call.
    void busyProgramLeavesTheAnswerWaiting()
    {
        Fncts::DrapMenu = false;
        Fncts::TexteVerMaJ = answer(goodFile(QStringLiteral("v.1.9.0")));
        QVERIFY(Fncts::VrfVerMaJ(QStringLiteral("1.8.5"), kTexts, kHost));
        QVERIFY(!Fncts::AlertVerAjour);
        QVERIFY(!Fncts::DrapMenu);
        QVERIFY(!Fncts::TexteVerMaJ.isEmpty());
        QVERIFY(fakes().dialogs.messages.isEmpty());
    }

    // The first call runs with `AlertVerAjour` false and shows nothing; it sets the flag, so the
    // same answer a second time shows "up to date".
    void onlyTheFirstCheckIsSilent()
    {
        Fncts::TexteVerMaJ = answer(goodFile(QStringLiteral("v.1.8.5")));
        QVERIFY(!Fncts::VrfVerMaJ(QStringLiteral("1.8.5"), kTexts, kHost));
        QVERIFY(fakes().dialogs.messages.isEmpty());
        Fncts::TexteVerMaJ = answer(goodFile(QStringLiteral("v.1.8.5")));
        QVERIFY(!Fncts::VrfVerMaJ(QStringLiteral("1.8.5"), kTexts, kHost));
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QCOMPARE(fakes().dialogs.messages.first().message, kTexts.upToDate);
    }

    // CR and LF are removed, not replaced, so "Connexion\r\nrefusée\n" with code 5 becomes the
    // single line "5 Connexionrefusée"; a line end would break the one-line failure form.
    void failureAnswerHasNoLineEnd()
    {
        QCOMPARE(Fncts::versionAnswerFromError(5, QStringLiteral("Connexion\r\nrefusée\n")),
                 QStringLiteral("5 Connexionrefusée"));
    }

    // The invalid byte 0xFF is dropped from the UTF-8 body rather than replaced, and the request
    // URL line is put in front.
    void damagedBodyIsRepaired()
    {
        const QString text = Fncts::versionAnswerFromBody(QUrl(kRequest), QByteArray("Release Notes\xFF\nx"));
        QCOMPARE(text, kRequest + QStringLiteral("\nRelease Notes\nx"));
    }

    // The request against a server of the test's own on 127.0.0.1.
    void loopback_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected"); // the version line, or the failure's error number
        QTest::addColumn<int>("timeoutMs");
        QTest::newRow("good reply") << httpReply("200 OK", goodFile(QStringLiteral("v.1.9.0")).toUtf8())
                                    << int(Fncts::VersionAnswer::VersionFile) << QStringLiteral("v.1.9.0")
                                    << 5000;
        QTest::newRow("error page") << httpReply("404 Not Found", "<html><body>Not found</body></html>")
                                    << int(Fncts::VersionAnswer::NotAVersionFile) << QString() << 5000;
        // The silent server and a 300 ms limit give a failure starting with the `TimeoutError`
        // number and a space.
        QTest::newRow("time-out") << QByteArray() << int(Fncts::VersionAnswer::RequestFailed)
                                  << QStringLiteral("%1 ").arg(QNetworkReply::TimeoutError) << 300;
        // A 70000-byte padding pushes the body past 64 KiB (65536 bytes), so the request fails
        // with the `UnknownContentError` number instead of parsing.
        QTest::newRow("reply over 64 KiB")
            << httpReply("200 OK", goodFile(QStringLiteral("v.1.9.0")).toUtf8() + QByteArray(70000, 'x'))
            << int(Fncts::VersionAnswer::RequestFailed)
            << QStringLiteral("%1 ").arg(QNetworkReply::UnknownContentError) << 5000;
    }
    void loopback()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QFETCH(int, timeoutMs);
        LoopbackServer server(reply);
        QVERIFY(server.listen());
        const auto endpoint = Fncts::VersionRequest::Endpoint::loopback(
            server.port(), QStringLiteral("/Cardune/NtVers/Vorthanel_V.txt"), timeoutMs);
        Fncts::VersionRequest request(endpoint);
        QSignalSpy spy(&request, &Fncts::VersionRequest::answered);
        QVERIFY(request.start());
        // Ten seconds is well above the longest time-out used in the rows.
        QVERIFY(spy.wait(10000));
        QTest::qWait(50); // no second answer
        QCOMPARE(spy.size(), 1);
        const QString text = spy.first().first().toString();
        const Fncts::VersionAnswer parsed = Fncts::parseVersionAnswer(text);
        QCOMPARE(int(parsed.kind), kind);
        // The server must have received a plain GET for the configured path.
        QVERIFY(server.request().startsWith("GET /Cardune/NtVers/Vorthanel_V.txt HTTP/1.1\r\n"));
        if (kind == Fncts::VersionAnswer::RequestFailed) {
            // A failure must stay a single line that starts with the expected error number.
            QVERIFY2(text.startsWith(expected) && !text.contains(QLatin1Char('\n')), qPrintable(text));
        } else {
            QCOMPARE(parsed.requestUrl,
                     QStringLiteral("http://127.0.0.1:%1/Cardune/NtVers/Vorthanel_V.txt").arg(server.port()));
            QCOMPARE(parsed.versionLine, expected);
        }
    }

    // Only meaningful in a build with no update host, where `start` returns false.
    void noHostNoRequest()
    {
        if (!Fncts::updateHost().isEmpty())
            QSKIP("this build has an update host");
        Fncts::VersionRequest request;
        QSignalSpy spy(&request, &Fncts::VersionRequest::answered);
        // Even a refused start emits `answered`, with a failure text, so a caller waiting for the
        // signal still gets an answer.
        QVERIFY(!request.start());
        QVERIFY(spy.wait(1000));
        QCOMPARE(Fncts::parseVersionAnswer(spy.first().first().toString()).kind,
                 Fncts::VersionAnswer::RequestFailed);
    }
};

VORTHANEL_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
