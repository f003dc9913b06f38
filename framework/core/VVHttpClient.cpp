// Form posting and answer parsing over the engine's shared HTTP client (VVHttpClient.h).
#include "framework/core/VVHttpClient.h"

#include "engine/network/HttpClient.h"
#include "framework/core/IntrusivePtr.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextEncoding.h"

namespace {

template <typename T>
T* sharedInstance() {
    static vvboost::intrusive_ptr<T> instance;
    if (!instance) {
        auto* made = new T;
        instance = made;
        made->release();  // the holder keeps the only reference
    }
    return instance.get();
}

}  // namespace

std::string vv_httpFormBody(const VVHttpFields& fields) {
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty()) body += '&';
        body += vv_gbkToUrl(key) + "=" + vv_gbkToUrl(value);
    }
    return body;
}

VVHttpFields vv_httpParseResponse(const std::string& body) {
    VVHttpFields fields;
    std::size_t at = body.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at <= body.size()) {
        std::size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        const std::string line = body.substr(at, end - at);
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        fields.emplace(vv_utf8ToGbk(key), vv_utf8ToGbk(value));
        at = end + 1;
    }
    return fields;
}

VVHttpClientImpl* VVHttpClientImpl::getInstance() {
    return sharedInstance<VVHttpClientImpl>();
}

void VVHttpClientImpl::doPost(const std::string& tag, const std::string& url, const VVHttpFields& fields,
                              const VVHttpCallback& callback) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = url;
    request.body = vv_httpFormBody(fields);
    // The whole exchange is bounded by both time-outs together, so a server that trickles its answer
    // byte by byte (each within the read time-out) still ends.
    engine::HttpClient* client = engine::HttpClient::getInstance();
    request.totalTimeout = std::chrono::seconds(client->getTimeoutForConnect() + client->getTimeoutForRead());
    const double sent = vv_timeNowSec();
    client->send(
        std::move(request), [tag, url, fields, sent, callback](const engine::HttpResponse& response) {
            const VVHttpFields answer = response.succeeded ? vv_httpParseResponse(response.body)
                                                           : VVHttpFields{{"error", response.errorText}};
            const auto elapsed = static_cast<float>(vv_timeNowSec() - sent);
            if (callback) {
                callback(tag, url, response.succeeded, response.responseCode, elapsed, fields, answer);
            }
        });
}

VVHttpClient* VVHttpClient::getInstance() {
    return sharedInstance<VVHttpClient>();
}

VVHttpClient::VVHttpClient() {
    setTimeoutForConnect(30);
    setTimeoutForRead(60);
}

void VVHttpClient::setTimeoutForConnect(int seconds) {
    engine::HttpClient::getInstance()->setTimeoutForConnect(seconds);
}

void VVHttpClient::setTimeoutForRead(int seconds) {
    engine::HttpClient::getInstance()->setTimeoutForRead(seconds);
}

void VVHttpClient::doPost(const std::string& tag, const std::string& url, const VVHttpFields& fields,
                          const VVHttpCallback& callback) {
    VVHttpClientImpl::getInstance()->doPost(tag, url, fields, callback);
}
