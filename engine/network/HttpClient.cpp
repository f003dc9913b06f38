/*
 * Runs HTTP requests on the main thread through one curl multi handle, without blocking. send()
 * builds a Transfer, gives its easy handle to the multi handle and stores it by id; while
 * transfers_ holds any, the scheduler's update calls pump(). That drives curl, checks read
 * time-outs and moves finished transfers out of the map before their callbacks run. Requests that
 * fail to start take the same path, so their callbacks also come from pump(). Destroying a
 * Transfer takes it out of curl, so dropping a pending one from the map is all that cancelling
 * takes.
 */
#include "engine/network/HttpClient.h"

#include <algorithm>
#include <mutex>

#include "engine/director/Director.h"
#include "engine/time/Scheduler.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// curl's global set-up has to come before its other calls, and the flag keeps a client created
// after destroyInstance() from repeating it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<HttpClient>& sharedClient() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

// Negative durations become 0. curl reads 0 as no limit for the total time-out, but as its own
// default for the connect time-out.
long millisecondsOf(std::chrono::milliseconds duration) {
    return static_cast<long>(std::max<long long>(0, duration.count()));
}

}  // namespace

// One request in flight. curl calls the static members back from inside curl_multi_perform, that is from
// inside pump() on the main thread.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURLM* multi = nullptr;  // set while the easy handle is added to it
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;  // curl reads it in place while sending
    HttpCallback callback;
    HttpResponse response;
    std::size_t maxResponseBytes = 0;
    std::chrono::milliseconds readTimeout{0};

    std::string clientError;  // found by the client rather than curl; reported by the next pump()
    bool done = false;        // curl finished (result holds its code) or the read time-out struck
    CURLcode result = CURLE_OK;
    bool requestStarted = false;  // connected; from here the read time-out runs
    Clock::time_point lastActivity{};
    curl_off_t uploaded = 0;
    bool tooLarge = false, readTimedOut = false;
    // curl writes here while the transfer runs, so the buffer has to live as long as the easy
    // handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The order matters: the easy handle leaves the multi handle before it is cleaned up, and the
    // header list goes only once no handle uses it.
    ~Transfer() {
        detach();
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // Clearing multi makes a second call do nothing. collectFinished() detaches first and the
    // destructor calls again, perhaps after a callback has destroyed the client and its multi
    // handle.
    void detach() {
        if (multi) curl_multi_remove_handle(multi, easy);
        multi = nullptr;
    }

    void configure(const HttpRequest& request, std::chrono::milliseconds connectTimeout);
    void finish();

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        std::size_t bytes = size * count;
        transfer->lastActivity = Clock::now();
        // The stored body never exceeds the limit, so the unsigned subtraction cannot wrap. With a
        // limit of 100 and 90 bytes stored, a chunk of 10 fits and one of 11 aborts. A limit of 0
        // refuses the first body byte.
        if (bytes > transfer->maxResponseBytes - transfer->response.body.size()) {
            transfer->tooLarge = true;
            return 0;  // a count other than bytes aborts the transfer
        }
        transfer->response.body.append(data, bytes);
        return bytes;
    }
    static std::size_t onHeader(char*, std::size_t size, std::size_t count, void* self) {
        static_cast<Transfer*>(self)->lastActivity = Clock::now();
        return size * count;
    }
    // Called once the connection is up (new or reused), right before the request goes out.
    static int onRequestStart(void* self, char*, char*, int, int) {
        auto* transfer = static_cast<Transfer*>(self);
        transfer->requestStarted = true;
        // Without this stamp lastActivity would still be the clock's epoch, and pump() could take
        // that for a long silence.
        transfer->lastActivity = Clock::now();
        return CURL_PREREQFUNC_OK;
    }
    // Upload progress counts as activity, so a large request body does not run into the read time-out.
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploadedNow) {
        auto* transfer = static_cast<Transfer*>(self);
        if (uploadedNow != transfer->uploaded) {
            transfer->uploaded = uploadedNow;
            transfer->lastActivity = Clock::now();
        }
        return 0;
    }
};

void HttpClient::Transfer::configure(const HttpRequest& request, std::chrono::milliseconds connectTimeout) {
    for (const std::string& line : request.headers) {
        // curl sends each entry as given, so a line break would add further header lines to the
        // request. The early return leaves clientError set, which keeps send() from adding the
        // handle to curl.
        if (line.find_first_of("\r\n") != std::string::npos) {
            clientError = "header line holds a line break: refused";
            return;
        }
        headers = curl_slist_append(headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    if (request.method == HttpMethod::Post) headers = curl_slist_append(headers, "Expect:");

    // The way back from a finished easy handle to its Transfer in pump(). It relies on the
    // Transfer keeping its address, which holds because only the unique_ptr owning it is moved.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for time-outs, which act on the whole process and do not mix
    // with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, ENGINE_VERSION_TEXT);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // the size limit applies to the decoded body
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millisecondsOf(connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millisecondsOf(request.totalTimeout));
    if (maxResponseBytes > 0) {
        // Lets curl give up early when the server announces too large a size; onBody() catches a
        // response that announces none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes));
    }
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody.data());
        // With the size given, curl does not look for a terminating zero, so the body may hold
        // zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody.size()));
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::onRequestStart);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // curl calls the progress function only when this is off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
}

