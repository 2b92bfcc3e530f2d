// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "web/accesstoken.h"
#include "web/webserver.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {
const int patience = 20000;

// A plain HTTP client: what it sends is exactly what the test wrote.
class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    // From `source`, another address of this machine.
    RawClient(const QHostAddress &source, quint16 port)
    {
        m_socket.bind(source);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }

    void send(const QByteArray &bytes) { m_socket.write(bytes); }

    // Reads until the server closes the connection or `enough` says so.
    QByteArray readUntil(const std::function<bool(const QByteArray &)> &enough = {})
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < patience) {
            m_received += m_socket.readAll();
            if (enough && enough(m_received))
                break;
            if (m_socket.state() == QAbstractSocket::UnconnectedState)
                break;
            QTest::qWait(5);
        }
        m_received += m_socket.readAll();
        return m_received;
    }

    QTcpSocket &socket() { return m_socket; }
    QByteArray received() const { return m_received; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

int statusOf(const QByteArray &response)
{
    const QList<QByteArray> words = response.left(response.indexOf("\r\n")).split(' ');
    return words.size() >= 2 ? words.at(1).toInt() : 0;
}

QByteArray bodyOf(const QByteArray &response)
{
    const int end = response.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : response.mid(end + 4);
}

QByteArray headerOf(const QByteArray &response, const QByteArray &name)
{
    const QByteArray head = response.left(response.indexOf("\r\n\r\n"));
    for (const QByteArray &line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// Streams are asked for in HTTP/1.0, whose body comes unchunked, as it is sent.
bool hasEvents(const QByteArray &received, int count)
{
    return received.count("event: state\ndata: ") >= count && received.endsWith("\n\n");
}

// A state of about `size` bytes, numbered.
QByteArray stateOf(int number, int size = 0)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("n"), number},
                                     {QStringLiteral("pad"), QString(size, QLatin1Char('x'))}})
        .toJson(QJsonDocument::Compact);
}

// Raises this process's limit of open files to `count` where it may.
bool allowOpenFiles(rlim_t count)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_cur >= count)
        return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < count)
        return false;
    limit.rlim_cur = count;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Connections that are made and then left alone, as plain sockets: a
// thousand of Qt's would cost the test more than the server.
class IdleConnections
{
public:
    IdleConnections(const QHostAddress &source, quint16 port, int count)
    {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(source.toIPv4Address());
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0)
                break;
            m_sockets.push_back(fd);
            if (::bind(fd, reinterpret_cast<const sockaddr *>(&from), sizeof from) != 0
                || ::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0)
                break;
            ++m_made;
        }
    }
    ~IdleConnections()
    {
        for (const int fd : m_sockets)
            ::close(fd);
    }
    IdleConnections(const IdleConnections &) = delete;
    IdleConnections &operator=(const IdleConnections &) = delete;

    void beginRequestsOnHalf(const QByteArray &start)
    {
        for (size_t i = 0; i < m_sockets.size(); i += 2)
            (void)::send(m_sockets[i], start.constData(), size_t(start.size()), MSG_NOSIGNAL);
    }

    // The connections made, whether or not the server kept them.
    int madeCount() const { return m_made; }

    // The connections the server has not closed.
    int openCount() const
    {
        int open = 0;
        for (const int fd : m_sockets) {
            pollfd ready{fd, POLLIN | POLLRDHUP, 0};
            if (::poll(&ready, 1, 0) == 0)
                ++open;
            else if ((ready.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0)
                ++open; // readable but not closed: an answer, not an end
        }
        return open;
    }

private:
    std::vector<int> m_sockets;
    int m_made = 0;
};
} // namespace

class TestWebServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusesWhatItMustNot_data();
    void refusesWhatItMustNot();
    void refusalIsHeldBack();
    void servesPageAndDataWithTheirHeaders_data();
    void servesPageAndDataWithTheirHeaders();
    void refusesAMegabyteRequest_data();
    void refusesAMegabyteRequest();
    void answersBesideAThousandIdleConnections();
    void streamGivesStateAtOnceAndEveryChange();
    void stalledClientIsDroppedWhileOthersGoOn();
    void limitsItsStreams();
    void tokensAreFreshAndComparedWhole();
    void nothingIsServedOnceStopped();

private:
    QByteArray get(const QByteArray &target, const QByteArray &method = "GET");
    QByteArray m_token;
    std::unique_ptr<WebServer> m_server;
};

void TestWebServer::init()
{
    m_token = AccessToken::generate();
    m_server = std::make_unique<WebServer>();
    m_server->publish(stateOf(0), "[]");
    QVERIFY2(m_server->start(QHostAddress::LocalHost, 0, m_token), qPrintable(m_server->errorString()));
    QVERIFY(m_server->port() != 0);
}

void TestWebServer::cleanup()
{
    m_server.reset();
}

QByteArray TestWebServer::get(const QByteArray &target, const QByteArray &method)
{
    RawClient client(m_server->port());
    client.send(method + ' ' + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    return client.readUntil();
}

void TestWebServer::refusesWhatItMustNot_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target"); // "TOKEN" stands for the right token
    QTest::addColumn<int>("status");

    QTest::newRow("no token") << QByteArray("GET") << QByteArray("/") << 403;
    QTest::newRow("no token, data") << QByteArray("GET") << QByteArray("/api/state") << 403;
    QTest::newRow("empty token") << QByteArray("GET") << QByteArray("/api/state?token=") << 403;
    QTest::newRow("wrong token") << QByteArray("GET") << QByteArray("/api/state?token=0123456789abcdef0123456789abcdef")
                                 << 403;
    QTest::newRow("token cut short") << QByteArray("GET") << QByteArray("/api/events?token=CUT") << 403;
    QTest::newRow("token with more") << QByteArray("GET") << QByteArray("/api/state?token=TOKEN0") << 403;
    QTest::newRow("token in the path") << QByteArray("GET") << QByteArray("/TOKEN/api/state") << 403;
    QTest::newRow("no token, unknown path") << QByteArray("GET") << QByteArray("/../../etc/passwd") << 403;
    QTest::newRow("POST") << QByteArray("POST") << QByteArray("/api/state?token=TOKEN") << 405;
    QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("/api/state?token=TOKEN") << 405;
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/api/tests?token=TOKEN") << 405;
    QTest::newRow("POST without token") << QByteArray("POST") << QByteArray("/api/state") << 403;
    QTest::newRow("dot dot") << QByteArray("GET") << QByteArray("/../web/page.js?token=TOKEN") << 404;
    QTest::newRow("dot dot into the resources") << QByteArray("GET") << QByteArray("/api/../page.js/../index.html?token=TOKEN")
                                                << 404;
    QTest::newRow("encoded dot dot") << QByteArray("GET") << QByteArray("/%2e%2e/%2e%2e/etc/passwd?token=TOKEN") << 404;
    QTest::newRow("encoded slash") << QByteArray("GET") << QByteArray("/..%2f..%2fetc%2fpasswd?token=TOKEN") << 404;
    QTest::newRow("resource path") << QByteArray("GET") << QByteArray("/web/page.js?token=TOKEN") << 404;
    QTest::newRow("index by name") << QByteArray("GET") << QByteArray("/index.html?token=TOKEN") << 404;
    QTest::newRow("other file") << QByteArray("GET") << QByteArray("/options.ini?token=TOKEN") << 404;
}

void TestWebServer::refusesWhatItMustNot()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    target.replace("TOKEN", m_token);
    target.replace("CUT", m_token.left(m_token.size() - 1));

    const QByteArray response = get(target, method);
    QCOMPARE(statusOf(response), status);
    // A refusal says nothing else.
    if (status == 403)
        QVERIFY2(bodyOf(response).isEmpty(), bodyOf(response).constData());
    QVERIFY(!response.contains(m_token));
}

