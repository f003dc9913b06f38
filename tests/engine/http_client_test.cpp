// The HTTP client against real servers on 127.0.0.1: a small threaded HTTP server written here (port 0,
// chosen by the system) whose handler decides how each connection is answered, and, for HTTPS, the
// openssl command's test server with a self-signed certificate. Requests are driven by pump() or by the
// director's scheduler, as in the game.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/time/Scheduler.h"
#include "test_http_server.h"

// Each test builds a request, hands it to a client and judges the HttpResponse its callback
// receives: success flag, status code, body and error text. A handler runs with the server's
// socket and a stopping flag, and shapes the failure under test by what it sends, how fast, or by
// sending nothing. Callbacks run only while the client is pumped, so most tests go through
// fetch(), which sends, pumps and waits with a limit, while those about scheduling, chaining and
// cancelling run their own loops. Servers and clients are locals of a test, but the director's
// scheduler and the shared client live on between tests, so the test that changes the shared
// client destroys it at the end.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using namespace testhttp;

// The body in HTTP chunked encoding: no size is declared up front.
TestServer::Handler answerChunked(std::string body) {
    // Captures the body by value, because the handler runs after answerChunked() has returned.
    return [=](int fd, const ReceivedRequest&, const std::atomic<bool>&) {
        std::string wire = responseHead(200, "Transfer-Encoding: chunked\r\n");
        for (std::size_t at = 0; at < body.size(); at += 65536) {
            // substr() stops at the end of the body, so the last piece may be shorter: 100001
            // bytes become pieces of 65536 and 34465, announced in hexadecimal as 10000 and 86a1.
            std::string piece = body.substr(at, 65536);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            wire += size + piece + "\r\n";
        }
        // The chunk of size zero ends the body; without it the client could not tell that the
        // answer is complete. An empty body skips the loop and sends just this.
        sendAll(fd, wire + "0\r\n\r\n");
    };
}

// The body in pieces with a pause before each.
TestServer::Handler answerSlowly(std::vector<std::string> pieces, std::chrono::milliseconds pause) {
    return [=](int fd, const ReceivedRequest&, const std::atomic<bool>& stopping) {
        // The sizes are summed before anything is sent because the head has to declare the full
        // length, while the bytes themselves follow piece by piece.
        std::size_t total = 0;
        for (const std::string& piece : pieces) total += piece.size();
        if (!sendAll(fd, responseHead(200, "Content-Length: " + std::to_string(total) + "\r\n"))) return;
        for (const std::string& piece : pieces) {
            std::this_thread::sleep_for(pause);
            // Checked after the sleep, so a server that is shutting down waits for at most one
            // more pause here; a failed send means the client has hung up, as it does after a
            // time-out.
            if (stopping || !sendAll(fd, piece)) return;
        }
    };
}

// Accepts, reads the request and never answers.
void stayQuiet(int, const ReceivedRequest&, const std::atomic<bool>& stopping) {
    while (!stopping) std::this_thread::sleep_for(10ms);
}

// Sends one request and pumps until its callback has run (bounded).
std::optional<HttpResponse> fetch(HttpClient& client, HttpRequest request,
                                  std::chrono::milliseconds limit = 10s) {
    // Stays empty when the limit passes without a callback, which lets callers tell "never
    // completed" from a response that reports a failure.
    std::optional<HttpResponse> response;
    client.send(std::move(request), [&](const HttpResponse& r) { response = r; });
    // The steady clock keeps the limit right even if the system time is changed during a test.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!response && std::chrono::steady_clock::now() < end) {
        // Nothing else drives the client in this loop: the callback that fills the response runs
        // from in here, and the short sleep afterwards keeps the wait from using a whole core.
        client.pump();
        std::this_thread::sleep_for(2ms);
    }
    return response;
}

// Sets nothing but the URL, so method, limits and time-outs stay at HttpRequest's defaults; tests
// then change the one setting they are about.
HttpRequest get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return request;
}

// [SECTION] Answers

