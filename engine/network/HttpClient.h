// An HTTP client on libcurl's multi interface, driven by the frame loop.
//
// send() queues a request and returns at once. All network work happens inside pump(), which advances
// every transfer without blocking and then calls the callbacks of the finished ones, so a callback runs
// on the main thread, inside pump(), never inside send() and never on another thread. While requests
// are pending the client keeps pump() scheduled on the director's scheduler (system priority, every
// frame); code without a frame loop calls pump() itself. The schedule is renewed by each send(), so
// after Director::setScheduler requests already pending move on with the next send() or pump().
// Limits: only http:// and https:// URLs; HTTPS always verifies the server's certificate and host name;
// responses are bounded in size; redirects are not followed (a 3xx answer is a failure with its code);
// header lines holding a line break are refused. Destroying the client (or cancel/cancelAll) drops
// pending requests without calling their callbacks. Main thread only.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler;

constexpr std::size_t HTTP_DEFAULT_MAX_RESPONSE_BYTES = 4 * 1024 * 1024;

enum class HttpMethod { Get, Post };

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body;                  // sent with POST (any bytes); ignored for GET
    std::vector<std::string> headers;  // "Name: value" lines
    // Unset: the client's setting. Connect: until the connection (and TLS) is up; 0 leaves libcurl's
    // own limit of 300 s. Read: the longest wait for the next byte once the request is on its way, so a
    // slow but steady answer completes; 0: no limit.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> readTimeout;
    std::chrono::milliseconds totalTimeout{0};                       // the whole request; 0: no limit
    std::size_t maxResponseBytes = HTTP_DEFAULT_MAX_RESPONSE_BYTES;  // a larger body fails the request
};

struct HttpResponse {
    bool succeeded = false;  // the answer arrived whole with a 2xx code
    long responseCode = 0;   // the HTTP status; 0 when no answer arrived
    std::string body;        // the whole body when the answer arrived (also for non-2xx codes), else empty
    std::string errorText;   // why it failed; empty on success
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = std::uint64_t;  // 0 is never an id

class HttpClient {
public:
    // The shared client, made on first use.
    static HttpClient* getInstance();
    // Destroys the shared client, dropping its pending requests; the next getInstance() makes a new one.
    static void destroyInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Defaults for requests that leave their time-outs unset, in whole seconds (defaults 30 and 60).
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;

    // Queues the request; the callback runs once from a later pump() unless the request is cancelled.
    HttpRequestId send(HttpRequest request, HttpCallback callback);
    // Drops a pending request without calling its callback; unknown or finished ids are ignored.
    void cancel(HttpRequestId id);
    void cancelAll();
    // Advances all transfers without blocking and runs the callbacks of those that finished.
    void pump();
    std::size_t pendingCount() const { return transfers_.size(); }

private:
    struct Transfer;

    void keepPumpScheduled();
    void stopPumpSchedule();
    std::vector<std::unique_ptr<Transfer>> collectFinished();

    CURLM* multi_ = nullptr;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    HttpRequestId lastId_ = 0;
    std::chrono::milliseconds connectTimeout_{std::chrono::seconds(30)};
    std::chrono::milliseconds readTimeout_{std::chrono::seconds(60)};
    RefPtr<Scheduler> pumpScheduler_;  // where pump() is scheduled; null while idle
};

}  // namespace engine