void TestWebServer::refusalIsHeldBack()
{
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(statusOf(get("/api/state?token=" + QByteArray(m_token.size(), 'a'))), 403);
    // A timer may end a little early, never by a tenth.
    QVERIFY(waited.elapsed() >= WebServer::refusalDelayMs * 9 / 10);
}

void TestWebServer::servesPageAndDataWithTheirHeaders_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("contains");

    QTest::newRow("page") << QByteArray("/") << QByteArray("text/html") << QByteArray("page.js?token=TOKEN");
    QTest::newRow("script") << QByteArray("/page.js") << QByteArray("text/javascript") << QByteArray("EventSource");
    QTest::newRow("chart library") << QByteArray("/uPlot.iife.min.js") << QByteArray("text/javascript")
                                   << QByteArray("uPlot");
    QTest::newRow("styles") << QByteArray("/page.css") << QByteArray("text/css") << QByteArray("body");
    QTest::newRow("state") << QByteArray("/api/state") << QByteArray("application/json") << QByteArray("\"n\":0");
    QTest::newRow("tests") << QByteArray("/api/tests") << QByteArray("application/json") << QByteArray("[]");
}

void TestWebServer::servesPageAndDataWithTheirHeaders()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, contains);
    contains.replace("TOKEN", m_token);

    const QByteArray response = get(path + "?token=" + m_token);
    QCOMPARE(statusOf(response), 200);
    QVERIFY(headerOf(response, "Content-Type").startsWith(type));
    QVERIFY(bodyOf(response).contains(contains));
    const QByteArray policy = headerOf(response, "Content-Security-Policy");
    QVERIFY(policy.contains("default-src 'none'"));
    QVERIFY(policy.contains("frame-ancestors 'none'"));
    QVERIFY(!policy.contains("http"));
    QCOMPARE(headerOf(response, "Cache-Control"), QByteArray("no-store"));
    QCOMPARE(headerOf(response, "X-Frame-Options"), QByteArray("DENY"));
    QCOMPARE(headerOf(response, "X-Content-Type-Options"), QByteArray("nosniff"));
    QCOMPARE(headerOf(response, "Referrer-Policy"), QByteArray("no-referrer"));
}

void TestWebServer::refusesAMegabyteRequest_data()
{
    QTest::addColumn<bool>("inHeaders");
    QTest::newRow("request line") << false;
    QTest::newRow("headers") << true;
}

