// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "web/webserver.h"

#include "web/accesstoken.h"

#include <QDebug>
#include <QFile>
#include <QMetaObject>

#include <microhttpd.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

// Outside any namespace, as the resource system asks.
static void initPageResources()
{
    Q_INIT_RESOURCE(page);
}

namespace {
struct Asset
{
    QByteArray body;
    QByteArray type;
};

// One event stream. Its events are shared, immutable, with every other
// stream's; what it holds of its own is its place in the first.
struct Client
{
    WebServer::Shared *shared = nullptr;
    MHD_Connection *connection = nullptr;
    std::deque<std::shared_ptr<const QByteArray>> queue;
    qsizetype offset = 0;
    bool suspended = false; // waiting for the next event
    bool dropped = false;
};

// What a request carries from one call of the handler to the next.
struct Request
{
    bool refused = false;
    std::shared_ptr<Client> client;
};

const char *const tokenPlaceholder = "{{token}}";

// What each served file is called and what it is; nothing else is served
// from the resources.
const std::vector<std::pair<QByteArray, QByteArray>> &pageFiles()
{
    static const std::vector<std::pair<QByteArray, QByteArray>> files{
        {"/", "text/html; charset=utf-8"},
        {"/page.js", "text/javascript; charset=utf-8"},
        {"/page.css", "text/css; charset=utf-8"},
        {"/uPlot.iife.min.js", "text/javascript; charset=utf-8"},
        {"/uPlot.min.css", "text/css; charset=utf-8"},
    };
    return files;
}

QString resourceOf(const QByteArray &path)
{
    return QStringLiteral(":/web") + (path == "/" ? QStringLiteral("/index.html") : QString::fromLatin1(path));
}

void addHeaders(MHD_Response *response, const QByteArray &type)
{
    if (!type.isEmpty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type.constData());
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_SECURITY_POLICY,
                            "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
                            "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    MHD_add_response_header(response, "X-Frame-Options", "DENY");
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    // The token is in every address: no other site may be told it.
    MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
}

MHD_Result send(MHD_Connection *connection, unsigned status, const QByteArray &body = QByteArray(),
                const QByteArray &type = QByteArray())
{
    MHD_Response *response = MHD_create_response_from_buffer(static_cast<size_t>(body.size()),
                                                             const_cast<char *>(body.constData()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    addHeaders(response, type);
    if (status == MHD_HTTP_METHOD_NOT_ALLOWED)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET");
    const MHD_Result result = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return result;
}

QByteArray eventOf(const QByteArray &stateJson)
{
    return QByteArrayLiteral("event: state\ndata: ") + stateJson + QByteArrayLiteral("\n\n");
}

// Ends a dropped client's connection now rather than at its time-out: a
// client that stopped reading never lets the server write its end.
void cutOff(MHD_Connection *connection)
{
    const MHD_ConnectionInfo *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info)
        ::shutdown(info->connect_fd, SHUT_RDWR);
}
} // namespace

struct WebServer::Shared
{
    WebServer *owner = nullptr;
    // Set before the daemon starts and constant while it runs.
    QByteArray token;
    std::map<QByteArray, Asset> assets;

    std::mutex mutex;
    std::shared_ptr<const QByteArray> state = std::make_shared<const QByteArray>("{}");
    std::shared_ptr<const QByteArray> tests = std::make_shared<const QByteArray>("[]");
    std::vector<std::shared_ptr<Client>> clients;
    std::set<MHD_Connection *> refused; // suspended, waiting for their 403
    bool stopping = false;

    int liveClients() const
    {
        return static_cast<int>(
            std::count_if(clients.cbegin(), clients.cend(), [](const auto &client) { return !client->dropped; }));
    }