TEST(HttpClient, GetDeliversTheBodyAndCode) {
    TestServer server(answer(200, "hello\nworld"));
    HttpClient client;
    auto response = fetch(client, get(server.url("/status?x=1")));
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->succeeded) << response->errorText;
    EXPECT_EQ(response->responseCode, 200);
    EXPECT_EQ(response->body, "hello\nworld");
    EXPECT_EQ(response->errorText, "");
    std::vector<ReceivedRequest> requests = server.requests();
    // An ASSERT, since the lines below index the first entry and must not run on an empty list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/status?x=1");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClient, PostBodyAndHeadersArriveIntact) {
    TestServer server(answer(200, "ok"));
    // The explicit length 16 keeps the zero byte and the four letters after it; built from the
    // literal alone, the string would end after 11 bytes. The six bytes appended are all above
    // 0x7F, so text handling that is not byte-exact would show up.
    std::string body = std::string("a=1&b=%20\r\n\0tail", 16) + "\xE6\xB8\xB8\xE6\x88\x8F";
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. The whole
    // body is 16 + 6 + 200000 = 200022 bytes.
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) body += static_cast<char>(random());  // large enough for several writes
    HttpRequest request = get(server.url("/heartbeat"));
    request.method = HttpMethod::Post;
    request.body = body;
    request.headers = {"X-Tilepop-Test: yes"};
    HttpClient client;
    auto response = fetch(client, request);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->succeeded) << response->errorText;
    std::vector<ReceivedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const ReceivedRequest& received = requests[0];
    EXPECT_EQ(received.method, "POST");
    // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not 200 kB of binary
    // data twice.
    EXPECT_TRUE(received.body == body)
        << "the body arrived changed (" << received.body.size() << " of " << body.size() << " bytes)";
    // The line breaks on both sides make this match a whole header line, not a piece of a longer
    // one.
    EXPECT_NE(received.headers.find("\r\nX-Tilepop-Test: yes\r\n"), std::string::npos) << received.headers;
    // libcurl can add "Expect: 100-continue" to a large POST by itself and then wait for an
    // interim answer before it sends the body.
    EXPECT_EQ(received.headers.find("Expect:"), std::string::npos) << "no 100-continue round trip";
}

TEST(HttpClient, OtherCodesFailWithTheirCodeAndBody) {
    // 302 stands beside the errors because a redirect, too, must end the request as a failure that
    // carries its own code and page.
    for (int code : {404, 500, 302}) {
        TestServer server(answer(code, "page " + std::to_string(code)));
        HttpClient client;
        auto response = fetch(client, get(server.url("/missing")));
        ASSERT_TRUE(response) << code;
        EXPECT_FALSE(response->succeeded) << code;
        EXPECT_EQ(response->responseCode, code);
        EXPECT_EQ(response->body, "page " + std::to_string(code));
        EXPECT_EQ(response->errorText, "HTTP " + std::to_string(code));
    }
}

// [SECTION] Failures of the connection

TEST(HttpClient, RefusedConnectionFailsWithoutACode) {
    HttpClient client;
    auto response = fetch(client, get("http://127.0.0.1:" + std::to_string(closedPort()) + "/"));
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded);
    // The connection fails before any status line could arrive, so there is no HTTP code to report
    // and 0 stands for that.
    EXPECT_EQ(response->responseCode, 0);
    EXPECT_EQ(response->body, "");
    EXPECT_NE(response->errorText, "");
}

TEST(HttpClient, ConnectTimeOutWhenTheServerNeverCompletesTheHandshake) {
    // A listener whose accept queue is full drops new connection attempts, so connecting hangs.
    int port = 0;
    int listener = listeningSocket(0, &port);
    ASSERT_GE(listener, 0);
    std::vector<int> fillers;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // Nothing in this test accepts from the listener, so these connections stay in its queue and
    // fill it. They are non-blocking because a connect() that cannot finish would otherwise hang
    // the test itself.
    for (int i = 0; i < 3; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    // Gives the kernel time to settle the fillers before the probe checks whether the queue is
    // really full.
    std::this_thread::sleep_for(50ms);
    {
        int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        pollfd entry{probe, POLLOUT, 0};
        // A non-blocking socket becomes writable once its connect has finished. No event within
        // 200 ms means that new connections hang, which the test needs; any event, even an error,
        // leads to the skip.
        bool connected = ::poll(&entry, 1, 200) > 0;
        ::close(probe);
        if (connected) {
            for (int fd : fillers) ::close(fd);
            ::close(listener);
            GTEST_SKIP() << "this kernel completes connections beyond a full accept queue";
        }
    }

    HttpClient client;
    HttpRequest request = get("http://127.0.0.1:" + std::to_string(port) + "/");
    request.connectTimeout = 300ms;
    request.readTimeout = 0ms;
    auto started = std::chrono::steady_clock::now();
    auto response = fetch(client, request);
    auto waited = std::chrono::steady_clock::now() - started;
    // Closed before the assertions, since a failing ASSERT leaves the function at once and would
    // leave these descriptors open.
    for (int fd : fillers) ::close(fd);
    ::close(listener);

    ASSERT_TRUE(response) << "no completion: the connect time-out did not strike";
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->responseCode, 0);
    // rfind() with position 0 is a prefix test. A text starting "read time-out: " has the same
    // words at index 5 and fails it, so the two kinds of time-out cannot be confused.
    EXPECT_EQ(response->errorText.rfind("time-out: ", 0), 0u) << response->errorText;
    EXPECT_GE(waited, 300ms);
}

