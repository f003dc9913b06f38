// The framework's form poster over the engine's shared HTTP client (engine/network/HttpClient.h): a
// request is a set of fields sent as a form body (keys in byte order, each key and value through
// vv_gbkToUrl), and its answer comes back as lines of key=value parsed into a map (GBK). Completions run
// on the engine's thread from the client's pump, never inside doPost. Both objects are process-wide and
// made on first use; VVHttpClient sets the shared client's time-outs to 30 s (connect) and 60 s (read),
// and a request may take both together at most.
// Engine thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Ref.h"

using VVHttpFields = std::map<std::string, std::string>;
// (tag, url, succeeded, HTTP response code, elapsed seconds, request fields, response fields)
using VVHttpCallback =
    std::function<void(const std::string& tag, const std::string& url, bool succeeded, long responseCode,
                       float elapsed, const VVHttpFields& request, const VVHttpFields& response)>;

// The form body: key=value pairs in ascending byte order of the keys, joined by "&".
std::string vv_httpFormBody(const VVHttpFields& fields);
// A response body as fields: a leading UTF-8 byte-order mark skipped, lines split at LF (a CR stays in
// the value), the first "=" between key and value (none: the whole line is the key), both converted
// from UTF-8 to GBK; the first occurrence of a key wins.
VVHttpFields vv_httpParseResponse(const std::string& body);

class VVHttpClientImpl : public engine::Ref {
public:
    static VVHttpClientImpl* getInstance();
    // Posts the fields to url (http or https, taken as it is) and calls back once when the request ends:
    // on success with the parsed answer, on failure with {"error": why}.
    void doPost(const std::string& tag, const std::string& url, const VVHttpFields& fields,
                const VVHttpCallback& callback);
};

class VVHttpClient : public engine::Ref {
public:
    static VVHttpClient* getInstance();
    VVHttpClient();

    static void setTimeoutForConnect(int seconds);
    static void setTimeoutForRead(int seconds);

    void doPost(const std::string& tag, const std::string& url, const VVHttpFields& fields,
                const VVHttpCallback& callback);
};