    // The stream's client gets `event`, or is dropped when it is too far
    // behind. Under the mutex.
    void deliver(Client &client, const std::shared_ptr<const QByteArray> &event)
    {
        if (client.dropped)
            return;
        if (client.queue.size() >= static_cast<size_t>(WebServer::queueLimit)) {
            qDebug("web: a client fell behind and is dropped");
            client.dropped = true;
            client.queue.clear();
            cutOff(client.connection);
        } else {
            client.queue.push_back(event);
        }
        if (client.suspended) {
            client.suspended = false;
            MHD_resume_connection(client.connection);
        }
    }
};

// libmicrohttpd's callbacks, on its thread.
namespace {
using Shared = WebServer::Shared;

ssize_t readEvents(void *cls, uint64_t, char *buffer, size_t max)
{
    auto *client = static_cast<Client *>(cls);
    const std::lock_guard<std::mutex> lock(client->shared->mutex);
    if (client->dropped)
        return MHD_CONTENT_READER_END_WITH_ERROR;
    if (client->queue.empty()) {
        // Woken by the next event; suspended, it costs no polling.
        client->suspended = true;
        MHD_suspend_connection(client->connection);
        return 0;
    }
    size_t written = 0;
    while (written < max && !client->queue.empty()) {
        const QByteArray &event = *client->queue.front();
        const size_t part = std::min(max - written, static_cast<size_t>(event.size() - client->offset));
        std::memcpy(buffer + written, event.constData() + client->offset, part);
        written += part;
        client->offset += static_cast<qsizetype>(part);
        if (client->offset == event.size()) {
            client->queue.pop_front();
            client->offset = 0;
        }
    }
    return static_cast<ssize_t>(written);
}

MHD_Result openStream(Shared &shared, MHD_Connection *connection, Request &request)
{
    auto client = std::make_shared<Client>();
    client->shared = &shared;
    client->connection = connection;
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.stopping || shared.liveClients() >= WebServer::maxClients)
            return send(connection, MHD_HTTP_SERVICE_UNAVAILABLE);
        // A client that comes back gets the whole state before anything else.
        client->queue.push_back(std::make_shared<const QByteArray>(eventOf(*shared.state)));
        shared.clients.push_back(client);
    }
    request.client = client;
    MHD_Response *response = MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 16 * 1024, &readEvents,
                                                               client.get(), nullptr);
    if (!response)
        return MHD_NO;
    addHeaders(response, "text/event-stream; charset=utf-8");
    const MHD_Result result = MHD_queue_response(connection, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    return result;
}

MHD_Result serve(Shared &shared, MHD_Connection *connection, const QByteArray &path, Request &request)
{
    if (path == "/api/events")
        return openStream(shared, connection, request);
    if (path == "/api/state" || path == "/api/tests") {
        std::shared_ptr<const QByteArray> data;
        {
            const std::lock_guard<std::mutex> lock(shared.mutex);
            data = path == "/api/state" ? shared.state : shared.tests;
        }
        return send(connection, MHD_HTTP_OK, *data, "application/json");
    }
    const auto asset = shared.assets.find(path);
    if (asset == shared.assets.cend())
        return send(connection, MHD_HTTP_NOT_FOUND);
    return send(connection, MHD_HTTP_OK, asset->second.body, asset->second.type);
}

// Holds a refused request back before its 403, so that guessing the token
// costs a second a try; the connection is suspended meanwhile and costs
// nothing but its slot.
void holdBack(Shared &shared, MHD_Connection *connection)
{
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.refused.insert(connection);
        MHD_suspend_connection(connection);
    }
    WebServer *owner = shared.owner;
    QMetaObject::invokeMethod(
        owner,
        [owner, connection] {
            QTimer::singleShot(WebServer::refusalDelayMs, owner, [owner, connection] {
                owner->resumeRefusal(connection);
            });
        },
        Qt::QueuedConnection);
}

MHD_Result handle(void *cls, MHD_Connection *connection, const char *url, const char *method, const char *,
                  const char *, size_t *uploadSize, void **context)
{
    Shared &shared = *static_cast<Shared *>(cls);
    auto *request = static_cast<Request *>(*context);
    if (!request) {
        request = new Request;
        *context = request;
        const char *token = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "token");
        if (!AccessToken::matches(QByteArray(token ? token : ""), shared.token)) {
            request->refused = true;
            bool stopping = false;
            {
                const std::lock_guard<std::mutex> lock(shared.mutex);
                stopping = shared.stopping;
            }
            if (!stopping) {
                holdBack(shared, connection);
                return MHD_YES;
            }
        }
    }
    if (request->refused)
        return send(connection, MHD_HTTP_FORBIDDEN);
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0)
        return send(connection, MHD_HTTP_METHOD_NOT_ALLOWED);
    if (*uploadSize != 0) {
        *uploadSize = 0; // a GET's body means nothing here
        return MHD_YES;
    }
    return serve(shared, connection, QByteArray(url), *request);
}

void completed(void *cls, MHD_Connection *connection, void **context, MHD_RequestTerminationCode)
{
    Shared &shared = *static_cast<Shared *>(cls);
    auto *request = static_cast<Request *>(*context);
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.refused.erase(connection);
        if (request && request->client) {
            auto &clients = shared.clients;
            clients.erase(std::remove(clients.begin(), clients.end(), request->client), clients.end());
        }
    }
    delete request;
    *context = nullptr;
}
} // namespace

