// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

struct MHD_Daemon;
struct MHD_Connection;

// The read-only HTTP server of the watch page, on libmicrohttpd's own
// thread: nothing it does waits on the window or the recording, and nothing
// a client does (never reading, never finishing a request, a thousand of
// them) reaches past its connection limit, its time-out and its queue.
//
// The page and its assets come from the program's resources by exact name;
// the data are the snapshots publish() hands over, shared read-only with
// the server's thread. Every request must carry the token.
class WebServer : public QObject
{
    Q_OBJECT

public:
    // Event streams open at once; a further one is refused.
    static constexpr int maxClients = 16;
    // Events waiting for one client; a client further behind is dropped.
    static constexpr int queueLimit = 64;
    // Connections open at once, streams included, and how long an idle or
    // stalled one is kept.
    static constexpr unsigned connectionLimit = 256;
    static constexpr unsigned idleSeconds = 10;
    // Connections from one address at once: a host that opens hundreds and
    // leaves them idle holds no more than these until they time out, and
    // the phone beside it is still served. A browser opens six at most.
    static constexpr unsigned connectionsPerAddress = 64;
    // Memory for a request's line and headers; a longer one is refused.
    static constexpr size_t requestMemory = 16 * 1024;
    // How long a request with a wrong or missing token waits for its 403.
    static constexpr int refusalDelayMs = 1000;
    // Comment lines keep a quiet stream open through the idle time-out.
    static constexpr int keepAliveMs = 4000;

    explicit WebServer(QObject *parent = nullptr);
    ~WebServer() override;

    // Serves on `address`:`port` (0 for any free port) to requests carrying
    // `token`. False, with errorString(), when the port cannot be had.
    bool start(const QHostAddress &address, quint16 port, const QByteArray &token);
    void stop();
    bool isRunning() const;
    // The port served on, the one chosen when started with 0.
    quint16 port() const;
    QHostAddress address() const { return m_address; }
    QString errorString() const { return m_error; }
    // The page's address with the token, for the user to open.
    QString url() const;
    // Event streams open now.
    int clientCount() const;

public slots:
    // The whole state and the list of tests as they are now: a new client
    // gets them at once, every client gets the state as an event.
    void publish(const QByteArray &stateJson, const QByteArray &testsJson);

public:
    // A refused request's time is up: its 403 goes out.
    void resumeRefusal(MHD_Connection *connection);

    // What the server's thread shares with this object, behind its mutex.
    struct Shared;

private:
    struct DaemonStop
    {
        void operator()(MHD_Daemon *daemon) const;
    };

    void sendKeepAlive();

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<MHD_Daemon, DaemonStop> m_daemon;
    QHostAddress m_address;
    QString m_error;
    QTimer m_keepAlive;
};