// Errors noticed by this client are tested before curl's code, which would mislead: after a read
// time-out result is still CURLE_OK, and after an abort in onBody() it is only a write error.
void HttpClient::Transfer::finish() {
    if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
    if (!clientError.empty()) {
        response.errorText = clientError;
    } else if (readTimedOut) {
        response.errorText =
            "read time-out: no data from the server for " + std::to_string(readTimeout.count()) + " ms";
    } else if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.errorText =
            "response larger than the limit of " + std::to_string(maxResponseBytes) + " bytes";
    } else if (result != CURLE_OK) {
        response.errorText = result == CURLE_OPERATION_TIMEDOUT ? "time-out: " : "";
        response.errorText += errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
    } else {
        // curl is not told to follow redirects, so a 301 ends here as a failure with the text
        // "HTTP 301". Unlike the failures above, an HTTP error keeps its body.
        response.succeeded = response.responseCode >= 200 && response.responseCode < 300;
        if (!response.succeeded) response.errorText = "HTTP " + std::to_string(response.responseCode);
        return;
    }
    response.body.clear();  // a partial body is never handed out
}

HttpClient* HttpClient::getInstance() {
    if (!sharedClient()) sharedClient() = std::make_unique<HttpClient>();
    return sharedClient().get();
}

void HttpClient::destroyInstance() {
    sharedClient().reset();
}

HttpClient::HttpClient() {
    initCurlOnce();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    stopPumpSchedule();
    // Transfers detach from multi_ as they are destroyed, so they must go before it is cleaned up.
    // Their callbacks are not called.
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

void HttpClient::setTimeoutForConnect(int seconds) {
    connectTimeout_ = std::chrono::seconds(std::max(0, seconds));
}

int HttpClient::getTimeoutForConnect() const {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(connectTimeout_).count());
}

void HttpClient::setTimeoutForRead(int seconds) {
    // 0 switches the read time-out off: pump() checks only values above 0.
    readTimeout_ = std::chrono::seconds(std::max(0, seconds));
}

int HttpClient::getTimeoutForRead() const {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(readTimeout_).count());
}

HttpRequestId HttpClient::send(HttpRequest request, HttpCallback callback) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = ++lastId_;
    transfer->callback = std::move(callback);
    transfer->maxResponseBytes = request.maxResponseBytes;
    transfer->readTimeout = request.readTimeout.value_or(readTimeout_);
    // Moved before configure() runs, because that points curl at requestBody and not at the
    // request, which is gone once send() returns.
    transfer->requestBody = std::move(request.body);
    transfer->easy = multi_ ? curl_easy_init() : nullptr;
    if (!transfer->easy) {
        transfer->clientError = "cannot start an HTTP transfer";
    } else {
        transfer->configure(request, request.connectTimeout.value_or(connectTimeout_));
    }
    if (transfer->clientError.empty()) {
        if (CURLMcode code = curl_multi_add_handle(multi_, transfer->easy); code != CURLM_OK) {
            transfer->clientError = curl_multi_strerror(code);
        } else {
            transfer->multi = multi_;
        }
    }
    HttpRequestId id = transfer->id;
    // A transfer that failed to start is stored too: the next pump() reports it, so the caller has
    // the id before the callback runs.
    transfers_.emplace(id, std::move(transfer));
    keepPumpScheduled();
    return id;
}

void HttpClient::cancel(HttpRequestId id) {
    // An id that is unknown or already collected is ignored, so a callback cannot cancel another
    // transfer that finished in the same pump().
    transfers_.erase(id);
    if (transfers_.empty()) stopPumpSchedule();
}

void HttpClient::cancelAll() {
    transfers_.clear();
    stopPumpSchedule();
}

void HttpClient::pump() {
    if (transfers_.empty()) return;
    int running = 0;
    if (CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK) {
        // The multi handle is broken (out of memory or misuse): nothing would ever finish, so all fail.
        for (auto& [id, transfer] : transfers_) transfer->clientError = curl_multi_strerror(code);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        transfer->done = true;
        transfer->result = message->data.result;
    }
    Clock::time_point now = Clock::now();
    // Checked after curl has run, so data that came in during this call counts first. With a
    // time-out of 5000 ms, a silence of exactly 5000 ms still passes. Transfers curl has finished
    // keep their result.
    for (auto& [id, transfer] : transfers_) {
        if (!transfer->done && transfer->requestStarted && transfer->readTimeout.count() > 0 &&
            now - transfer->lastActivity > transfer->readTimeout) {
            transfer->done = transfer->readTimedOut = true;
        }
    }
    // Callbacks run after the bookkeeping, on transfers already out of the map and out of curl, so they
    // may send, cancel or even destroy this client.
    for (std::unique_ptr<Transfer>& transfer : collectFinished()) {
        transfer->finish();
        if (transfer->callback) transfer->callback(transfer->response);
    }
}

std::vector<std::unique_ptr<HttpClient::Transfer>> HttpClient::collectFinished() {
    std::vector<std::unique_ptr<Transfer>> finished;
    for (auto entry = transfers_.begin(); entry != transfers_.end();) {
        Transfer& transfer = *entry->second;
        if (transfer.done || !transfer.clientError.empty()) {
            transfer.detach();
            finished.push_back(std::move(entry->second));
            entry = transfers_.erase(entry);
        } else {
            ++entry;
        }
    }
    // Done before the callbacks run, so a callback that sends schedules the pump anew.
    if (transfers_.empty()) stopPumpSchedule();
    return finished;
}

void HttpClient::keepPumpScheduled() {
    Scheduler* current = Director::getInstance()->getScheduler();
    // Already scheduled there, so a second send adds nothing. If the director has another
    // scheduler by now, the pump moves over to it.
    if (pumpScheduler_.get() == current) return;
    stopPumpSchedule();
    current->scheduleUpdate(this, Scheduler::PRIORITY_SYSTEM, false, [this](float) { pump(); });
    pumpScheduler_ = current;
}

void HttpClient::stopPumpSchedule() {
    if (!pumpScheduler_) return;
    // Uses the remembered scheduler, since the director's current one may be different.
    pumpScheduler_->unscheduleUpdate(this);
    pumpScheduler_.reset();
}

}  // namespace engine