TEST(HttpClient, ReadTimeOutWhenTheServerAcceptsAndStaysSilent) {
    TestServer server(stayQuiet);
    HttpClient client;
    HttpRequest request = get(server.url());
    request.readTimeout = 300ms;
    auto started = std::chrono::steady_clock::now();
    auto response = fetch(client, request);
    auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->responseCode, 0);
    EXPECT_EQ(response->errorText, "read time-out: no data from the server for 300 ms");
    // Only a lower bound is checked: striking early would be an error, while a busy machine may
    // well be late.
    EXPECT_GE(waited, 300ms);
}

TEST(HttpClient, SlowButSteadyBodyCompletesPastTheReadTimeOut) {
    std::vector<std::string> pieces(15, "0123456789");
    TestServer server(answerSlowly(pieces, 100ms));  // 1.5 s in all, never 1 s without a byte
    HttpClient client;
    HttpRequest request = get(server.url());
    // Shorter than the whole transfer but ten times the pause between pieces, so the request
    // succeeds only if arriving data restarts the wait.
    request.readTimeout = 1000ms;
    auto response = fetch(client, request);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->succeeded) << response->errorText;
    std::string whole;
    for (const std::string& piece : pieces) whole += piece;
    EXPECT_EQ(response->body, whole);
}

TEST(HttpClient, TotalTimeOutEndsASlowBody) {
    TestServer server(answerSlowly(std::vector<std::string>(20, "x"), 100ms));
    HttpClient client;
    HttpRequest request = get(server.url());
    // The 20 pieces would take 2 s, so the limit strikes after the first few bytes have arrived.
    // That makes the check for an empty body below meaningful.
    request.totalTimeout = 400ms;
    auto response = fetch(client, request);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->body, "") << "a partial body is not handed out";
    EXPECT_EQ(response->errorText.rfind("time-out: ", 0), 0u) << response->errorText;
}

// [SECTION] Size limit

TEST(HttpClient, BodiesOverTheLimitAreRefusedWhetherDeclaredOrNot) {
    struct Case {
        const char* name;
        bool chunked;
        std::size_t size;
        bool accepted;
    };
    constexpr std::size_t limit = 100000;
    // Each way of sending is tried at exactly 100000 bytes and at 100001, which pins the limit as
    // inclusive. A chunked answer declares no total, so there the excess shows only as the bytes
    // are received.
    for (Case c :
         {Case{"declared, at the limit", false, limit, true}, Case{"declared, over", false, limit + 1, false},
          Case{"chunked, at the limit", true, limit, true}, Case{"chunked, over", true, limit + 1, false}}) {
        std::string body(c.size, 'b');
        TestServer server(c.chunked ? answerChunked(body) : answer(200, body));
        HttpClient client;
        HttpRequest request = get(server.url());
        request.maxResponseBytes = limit;
        auto response = fetch(client, request);
        ASSERT_TRUE(response) << c.name;
        EXPECT_EQ(response->succeeded, c.accepted) << c.name << ": " << response->errorText;
        EXPECT_EQ(response->body.size(), c.accepted ? c.size : 0u) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(response->errorText, "response larger than the limit of 100000 bytes") << c.name;
        }
    }
}

TEST(HttpClient, DefaultLimitIsFourMebibytes) {
    EXPECT_EQ(HttpRequest{}.maxResponseBytes, 4u * 1024 * 1024);
    // Sent chunked and one byte over, 4194305 against 4194304, so the default limit has to be
    // applied to what arrives and not to a declared length.
    TestServer server(answerChunked(std::string(4 * 1024 * 1024 + 1, 'b')));
    HttpClient client;
    auto response = fetch(client, get(server.url()));
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->errorText, "response larger than the limit of 4194304 bytes");
}

// [SECTION] Refused requests