void WebServer::DaemonStop::operator()(MHD_Daemon *daemon) const
{
    MHD_stop_daemon(daemon);
}

WebServer::WebServer(QObject *parent)
    : QObject(parent)
{
    initPageResources();
    m_keepAlive.setInterval(keepAliveMs);
    connect(&m_keepAlive, &QTimer::timeout, this, &WebServer::sendKeepAlive);
}

WebServer::~WebServer()
{
    stop();
}

bool WebServer::start(const QHostAddress &address, quint16 port, const QByteArray &token)
{
    stop();
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (!isIPv4 || !AccessToken::isWellFormed(token)) {
        m_error = tr("The address %1 cannot be served on.").arg(address.toString());
        return false;
    }
    auto shared = std::make_shared<Shared>();
    shared->owner = this;
    shared->token = token;
    for (const auto &file : pageFiles()) {
        QFile resource(resourceOf(file.first));
        if (!resource.open(QIODevice::ReadOnly)) {
            m_error = tr("The page is missing from the program.");
            return false;
        }
        QByteArray body = resource.readAll();
        if (file.first == "/")
            body.replace(tokenPlaceholder, token);
        shared->assets[file.first] = Asset{body, file.second};
    }
    if (m_shared) {
        shared->state = m_shared->state;
        shared->tests = m_shared->tests;
    }

    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = htonl(ipv4);
    MHD_Daemon *daemon = MHD_start_daemon(
        MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, port, nullptr, nullptr, &handle, shared.get(),
        MHD_OPTION_SOCK_ADDR, &socketAddress, MHD_OPTION_CONNECTION_LIMIT, connectionLimit,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, connectionsPerAddress,
        MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT, requestMemory,
        MHD_OPTION_NOTIFY_COMPLETED, &completed, shared.get(), MHD_OPTION_END);
    if (!daemon) {
        m_error = tr("Port %1 on %2 cannot be served on: it is in use or not allowed.")
                      .arg(port)
                      .arg(address.toString());
        return false;
    }
    m_shared = shared;
    m_daemon.reset(daemon);
    m_address = address;
    m_error.clear();
    m_keepAlive.start();
    qDebug("web: serving on %s:%u", qPrintable(address.toString()), this->port());
    return true;
}

void WebServer::stop()
{
    m_keepAlive.stop();
    if (!m_daemon)
        return;
    {
        // The daemon cannot stop with connections suspended.
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stopping = true;
        for (const auto &client : m_shared->clients) {
            client->dropped = true;
            if (client->suspended) {
                client->suspended = false;
                MHD_resume_connection(client->connection);
            }
        }
        for (MHD_Connection *connection : m_shared->refused)
            MHD_resume_connection(connection);
        m_shared->refused.clear();
    }
    m_daemon.reset();
    qDebug("web: stopped");
}

bool WebServer::isRunning() const
{
    return m_daemon != nullptr;
}

quint16 WebServer::port() const
{
    if (!m_daemon)
        return 0;
    const MHD_DaemonInfo *info = MHD_get_daemon_info(m_daemon.get(), MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : 0;
}

QString WebServer::url() const
{
    if (!m_daemon)
        return QString();
    return QStringLiteral("http://%1:%2/?token=%3")
        .arg(m_address.toString())
        .arg(port())
        .arg(QString::fromLatin1(m_shared->token));
}

int WebServer::clientCount() const
{
    if (!m_shared)
        return 0;
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->liveClients();
}

void WebServer::publish(const QByteArray &stateJson, const QByteArray &testsJson)
{
    if (!m_shared)
        m_shared = std::make_shared<Shared>();
    const auto state = std::make_shared<const QByteArray>(stateJson);
    const auto tests = std::make_shared<const QByteArray>(testsJson);
    const auto event = std::make_shared<const QByteArray>(eventOf(stateJson));
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->state = state;
    m_shared->tests = tests;
    if (m_shared->stopping)
        return;
    for (const auto &client : m_shared->clients)
        m_shared->deliver(*client, event);
}

void WebServer::resumeRefusal(MHD_Connection *connection)
{
    if (!m_shared)
        return;
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->refused.erase(connection) != 0)
        MHD_resume_connection(connection);
}

void WebServer::sendKeepAlive()
{
    if (!m_shared)
        return;
    static const auto comment = std::make_shared<const QByteArray>(":\n\n");
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->stopping)
        return;
    for (const auto &client : m_shared->clients)
        m_shared->deliver(*client, comment);
}
