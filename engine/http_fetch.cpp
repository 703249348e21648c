// Web requests in the browser, on emscripten's fetch (the page's own
// XMLHttpRequest). The browser runs transfers itself and calls back between
// frames; each result is still handed on through the MainThreadQueue, so an
// operation becomes done, and its callback runs, only when the main thread
// drains the queue, as with libcurl on the desktop. Redirects are followed by
// the browser, which keeps them to http(s); a host of another origin must send
// CORS headers.
//
// The size limit: the browser keeps the body in its own memory until the
// transfer ends, and reports how much has arrived (and how much the response
// announced) every 50 ms or so. A transfer that announces or reaches more than
// maxBodyBytes is aborted at that report (http_fetch.js), so at most one
// report's worth of bytes past the limit is ever read; the body that arrives
// whole is checked once more, decoded.
#include "engine/http.h"

#include "engine/http_outcome.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstdio>
#include <cstring>

// http_fetch.js: stops the browser's transfer behind a fetch that is still
// running; its callbacks are not called afterwards.
extern "C" void zandri_fetch_abort(unsigned id);

namespace engine {

// One transfer in flight. It owns itself from start() until the browser
// reports the end or it is aborted, whether or not its client still exists.
struct HttpJob {
    HttpRequest request;
    std::shared_ptr<HttpOperation> operation;
    std::weak_ptr<int> clientAlive;
    // Hands the result to the client; called only while the client lives.
    std::function<void(std::shared_ptr<HttpOperation>, HttpResult)> deliver;
    std::string body; // the encoded form; must outlive the transfer
    double startedMs = 0;
};

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// application/x-www-form-urlencoded, percent-encoding all but the unreserved
// characters as libcurl does on the desktop.
std::string percentEncoded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string encodeForm(const std::vector<std::pair<std::string, std::string>>& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        out += percentEncoded(name) + '=' + percentEncoded(value);
    }
    return out;
}

HttpResult resultOf(const emscripten_fetch_t& fetch, const HttpJob& job, bool succeeded) {
    HttpResult result;
    result.status = fetch.status;
    const auto size = static_cast<std::size_t>(fetch.numBytes);
    if (size > job.request.maxBodyBytes) {
        http_outcome::tooLarge(result, job.request.maxBodyBytes);
        return result;
    }
    if (fetch.data && size > 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(fetch.data);
        result.body.assign(bytes, bytes + size);
    }
    if (fetch.status == 0) {
        // No response: the browser tells a refused connection, a blocked
        // cross-origin answer and a timeout apart only by the time it took.
        result.body.clear();
        const double elapsed = emscripten_get_now() - job.startedMs;
        const bool timedOut = elapsed >= static_cast<double>(job.request.totalTimeout.count()) - 1.0;
        result.error = timedOut ? HttpError::Timeout : HttpError::ConnectFailed;
        result.errorText = timedOut ? "the request timed out"
                                    : "no response (host unreachable or cross-origin refused)";
    } else if (fetch.status < 400 && !succeeded) {
        result.error = HttpError::Other;
        result.errorText = fetch.statusText[0] ? fetch.statusText : "the request failed";
    }
    http_outcome::checkStatus(result);
    return result;
}

// Ends the transfer with `result`: the job leaves the fetch first, so the
// error callback that closing a running fetch calls finds nothing to do.
void finish(emscripten_fetch_t* fetch, HttpResult result) {
    std::unique_ptr<HttpJob> job(static_cast<HttpJob*>(fetch->userData));
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
    if (!job || job->clientAlive.expired()) return; // the client went away meanwhile
    job->deliver(std::move(job->operation), std::move(result));
}

void finished(emscripten_fetch_t* fetch, bool succeeded) {
    const auto* job = static_cast<const HttpJob*>(fetch->userData);
    if (!job) return; // aborted; finish() is closing it
    finish(fetch, resultOf(*fetch, *job, succeeded));
}

void onSuccess(emscripten_fetch_t* fetch) { finished(fetch, true); }
void onError(emscripten_fetch_t* fetch) { finished(fetch, false); }

void onProgress(emscripten_fetch_t* fetch) {
    const auto* job = static_cast<const HttpJob*>(fetch->userData);
    if (!job) return;
    // dataOffset + numBytes is what has arrived so far, totalBytes what the
    // response announced (0 when it did not).
    const std::uint64_t limit = job->request.maxBodyBytes;
    if (fetch->dataOffset + fetch->numBytes <= limit && fetch->totalBytes <= limit) return;
    HttpResult result;
    result.status = fetch->status; // before the abort, which clears it
    http_outcome::tooLarge(result, job->request.maxBodyBytes);
    zandri_fetch_abort(fetch->id);
    finish(fetch, std::move(result));
}

} // namespace

// The browser always has its requests; there is nothing to tell the log.
HttpClient::HttpClient(MainThreadQueue& mainThread, Log*) : mainThread_(mainThread) {}

// Transfers still running finish in the browser; their results find the
// token gone and are dropped.
HttpClient::~HttpClient() { alive_.reset(); }

void HttpClient::start(HttpRequest request, std::shared_ptr<HttpOperation> operation) {
    auto job = std::make_unique<HttpJob>();
    job->request = std::move(request);
    job->operation = std::move(operation);
    job->clientAlive = alive_;
    job->deliver = [this](std::shared_ptr<HttpOperation> op, HttpResult result) {
        deliver(std::move(op), std::move(result));
    };
    job->startedMs = emscripten_get_now();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(job->request.totalTimeout.count());
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    static const char* const formHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (job->request.method == HttpMethod::PostForm) {
        std::strcpy(attr.requestMethod, "POST");
        job->body = encodeForm(job->request.form);
        attr.requestData = job->body.data();
        attr.requestDataSize = job->body.size();
        attr.requestHeaders = formHeaders;
    } else {
        std::strcpy(attr.requestMethod, "GET");
    }
    attr.userData = job.get();
    const std::string url = job->request.url;
    HttpJob* raw = job.release(); // owned by the transfer until finish()
    if (!emscripten_fetch(&attr, url.c_str())) {
        std::unique_ptr<HttpJob> failed(raw);
        HttpResult result;
        result.error = HttpError::Other;
        result.errorText = "the browser refused to start the request";
        deliver(std::move(failed->operation), std::move(result));
    }
}

} // namespace engine
