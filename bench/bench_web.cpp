// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
//
// The live view's server with sixteen browsers following it on 127.0.0.1
// for a minute: each reading is handed to the server as the window hands it
// (a finished state of a running test, its curve growing), one every 10 ms,
// the most the meter's transport delivers (one 64-byte report per 10 ms
// read cycle, a live frame to a report). Figures: the delay from handing a reading over to the last client's
// receipt (median and 99th percentile), the CPU the window's thread spends
// handing it over, against the window's own cost of a live reading, and
// that no client that keeps up misses a reading.
#include "bench/appscoped.h"
#include "bench/benchfigures.h"
#include "bench/benchreadings.h"
#include "bench/windowprobe.h"
#include "web/accesstoken.h"
#include "web/livestate.h"
#include "web/webserver.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int clients = WebServer::maxClients;
constexpr std::chrono::milliseconds readingPeriod{10};
constexpr int readingsInAMinute = 60 * 1000 / 10;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One browser: reads the event stream and counts the readings in it, in
// order; a gap in the numbers is a reading missed.
struct Follower
{
    int socket = -1;
    std::atomic<int> last{-1};
    std::atomic<int> missed{0};
    std::thread reader;

    void follow(quint16 port, const QByteArray &token)
    {
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            return;
        const std::string request = "GET /api/events?token=" + token.toStdString() + " HTTP/1.0\r\n\r\n";
        if (::write(socket, request.data(), request.size()) != ssize_t(request.size()))
            return;
        reader = std::thread([this] { read(); });
    }

    void read()
    {
        std::string pending;
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(socket, buffer, sizeof buffer);
            if (got <= 0)
                return;
            pending.append(buffer, size_t(got));
            size_t end;
            while ((end = pending.find("\n\n")) != std::string::npos) {
                const size_t mark = pending.find("\"seq\":");
                if (mark != std::string::npos && mark < end) {
                    const int seq = std::atoi(pending.c_str() + mark + 6);
                    if (seq >= 0 && last.load() >= 0 && seq != last.load() + 1)
                        missed += seq - last.load() - 1;
                    last = seq;
                }
                pending.erase(0, end + 2);
            }
        }
    }

    void stop()
    {
        ::shutdown(socket, SHUT_RDWR);
        if (reader.joinable())
            reader.join();
        ::close(socket);
    }
};

QByteArray stateOf(const QByteArray &base, int seq)
{
    QByteArray state = base;
    state.insert(1, "\"seq\":" + QByteArray::number(seq) + ',');
    return state;
}

// A running PI test at five minutes as the live state writes it.
QByteArray runningTest()
{
    LiveState live;
    InsulationTest test;
    test.mode = DMMData::dmPI;
    test.setVolts = 1000;
    test.setSeconds = 60;
    test.setSeconds2 = 600;
    for (int s = 1; s <= 300; ++s) {
        CurvePoint point;
        point.seconds = s;
        point.megohms = 2000.0 - 1500.0 * std::exp(-s / 120.0);
        test.curve.append(point);
    }
    live.followTest(test);
    return live.stateJson();
}

void SixteenFollowers(benchmark::State &state)
{
    WebServer server;
    const QByteArray token = AccessToken::generate();
    const QByteArray base = runningTest();
    server.publish(stateOf(base, 0), "[]");
    if (!server.start(QHostAddress::LocalHost, 0, token)) {
        state.SkipWithError("the server did not start");
        return;
    }
    std::vector<Follower> followers(clients);
    for (Follower &follower : followers)
        follower.follow(server.port(), token);
    const auto caughtUp = [&followers](int seq) {
        return std::all_of(followers.cbegin(), followers.cend(),
                           [seq](const Follower &follower) { return follower.last.load() >= seq; });
    };
    while (!caughtUp(0))
        std::this_thread::yield();

    std::vector<double> delays;
    double handOverMs = 0.0;
    int seq = 0;
    auto due = Clock::now();
    for (auto _ : state) {
        ++seq;
        const QByteArray next = stateOf(base, seq);
        // A reading late because the last one took long goes at once, as
        // the meter's would have waited in the transport.
        due += readingPeriod;
        std::this_thread::sleep_until(due);
        const auto start = Clock::now();
        const double cpu = threadCpuMs();
        server.publish(next, "[]");
        handOverMs += threadCpuMs() - cpu;
        while (!caughtUp(seq))
            std::this_thread::yield();
        const double delay = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        delays.push_back(delay);
        state.SetIterationTime(delay / 1000.0);
    }
    int missed = 0;
    for (Follower &follower : followers) {
        missed += follower.missed.load();
        follower.stop();
    }
    server.stop();
    std::sort(delays.begin(), delays.end());
    if (!delays.empty()) {
        state.counters["median_ms"] = delays[delays.size() / 2];
        state.counters["p99_ms"] = delays[std::min(delays.size() - 1, delays.size() * 99 / 100)];
    }
    state.counters["hand_over_cpu_ms"] = benchmark::Counter(handOverMs, benchmark::Counter::kAvgIterations);
    state.counters["missed"] = missed;
    state.counters["state_bytes"] = double(base.size());
}
BENCHMARK(SixteenFollowers)->Iterations(readingsInAMinute)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window's own cost of a live reading with 600 readings in its table,
// for comparison.
void LiveReading(benchmark::State &state)
{
    WindowProbe &probe = appScoped<WindowProbe>();
    BenchReadings &readings = appScoped<BenchReadings>();
    probe.recordIR(int(state.range(0)), 0, readings);
    for (auto _ : state) {
        probe.live(readings.nextIR());
        WindowProbe::settle();
    }
}
BENCHMARK(LiveReading)->Arg(600)->Iterations(200)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool figures[] = {
    BenchFigures::addCounter("16 clients: delay to the last one, median, ms", "SixteenFollowers", "median_ms", 200.0,
                             false),
    BenchFigures::addCounter("16 clients: delay to the last one, 99th percentile, ms", "SixteenFollowers", "p99_ms",
                             200.0, false),
    BenchFigures::addCounter("16 clients: readings missed by clients that keep up", "SixteenFollowers", "missed", 0.0,
                             false),
    BenchFigures::addCounter("handing a reading to the server, ms of the window's CPU", "SixteenFollowers",
                             "hand_over_cpu_ms", 1.0, false),
};
} // namespace
