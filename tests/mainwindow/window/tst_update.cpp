// The update-check reply against a server on 127.0.0.1: the answer stored for the check, the reply timer
// and its retry every second while the program is busy.

#include "Localisation.h"
#include "UpdateReply.h"
#include "WindowTestSupport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace MainWindow;
using TestSupport::fakes;

namespace {

const QString kPath = QStringLiteral("/Cardune/NtVers/Vorthanel_V.txt");

// Answers every request with one fixed HTTP response, then closes the connection.
class LocalServer final : public QObject
{
public:
    // listen on LocalHost without a port lets the system choose one, which port() then reports.
    // Each socket is deleted once it disconnects.
    explicit LocalServer(QByteArray response) : response_(std::move(response))
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request_ += socket->readAll();
                    // Incoming bytes are gathered until the blank line that ends the HTTP headers,
                    // so a request split over several reads is not answered before its headers
                    // end.
                    if (!request_.contains("\r\n\r\n"))
                        return;
                    // requests counts the answers written; retriesWhileBusyThenReports expects 2
                    // after two sends.
                    ++requests;
                    socket->write(response_);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }

    int requests = 0;

private:
    QTcpServer server_;
    QByteArray response_;
    QByteArray request_;
};

// Builds a full reply with Connection: close and a Content-Length taken from the body. Example:
// 200, "OK", "hi" gives Content-Length: 2.
QByteArray httpResponse(int status, const QByteArray& reason, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

Fncts::VersionRequest::Endpoint endpointOn(quint16 port)
{
    return Fncts::VersionRequest::Endpoint::loopback(port, kPath, 5000);
}

QString requestUrl(quint16 port)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(kPath);
}

} // namespace

class UpdateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // DrapMenu true marks the program idle, so a reply can be reported straight away unless a test
    // says otherwise.
    void init()
    {
        WindowTests::resetProgramState();
        Fncts::DrapMenu = true;
        // A check asked from the menu reports every outcome.
        Fncts::AlertVerAjour = true;
    }

    // The stored text is the request URL, a newline, then the body as text. Invalid UTF-8 bytes
    // are dropped, and a 404 page is stored like any body.
    void replyStoredAndHandedOn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("storedBody");
        QTest::newRow("a body") << 200 << QByteArray("Release Notes\nhello") << "Release Notes\nhello";
        QTest::newRow("invalid UTF-8 repaired") << 200
                                                << QByteArray("ab\xff\xfe"
                                                              "cd")
                                                << "abcd";
        QTest::newRow("a 404 page goes on like any body")
            << 404 << QByteArray("<html>Not Found</html>") << "<html>Not Found</html>";
    }
    void replyStoredAndHandedOn()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, storedBody);
        LocalServer server(httpResponse(status, status == 200 ? "OK" : "Not Found", body));
        UpdateReplyTimer timer;
        QStringList seen;
        // This stub records the stored text each time it is called and returns false. The test
        // expects exactly one call, seeing the same text, followed by a disarmed timer at its rest
        // period.
        timer.check = [&seen] {
            seen.append(Fncts::TexteVerMaJ);
            return false;
        };
        UpdateConnection connection(&timer);
        connection.setEndpoint(endpointOn(server.port()));
        QSignalSpy stored(&connection, &UpdateConnection::answerStored);

        connection.send();

        QVERIFY(stored.wait(5000));
        QCOMPARE(Fncts::TexteVerMaJ, requestUrl(server.port()) + QLatin1Char('\n') + storedBody);
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 2000);
        QCOMPARE(seen.first(), Fncts::TexteVerMaJ);
        QVERIFY(!timer.isArmed());
        QCOMPARE(timer.period(), UpdateReplyTimer::kRestPeriodMs);
    }

    // The probe server is destroyed at the closing brace, so the port is free and the connection
    // is refused. The failure must be stored as a single line whose first space-separated word is
    // a number.
    void failureStoredOnOneLine()
    {
        quint16 port = 0;
        {
            // A port that was just free: nothing answers there.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        UpdateReplyTimer timer;
        timer.check = [] { return false; };
        UpdateConnection connection(&timer);
        connection.setEndpoint(endpointOn(port));
        QSignalSpy stored(&connection, &UpdateConnection::answerStored);

        connection.send();

        QVERIFY(stored.wait(5000));
        QVERIFY(!Fncts::TexteVerMaJ.isEmpty());
        QVERIFY(!Fncts::TexteVerMaJ.contains(QLatin1Char('\n')));
        QVERIFY(!Fncts::TexteVerMaJ.contains(QLatin1Char('\r')));
        bool numbered = false;
        Fncts::TexteVerMaJ.section(QLatin1Char(' '), 0, 0).toInt(&numbered);
        QVERIFY(numbered);
    }

    void oversizedReplyIsAFailure()
    {
        // A body one byte over 64 KiB is stored as a failure: a single line, without the
        // URL-newline-body form.
        LocalServer server(httpResponse(200, "OK", QByteArray(64 * 1024 + 1, 'x')));
        UpdateReplyTimer timer;
        timer.check = [] { return false; };
        UpdateConnection connection(&timer);
        connection.setEndpoint(endpointOn(server.port()));
        QSignalSpy stored(&connection, &UpdateConnection::answerStored);

        connection.send();

        QVERIFY(stored.wait(5000));
        QVERIFY(!Fncts::TexteVerMaJ.contains(QLatin1Char('\n')));
    }

    // The real check: while a job runs it waits, retrying each second, then reports once idle.
    void retriesWhileBusyThenReports()
    {
        // The body is not a version file, so the final report is Txt_Ver_MaJ_impo.
        LocalServer server(httpResponse(200, "OK", "not a version file"));
        UpdateReplyTimer timer;
        UpdateConnection connection(&timer);
        connection.setEndpoint(endpointOn(server.port()));
        QSignalSpy stored(&connection, &UpdateConnection::answerStored);
        // A busy program cannot report. The timer must switch to its one-second retry period and
        // stay armed, and no dialog may appear.
        Fncts::DrapMenu = false;

        connection.send();
        QVERIFY(stored.wait(5000));

        QTRY_COMPARE_WITH_TIMEOUT(timer.period(), UpdateReplyTimer::kRetryPeriodMs, 2000);
        QVERIFY(timer.isArmed());
        QVERIFY(fakes().dialogs.messages.isEmpty());
        const QString kept = Fncts::TexteVerMaJ;
        QVERIFY(!kept.isEmpty());

        // A second answer while the retry is pending replaces the text and keeps the one-second pace.
        connection.send();
        QVERIFY(stored.wait(5000));
        QCOMPARE(timer.period(), UpdateReplyTimer::kRetryPeriodMs);
        QVERIFY(fakes().dialogs.messages.isEmpty());

        // Going idle lets the next retry report, within three seconds. The result is one dialog,
        // the text cleared, the timer disarmed at rest and DrapMenu still set, with both sends
        // having reached the server.
        Fncts::DrapMenu = true;
        QTRY_COMPARE_WITH_TIMEOUT(fakes().dialogs.messages.size(), 1, 3000);
        QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_Ver_MaJ_impo());
        QVERIFY(Fncts::TexteVerMaJ.isEmpty());
        QVERIFY(!timer.isArmed());
        QCOMPARE(timer.period(), UpdateReplyTimer::kRestPeriodMs);
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(server.requests, 2);
    }

    void silentAutomaticCheck()
    {
        LocalServer server(httpResponse(200, "OK", "not a version file"));
        UpdateReplyTimer timer;
        UpdateConnection connection(&timer);
        connection.setEndpoint(endpointOn(server.port()));
        QSignalSpy stored(&connection, &UpdateConnection::answerStored);
        // The automatic check drops the unusable answer silently: the text is cleared, with no
        // dialog and no beep. The flag is then set back to true, so a later menu check reports
        // every outcome.
        Fncts::AlertVerAjour = false;

        connection.send();
        QVERIFY(stored.wait(5000));

        QTRY_VERIFY_WITH_TIMEOUT(Fncts::TexteVerMaJ.isEmpty(), 2000);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(Fncts::AlertVerAjour);
    }
};

// Runs the update tests and returns QTest::qExec's count of failed tests.
int runUpdateTests(int argc, char** argv)
{
    UpdateTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_update.moc"