TEST(HttpClient, UnsafeRequestsAreRefusedWithoutReachingTheNetwork) {
    // Only the request with the injected header points at this server. Its list of requests must
    // stay empty, which proves that the request was refused before sending and not merely reported
    // as failed.
    TestServer server(answer(200, "ok"));
    struct Case {
        const char* name;
        HttpRequest request;
    };
    HttpRequest injected = get(server.url());
    // Sent as it stands, this one string would become two header lines on the wire.
    injected.headers = {"X-A: 1\r\nX-Injected: 1"};
    std::vector<Case> cases = {{"file URL", get("file:///etc/passwd")},
                               {"other scheme", get("ftp://127.0.0.1:" + std::to_string(closedPort()) + "/")},
                               {"empty URL", get("")},
                               {"not a URL", get("http://exa mple.com:99999/")},
                               {"header with a line break", injected}};
    for (Case& c : cases) {
        HttpClient client;
        auto response = fetch(client, c.request);
        ASSERT_TRUE(response) << c.name;
        EXPECT_FALSE(response->succeeded) << c.name;
        EXPECT_NE(response->errorText, "") << c.name;
        EXPECT_EQ(response->body, "") << c.name;
    }
    EXPECT_TRUE(server.requests().empty()) << "the header with a line break was sent";
}

// [SECTION] Main thread, scheduling and cancellation

