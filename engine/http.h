#pragma once
// Web requests: on libcurl on the desktop (http.cpp), on the browser's own
// requests in the browser build (http_fetch.cpp). Every result is handed to
// the main thread through the MainThreadQueue, so an operation becomes done,
// and its callback runs, only when the main thread drains the queue. Only
// http and https are spoken, also across redirects. On the desktop the
// transfers run on one worker thread and redirects are followed by the client
// itself (at most five, within the request's total time), never from https to
// http, and a form post is never re-sent to another scheme, host or port; the
// browser follows redirects by its own rules. A body over the request's
// maxBodyBytes stops the transfer as soon as it is known to be too large.
//
// On the desktop libcurl is not linked: each client's worker opens it by its
// soname when the client is made (the first request of a run), off the main
// thread. When it cannot be opened every request of that client fails with
// HttpError::Other and the reason, said once in the log.
#include "engine/main_thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class Log;
struct HttpJob;     // One transfer in flight; private to http.cpp.
struct HttpCurlApi; // The libcurl calls the desktop's client makes; private to http.cpp.

enum class HttpMethod { Get, PostForm };

struct HttpRequest {
    static HttpRequest get(std::string url);
    static HttpRequest postForm(std::string url, std::vector<std::pair<std::string, std::string>> form);

    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Sent url-encoded (application/x-www-form-urlencoded) with PostForm.
    std::vector<std::pair<std::string, std::string>> form;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    std::size_t maxBodyBytes = 8u << 20;
};

enum class HttpError { None, BadScheme, ConnectFailed, Timeout, TooLarge, HttpStatus, RefusedRedirect, Other };

// Whether a redirect from `from` to `to` (absolute URLs) may be followed by a
// request of `method`: None when it may; BadScheme for a scheme other than
// http(s) and for https to http; RefusedRedirect for a form post to another
// origin (scheme, host, port). `why` (when given) gets a sentence.
HttpError redirectRefusal(const std::string& from, const std::string& to, HttpMethod method,
                          std::string* why = nullptr);

struct HttpResult {
    long status = 0;                // HTTP status code; 0 when no response arrived.
    std::vector<std::uint8_t> body; // Kept for error statuses too; empty for TooLarge.
    HttpError error = HttpError::None;
    std::string errorText; // Empty when error is None.

    bool ok() const { return error == HttpError::None; }
    std::string text() const { return {body.begin(), body.end()}; }
};

class HttpOperation {
public:
    using Callback = std::function<void(const HttpOperation&)>;

    // Main thread only, like everything below.
    bool isDone() const { return done_; }
    // Meaningful once isDone().
    const HttpResult& result() const { return result_; }
    // Runs at completion; set after completion it runs at once.
    void onComplete(Callback callback);

private:
    friend class HttpClient;
    void complete(HttpResult result);

    bool done_ = false;
    HttpResult result_;
    Callback callback_;
};

class HttpClient {
public:
    // `log`, when given, is told once if web requests cannot be made at all.
    explicit HttpClient(MainThreadQueue& mainThread, Log* log = nullptr);
#ifndef __EMSCRIPTEN__
    // The library the desktop's transfers run on, opened at most once per process.
    static constexpr const char* kCurlLibrary = "libcurl.so.4";
    // The same, with libcurl opened from another name (tests).
    HttpClient(MainThreadQueue& mainThread, Log* log, std::string curlLibrary);
#endif
    // Cancels pending transfers; no result or callback is delivered afterwards,
    // even for results already posted to the queue.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread. A URL that is not http(s) completes with BadScheme (also through the queue).
    std::shared_ptr<HttpOperation> send(HttpRequest request, HttpOperation::Callback onComplete = {});

private:
    // Starts the transfer of a request whose URL is http(s); each way of
    // travelling has its own.
    void start(HttpRequest request, std::shared_ptr<HttpOperation> operation);
    void run(); // the desktop's worker thread
    void deliver(std::shared_ptr<HttpOperation> operation, HttpResult result);

    MainThreadQueue& mainThread_;
    // Results posted to the queue hold a weak reference to this token; the
    // destructor drops it, which turns late deliveries into no-ops.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::mutex mutex_;
#ifndef __EMSCRIPTEN__
    Log* log_ = nullptr;
    std::string curlLibrary_;
    // Under mutex_: set by the worker once libcurl is open (wakeups go
    // through them), or the reason it cannot be used.
    const HttpCurlApi* curl_ = nullptr;
    void* multi_ = nullptr; // CURLM*, used by the worker only (and wakeup).
    std::string unavailable_;
#endif
    std::vector<std::unique_ptr<HttpJob>> incoming_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

} // namespace engine