void TestWebServer::refusesAMegabyteRequest()
{
    QFETCH(bool, inHeaders);
    const QByteArray megabyte(1024 * 1024, 'a');
    RawClient client(m_server->port());
    if (inHeaders) {
        client.send("GET /api/state?token=" + m_token + " HTTP/1.1\r\nHost: localhost\r\n");
        for (int i = 0; i < 1024; ++i)
            client.send("X-Filler-" + QByteArray::number(i) + ": " + megabyte.left(1000) + "\r\n");
        client.send("\r\n");
    } else {
        client.send("GET /api/state?token=" + m_token + "&pad=" + megabyte + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    }
    const QByteArray response = client.readUntil();
    // Refused, or cut off unanswered; never served.
    QVERIFY2(response.isEmpty() || statusOf(response) >= 400, response.left(200).constData());
    QCOMPARE(statusOf(get("/api/state?token=" + m_token)), 200);
}

void TestWebServer::answersBesideAThousandIdleConnections()
{
    // The thousand connections and the server's side of those it takes.
    if (!allowOpenFiles(1500))
        QSKIP("this process may not open 1500 files at once");
    RawClient stream(m_server->port());
    stream.send("GET /api/events?token=" + m_token + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    QVERIFY(hasEvents(stream.readUntil([](const QByteArray &got) { return hasEvents(got, 1); }), 1));
    const qint64 memoryBefore = residentBytes();

    // From another host (127.0.0.2 is this machine too): half of them begin
    // a request and never end it, half never say a word.
    IdleConnections idle(QHostAddress(QStringLiteral("127.0.0.2")), m_server->port(), 1000);
    QVERIFY2(idle.madeCount() == 1000, "the thousand connections could not be made");
    idle.beginRequestsOnHalf("GET /api/state?token=" + m_token + " HTTP/1.1\r\nHost: loc");

    // That host holds no more than its share; the server closes the rest.
    QTRY_VERIFY_WITH_TIMEOUT(idle.openCount() <= int(WebServer::connectionsPerAddress), patience);
    // Meanwhile the program goes on: the stream follows, a viewer is served.
    for (int n = 2; n <= 4; ++n) {
        m_server->publish(stateOf(n), "[]");
        QVERIFY(stream.readUntil([n](const QByteArray &got) { return hasEvents(got, n); })
                    .contains("data: " + stateOf(n) + "\n\n"));
    }
    QCOMPARE(statusOf(get("/api/state?token=" + m_token)), 200);
    QCOMPARE(statusOf(get("/?token=" + m_token)), 200);
    QVERIFY2(residentBytes() - memoryBefore < 64 * 1024 * 1024,
             qPrintable(QStringLiteral("the process grew by %1 bytes").arg(residentBytes() - memoryBefore)));

    // Past the idle time-out the rest are let go, and the host itself may
    // look again.
    QTRY_COMPARE_WITH_TIMEOUT(idle.openCount(), 0, patience + int(WebServer::idleSeconds) * 1000);
    RawClient again(QHostAddress(QStringLiteral("127.0.0.2")), m_server->port());
    again.send("GET /api/state?token=" + m_token + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    QCOMPARE(statusOf(again.readUntil()), 200);
}

void TestWebServer::streamGivesStateAtOnceAndEveryChange()
{
    m_server->publish(stateOf(1), "[]");
    RawClient client(m_server->port());
    client.send("GET /api/events?token=" + m_token + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    QByteArray received = client.readUntil([](const QByteArray &got) { return hasEvents(got, 1); });
    QCOMPARE(statusOf(received), 200);
    QVERIFY(headerOf(received, "Content-Type").startsWith("text/event-stream"));
    QCOMPARE(headerOf(received, "Cache-Control"), QByteArray("no-store"));
    QVERIFY(received.contains("data: " + stateOf(1) + "\n\n"));

    for (int n = 2; n <= 5; ++n) {
        m_server->publish(stateOf(n), "[]");
        received = client.readUntil([n](const QByteArray &got) { return hasEvents(got, n); });
        QVERIFY(received.contains("data: " + stateOf(n) + "\n\n"));
    }

    // Coming back, a client has the state of now at once.
    RawClient again(m_server->port());
    again.send("GET /api/events?token=" + m_token + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    QVERIFY(again.readUntil([](const QByteArray &got) { return hasEvents(got, 1); })
                .contains("data: " + stateOf(5) + "\n\n"));
    QCOMPARE(m_server->clientCount(), 2);
}

void TestWebServer::stalledClientIsDroppedWhileOthersGoOn()
{
    // A client that asks for the stream and never reads a byte of it.
    const int stalled = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(stalled >= 0);
    const int smallBuffer = 4096;
    ::setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_server->port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(stalled, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const QByteArray request = "GET /api/events?token=" + m_token + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    QCOMPARE(::write(stalled, request.constData(), static_cast<size_t>(request.size())), request.size());
    QTRY_COMPARE_WITH_TIMEOUT(m_server->clientCount(), 1, patience);

    RawClient reader(m_server->port());
    reader.send(request);
    reader.readUntil([](const QByteArray &got) { return hasEvents(got, 1); });
    QTRY_COMPARE_WITH_TIMEOUT(m_server->clientCount(), 2, patience);

    // Large states, each read by the client that keeps up before the next.
    int n = 1;
    while (m_server->clientCount() == 2 && n < 1000) {
        m_server->publish(stateOf(n, 64 * 1024), "[]");
        const QByteArray received = reader.readUntil([n](const QByteArray &got) { return hasEvents(got, n + 1); });
        QVERIFY2(hasEvents(received, n + 1), "the client that keeps up missed an event");
        ++n;
    }
    QCOMPARE(m_server->clientCount(), 1);
    QVERIFY(n > WebServer::queueLimit);
    // The one that keeps up goes on.
    m_server->publish(stateOf(-1), "[]");
    QVERIFY(reader.readUntil([](const QByteArray &got) { return got.contains("data: " + stateOf(-1) + "\n\n"); })
                .contains("data: " + stateOf(-1) + "\n\n"));
    ::close(stalled);
}

void TestWebServer::limitsItsStreams()
{
    std::vector<std::unique_ptr<RawClient>> clients;
    const QByteArray request = "GET /api/events?token=" + m_token + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    for (int i = 0; i < WebServer::maxClients; ++i) {
        clients.push_back(std::make_unique<RawClient>(m_server->port()));
        clients.back()->send(request);
        QCOMPARE(statusOf(clients.back()->readUntil([](const QByteArray &got) { return hasEvents(got, 1); })), 200);
    }
    QCOMPARE(m_server->clientCount(), WebServer::maxClients);
    QCOMPARE(statusOf(get("/api/events?token=" + m_token)), 503);
    // One leaves: another may come.
    clients.pop_back();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->clientCount(), WebServer::maxClients - 1, patience);
    RawClient late(m_server->port());
    late.send(request);
    QCOMPARE(statusOf(late.readUntil([](const QByteArray &got) { return hasEvents(got, 1); })), 200);
}

void TestWebServer::tokensAreFreshAndComparedWhole()
{
    const QByteArray first = AccessToken::generate();
    QVERIFY(AccessToken::isWellFormed(first));
    QCOMPARE(first.size(), 2 * AccessToken::bytes);
    QVERIFY(AccessToken::bytes * 8 >= 128);
    QVERIFY(first != AccessToken::generate());
    QVERIFY(AccessToken::matches(first, first));
    QVERIFY(!AccessToken::matches(first.left(first.size() - 1), first));
    QVERIFY(!AccessToken::matches(first + 'a', first));
    QVERIFY(!AccessToken::matches(QByteArray(), QByteArray()));
    // A server is not started with a token that is not one.
    WebServer other;
    QVERIFY(!other.start(QHostAddress::LocalHost, 0, "secret"));
}

void TestWebServer::nothingIsServedOnceStopped()
{
    RawClient stream(m_server->port());
    stream.send("GET /api/events?token=" + m_token + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    QVERIFY(hasEvents(stream.readUntil([](const QByteArray &got) { return hasEvents(got, 1); }), 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->clientCount(), 1, patience);
    // A guess waiting for its refusal when the server stops.
    RawClient guess(m_server->port());
    guess.send("GET /api/state?token=" + AccessToken::generate() + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(guess.socket().bytesToWrite() == 0, patience);
    const quint16 port = m_server->port();

    m_server->stop();
    QVERIFY(!m_server->isRunning());
    QVERIFY(m_server->url().isEmpty());
    QCOMPARE(m_server->clientCount(), 0);
    // The stream is closed, not left open with nothing in it.
    stream.readUntil();
    QCOMPARE(stream.socket().state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!guess.readUntil().contains(" 200 "));
    // Publishing goes nowhere and the port no longer answers.
    m_server->publish(stateOf(9), "[]");
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(!late.waitForConnected(patience));
    QCOMPARE(late.error(), QAbstractSocket::ConnectionRefusedError);
}

QTEST_GUILESS_MAIN(TestWebServer)
#include "tst_webserver.moc"