TEST(HttpClient, CallbacksRunOnTheMainThreadInsideTheScheduledPumpOnly) {
    TestServer server(answer(200, "ok"));
    HttpClient client;
    // This test never calls pump() itself, so the callbacks arrive only if the client has attached
    // itself to this scheduler.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    bool insideFrame = false;
    std::vector<std::string> order;
    auto mainThread = std::this_thread::get_id();
    auto check = [&](const char* name) {
        // The name is copied because the parameter is gone by the time the callback runs; the
        // other captures refer to locals of the test that outlive the loop.
        return [&, name](const HttpResponse&) {
            EXPECT_TRUE(insideFrame) << name << ": callback outside the frame step";
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << name;
            order.push_back(name);
        };
    };
    // The refused ones fail at once inside curl, and still wait for the frame.
    client.send(get(server.url()), check("served"));
    client.send(get("http://127.0.0.1:" + std::to_string(closedPort()) + "/"), check("refused"));
    client.send(get("file:///etc/passwd"), check("bad scheme"));
    EXPECT_TRUE(order.empty()) << "a callback ran inside send()";

    auto end = std::chrono::steady_clock::now() + 10s;
    while (order.size() < 3 && std::chrono::steady_clock::now() < end) {
        // True only for the duration of update(), so a callback that runs at any other moment, or
        // on another thread in between, fails the check.
        insideFrame = true;
        scheduler->update(1.0f / 60);
        insideFrame = false;
        std::this_thread::sleep_for(2ms);
    }
    // Only the number is checked: the three requests may finish in any order.
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClient, CallbackMaySendTheNextRequest) {
    TestServer server(answer(200, "ok"));
    HttpClient client;
    int completed = 0;
    // Needs a named std::function, because the lambda passes itself on and a variable declared
    // with auto cannot be used in its own initializer.
    std::function<void(const HttpResponse&)> again = [&](const HttpResponse& response) {
        EXPECT_TRUE(response.succeeded) << response.errorText;
        // Completions 1 and 2 each send another request and the third does not, which makes three
        // in all. The sends happen while pump() is still delivering a response, so the client's
        // list of requests changes under it.
        if (++completed < 3) client.send(get(server.url()), again);
    };
    client.send(get(server.url()), again);
    auto end = std::chrono::steady_clock::now() + 10s;
    while (completed < 3 && std::chrono::steady_clock::now() < end) {
        client.pump();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST(HttpClient, CancelledAndDestroyedRequestsNeverCallBack) {
    TestServer server(stayQuiet);
    // Declared outside the block so that it outlives the first client, whose destructor runs with
    // a request still open. It counts the callbacks of all three requests, and none is allowed.
    int calls = 0;
    {
        HttpClient client;
        auto first = client.send(get(server.url()), [&](const HttpResponse&) { ++calls; });
        client.send(get(server.url()), [&](const HttpResponse&) { ++calls; });
        // Pumped once so that the cancellation below meets requests already handed on for
        // processing; cancelAll() further down covers the case without a pump in between.
        client.pump();
        client.cancel(first);
        client.cancel(first);  // twice is harmless
        EXPECT_EQ(client.pendingCount(), 1u);
        client.pump();
        // the second request is still pending when the client goes
    }
    HttpClient client;
    client.send(get(server.url()), [&](const HttpResponse&) { ++calls; });
    client.cancelAll();
    // Keeps pumping for about 40 ms, to give a callback that wrongly survived the cancellation a
    // chance to run.
    for (int i = 0; i < 20; ++i) {
        client.pump();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClient, SharedClientKeepsItsTimeOutsUntilDestroyed) {
    HttpClient* shared = HttpClient::getInstance();
    EXPECT_EQ(HttpClient::getInstance(), shared);
    // These defaults hold only on a fresh shared client, so a test that changes its settings has
    // to destroy it afterwards.
    EXPECT_EQ(shared->getTimeoutForConnect(), 30);
    EXPECT_EQ(shared->getTimeoutForRead(), 60);
    shared->setTimeoutForConnect(5);
    // A negative time-out is stored as 0, as the check below expects.
    shared->setTimeoutForRead(-3);
    EXPECT_EQ(shared->getTimeoutForConnect(), 5);
    EXPECT_EQ(shared->getTimeoutForRead(), 0);

    TestServer server(stayQuiet);
    bool called = false;
    shared->send(get(server.url()), [&](const HttpResponse&) { called = true; });
    HttpClient::destroyInstance();  // drops the pending request
    EXPECT_FALSE(called);
    // getInstance() builds a new client here, and the default of 30 shows that the 5 set above
    // went with the old one.
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 30);
    HttpClient::destroyInstance();
}

TEST(HttpClient, ClientSettingsApplyToRequestsThatLeaveThemUnset) {
    TestServer server(stayQuiet);
    HttpClient client;
    // The setter counts in seconds, while the error text reports milliseconds: 1 becomes 1000 ms.
    // The request leaves its own read time-out unset, so the client's value applies.
    client.setTimeoutForRead(1);
    auto response = fetch(client, get(server.url()));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->errorText, "read time-out: no data from the server for 1000 ms");
}

// [SECTION] HTTPS

// The openssl command's TLS test server with a fresh self-signed certificate, on a free port.
class SelfSignedTlsServer {
public:
    // Any step that fails leaves pid_ at 0; ready() then returns false and the test is skipped,
    // since a machine without a usable openssl says nothing about the client.
    SelfSignedTlsServer() {
        // The process id in the name keeps test runs at the same time from overwriting each
        // other's key and certificate.
        dir_ =
            std::filesystem::temp_directory_path() / ("http_client_test_tls_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::string key = (dir_ / "key.pem").string(), cert = (dir_ / "cert.pem").string();
        // -nodes leaves the key without a passphrase and -subj supplies the name, so the command
        // asks no questions that would stall the test.
        std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                           key + " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        port_ = closedPort();
        std::string accept = "127.0.0.1:" + std::to_string(port_);
        std::vector<std::string> args = {"openssl", "s_server", "-quiet", "-www", "-accept",
                                         accept,    "-cert",    cert,     "-key", key};
        std::vector<char*> argv;
        // argv holds pointers into the strings of args, so args must not change or go away before
        // the spawn. The null pointer added afterwards marks the end of the list.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server gets no terminal input, and its output does not mix with the test's.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // posix_spawnp() finds openssl through PATH. When it fails, the content of pid_ is not
        // specified, so it is set back to 0.
        if (posix_spawnp(&pid_, "openssl", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~SelfSignedTlsServer() {
        // The guard matters because kill() with pid 0 would signal the whole process group, this
        // test included. Waiting afterwards reaps the child, so the server has ended before its
        // files are removed.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove_all(dir_);
    }

    // Waits (bounded) until the server accepts connections.
    bool ready() const {
        if (pid_ <= 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        // Up to 100 attempts 50 ms apart, about 5 s, because the spawn returns before the server
        // is listening. Each attempt takes a new socket, as one whose connect() failed cannot be
        // relied on for another try.
        for (int attempt = 0; attempt < 100; ++attempt) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (connected) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = 0;
};

TEST(HttpClient, HttpsRefusesAServerWhoseCertificateIsNotTrusted) {
    SelfSignedTlsServer server;
    if (!server.ready()) GTEST_SKIP() << "the openssl command cannot run a TLS test server here";
    HttpClient client;
    auto response = fetch(client, get(server.url()));
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->body, "");
    // The word is required so that some other failure, such as a refused connection, does not pass
    // for a rejected certificate.
    EXPECT_NE(response->errorText.find("certificate"), std::string::npos) << response->errorText;
}

}  // namespace
