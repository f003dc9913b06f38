// A small threaded HTTP server on 127.0.0.1 for tests (port 0, chosen by the system): it serves one
// connection at a time, records each request and lets a handler decide how the connection is answered.
// Shared by the tests of the HTTP client and of the online services.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testhttp {

// Proxy settings of the machine must not send loopback requests elsewhere.
class NoProxyEnvironment : public ::testing::Environment {
    // GoogleTest calls this before the first test runs, so no client in the tests can pick up a
    // proxy. The variables are not put back afterwards.
    void SetUp() override {
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            unsetenv(name);
        }
    }
};
// Registration happens during static initialisation, ahead of main. GoogleTest takes ownership of
// the object, so nothing here deletes it, and an inline variable is registered once however many
// source files include the header.
[[maybe_unused]] inline auto* const noProxy = ::testing::AddGlobalTestEnvironment(new NoProxyEnvironment);

struct ReceivedRequest {
    std::string method, target, headers, body;
};

// Returns a descriptor the caller must close, or -1 with port left untouched when bind or listen
// fails.
inline int listeningSocket(int backlog, int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    // The length goes in as the room available and comes back as the size filled in; the port
    // arrives in network byte order.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// A port nothing listens on: bound, read and released again.
inline int closedPort() {
    int port = 0;
    int fd = listeningSocket(1, &port);
    ::close(fd);
    return port;
}

// One send may take only part of the bytes, so the loop goes on from what was already sent.
// MSG_NOSIGNAL makes writing to a connection the client has closed an error return instead of a
// SIGPIPE that would end the test program.
inline bool sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Serves one connection at a time on its own thread until destroyed. Each connection's request is read
// whole (headers and a Content-Length body), recorded, and handed to the handler with the socket.
class TestServer {
public:
    using Handler =
        std::function<void(int socket, const ReceivedRequest& request, const std::atomic<bool>& stopping)>;

    // The listener is open before the thread starts, so url() can be used as soon as the
    // constructor returns; early clients wait in the backlog.
    explicit TestServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = listeningSocket(8, &port_);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends the polling loops, join waits for a running handler, and
    // only then is the listener closed. A handler that waits for long must watch its stopping
    // argument, or join blocks.
    ~TestServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Hands out a copy made under the lock, because the server thread may append at any moment.
    std::vector<ReceivedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Waits in slices of 20 ms so that a stop is noticed even when nothing arrives. A hang-up also
    // ends the wait, and the recv that follows reports it.
    bool waitReadable(int fd) const {
        pollfd entry{fd, POLLIN, 0};
        while (!stopping_) {
            if (::poll(&entry, 1, 20) > 0) return true;
        }
        return false;
    }

    std::optional<ReceivedRequest> readRequest(int fd) const {
        std::string data;
        char buffer[65536];
        std::size_t headerEnd;
        // Each pass searches all the data so far, so a blank line split between two reads is still
        // found.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!waitReadable(fd)) return std::nullopt;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return std::nullopt;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        ReceivedRequest request;
        // The request line is kept as part of headers. For "GET /a HTTP/1.1" the spaces are at 3
        // and 6, so the method is "GET" and the target has 6 - 3 - 1 = 2 characters, "/a".
        request.headers = data.substr(0, headerEnd + 2);
        std::size_t space = request.headers.find(' ');
        request.method = request.headers.substr(0, space);
        request.target = request.headers.substr(space + 1, request.headers.find(' ', space + 1) - space - 1);
        std::size_t length = 0;
        // The name is matched in exactly this spelling, and 16 is its length with the colon and
        // space. Without the header the length stays 0 and no body is waited for.
        if (auto at = request.headers.find("Content-Length: "); at != std::string::npos) {
            length = std::stoul(request.headers.substr(at + 16));
        }
        // Part of the body may have arrived with the headers; the loop fetches just the rest.
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length) {
            if (!waitReadable(fd)) return std::nullopt;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return std::nullopt;
            request.body.append(buffer, static_cast<std::size_t>(n));
        }
        return request;
    }

    void serve() {
        while (waitReadable(listener_)) {
            int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            if (auto request = readRequest(connection)) {
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(*request);
                }
                // The request is recorded before it is answered, so a client that has its reply
                // will find it in requests(). The lock is already released, so a slow handler does
                // not hold up that call. The socket is closed here, not by the handler.
                handler_(connection, *request, stopping_);
            }
            ::close(connection);
        }
    }

    Handler handler_;
    int listener_ = -1, port_ = 0;
    std::atomic<bool> stopping_{false};
    // Guards requests_, and is mutable so that the const requests() can lock it.
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
};

// Each extra header must bring its own line ending, since the final one here is the blank line
// that closes the head.
inline std::string responseHead(int code, const std::string& extraHeaders = "") {
    return "HTTP/1.1 " + std::to_string(code) + " Test\r\nConnection: close\r\n" + extraHeaders + "\r\n";
}

// Captures by copy, because the handler runs long after this call has returned.
inline TestServer::Handler answer(int code, std::string body) {
    return [=](int fd, const ReceivedRequest&, const std::atomic<bool>&) {
        sendAll(fd, responseHead(code, "Content-Length: " + std::to_string(body.size()) + "\r\n") + body);
    };
}

}  // namespace testhttp
