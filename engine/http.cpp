/*
 * Carries web requests over libcurl on one worker thread per client. start() queues a job under
 * the mutex and wakes the worker; run() gives it a transfer, drives the transfers together, and
 * for each finished one either begins the next redirect hop on the same handle or passes the
 * result to deliver(). The mutex guards what both threads touch: the incoming queue, the multi
 * handle and the reason libcurl cannot be used. Shutdown has a fixed order: set the flag, wake the
 * worker, join it, and only then drop the token and clean up the multi handle.
 */
#include "engine/http.h"

#include "engine/device.h"
#include "engine/http_outcome.h"
#include "engine/log.h"
#include "engine/shared_library.h"

// Only curl's declarations: the library itself is opened when the first
// client's worker starts (HttpCurlApi below), so a run that sends no request
// never maps libcurl and the two dozen libraries it brings along.
#include <curl/curl.h>

#include <cctype>
#include <map>
#include <optional>

namespace engine {

// The calls of libcurl the client makes, typed from curl's own declarations.
struct HttpCurlApi {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_escape) easyEscape = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
};

namespace {

// Every call or none: a library that lacks one is not used. A library once
// opened is never closed (curl's global state and its TLS library stay for
// the process's life); curl_global_init runs once, right after opening.
HttpCurlApi openCurl(const std::string& soname, std::string& why) {
    SharedLibrary library(soname);
    HttpCurlApi api;
    library.take(api.globalInit, "curl_global_init");
    library.take(api.free, "curl_free");
    library.take(api.easyInit, "curl_easy_init");
    library.take(api.easySetopt, "curl_easy_setopt");
    library.take(api.easyGetinfo, "curl_easy_getinfo");
    library.take(api.easyCleanup, "curl_easy_cleanup");
    library.take(api.easyEscape, "curl_easy_escape");
    library.take(api.easyStrerror, "curl_easy_strerror");
    library.take(api.multiInit, "curl_multi_init");
    library.take(api.multiAddHandle, "curl_multi_add_handle");
    library.take(api.multiRemoveHandle, "curl_multi_remove_handle");
    library.take(api.multiPerform, "curl_multi_perform");
    library.take(api.multiInfoRead, "curl_multi_info_read");
    library.take(api.multiPoll, "curl_multi_poll");
    library.take(api.multiWakeup, "curl_multi_wakeup");
    library.take(api.multiCleanup, "curl_multi_cleanup");
    library.take(api.url, "curl_url");
    library.take(api.urlSet, "curl_url_set");
    library.take(api.urlGet, "curl_url_get");
    library.take(api.urlCleanup, "curl_url_cleanup");
    // Checked once after the lookups and before the first call through any pointer, since
    // globalInit below is already such a call.
    if (!library.complete()) {
        why = library.why();
        return {};
    }
    if (const CURLcode code = api.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        why = soname + " cannot be initialised: " + api.easyStrerror(code);
        return {};
    }
    return api;
}

// Look at failure before calling through api: when opening failed, api holds null pointers only.
struct OpenedCurl {
    HttpCurlApi api;
    std::string failure; // empty when api holds every call
};

// Each library name is opened once per process; later calls get the same answer.
const OpenedCurl& curlFrom(const std::string& soname) {
    static std::mutex mutex;
    static std::map<std::string, OpenedCurl> opened; // never shrinks, so references into it stay valid
    // Held while the library is opened too, so two workers starting together cannot both run
    // curl_global_init, which not every libcurl build allows from several threads at once. The
    // second waits and finds the finished entry.
    std::lock_guard lock(mutex);
    auto it = opened.find(soname);
    if (it == opened.end()) {
        OpenedCurl entry;
        entry.api = openCurl(soname, entry.failure);
        it = opened.emplace(soname, std::move(entry)).first;
    }
    return it->second;
}

} // namespace

// Owned by one unique_ptr at a time: the incoming queue's, then the worker's map of active
// transfers, then finish(). libcurl keeps raw pointers to the job, its error buffer and its post
// data, so the object must stay at one heap address while the transfer runs; moving the unique_ptr
// does not disturb that.
struct HttpJob {
    HttpRequest request;
    std::string url; // where the transfer goes now (after redirects)
    int redirects = 0;
    // Set once for the whole request; each redirect hop gets only what is left of it.
    std::chrono::steady_clock::time_point deadline;
    std::shared_ptr<HttpOperation> operation;
    const HttpCurlApi* curl = nullptr; // set with easy, by the worker
    CURL* easy = nullptr;
    // libcurl does not copy what CURLOPT_POSTFIELDS points to, so the encoded form lives here as
    // long as the transfer.
    std::string postFields;
    HttpResult result;
    // Tells a body stopped by writeBody from other write errors, which curl reports with the same
    // code.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle must have left the multi handle before this runs. A job that never got a transfer
    // has a null easy and needs no cleanup.
    ~HttpJob() {
        if (easy) curl->easyCleanup(easy);
    }
};

namespace {

// libcurl calls this on the worker thread, inside multiPerform, once per piece of body. A body of
// exactly the limit passes: with maxBodyBytes 10 and 6 bytes held, 4 more are taken, and the next
// byte stops the transfer.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& job = *static_cast<HttpJob*>(user);
    const std::size_t n = size * count;
    if (job.result.body.size() + n > job.request.maxBodyBytes) {
        job.tooLarge = true;
        return 0; // Makes curl abort the transfer with a write error.
    }
    job.result.body.insert(job.result.body.end(), data, data + n);
    return n;
}

// Joins escaped pairs: ("a", "x y") and ("b", "&") become a=x%20y&b=%26, so a separator inside a
// value cannot be taken for a real one. An empty string passes length 0, which makes curl measure
// it with strlen and still find nothing.
std::string encodeForm(const HttpCurlApi& curl, CURL* easy,
                       const std::vector<std::pair<std::string, std::string>>& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        char* n = curl.easyEscape(easy, name.data(), static_cast<int>(name.size()));
        char* v = curl.easyEscape(easy, value.data(), static_cast<int>(value.size()));
        if (!out.empty()) out += '&';
        out += n ? n : "";
        out += '=';
        out += v ? v : "";
        // The escaped strings were allocated by libcurl and must go back to its own free, which
        // accepts null.
        curl.free(n);
        curl.free(v);
    }
    return out;
}

HttpError classify(CURLcode code, bool tooLarge) {
    // Comes first because a transfer stopped by writeBody ends with a write error, which the
    // switch would turn into Other.
    if (tooLarge) return HttpError::TooLarge;
    switch (code) {
    case CURLE_OK: return HttpError::None;
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::BadScheme;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return HttpError::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    default: return HttpError::Other;
    }
}

// Used both for requests queued before the worker found libcurl unusable and for those sent later,
// so they fail alike.
HttpResult unavailable(const std::string& why) {
    HttpResult result;
    result.error = HttpError::Other;
    result.errorText = "web requests are unavailable: " + why;
    return result;
}

constexpr int kMaxRedirects = 5;

// Compared as plain text, so originOf has to bring the parts to one form first: lower-case scheme
// and host, and a port even where the address names none.
struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

// Nothing when the address cannot be read (or libcurl, which reads it, cannot be loaded).
std::optional<Origin> originOf(const std::string& url) {
    const OpenedCurl& opened = curlFrom(HttpClient::kCurlLibrary);
    if (!opened.failure.empty()) return std::nullopt;
    const HttpCurlApi& curl = opened.api;
    CURLU* parsed = curl.url();
    if (!parsed) return std::nullopt;
    std::optional<Origin> origin;
    // With no flags set, an address without a scheme is an error rather than a guess, so a
    // relative address yields no origin.
    if (curl.urlSet(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        // Copies each part into a std::string so that curl's allocation can be freed at once.
        auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
            char* text = nullptr;
            if (curl.urlGet(parsed, which, &text, flags) != CURLUE_OK || !text) return std::nullopt;
            std::string out(text);
            curl.free(text);
            return out;
        };
        auto scheme = part(CURLUPART_SCHEME, 0);
        auto host = part(CURLUPART_HOST, 0);
        // Fills in the scheme's usual port when the address has none, so http with no port and
        // http with :80 count as the same origin.
        auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
        if (scheme && host && port) {
            // tolower is undefined for negative values, which a plain char can hold, hence the
            // cast to unsigned char.
            for (char& c : *scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char& c : *host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            origin = Origin{*scheme, *host, *port};
        }
    }
    curl.urlCleanup(parsed);
    return origin;
}

} // namespace

// The order decides which error is reported: a form post going from https to http on the same host
// fails as BadScheme, before the origins are compared. The move from http to https is open to a
// get, but not to a form post, as the scheme is part of the origin.
HttpError redirectRefusal(const std::string& from, const std::string& to, HttpMethod method, std::string* why) {
    auto refuse = [&](HttpError error, const char* reason) {
        if (why) *why = reason + to;
        return error;
    };
    if (!isWebUrl(to)) return refuse(HttpError::BadScheme, "redirect to a scheme other than http and https refused: ");
    const auto a = originOf(from);
    const auto b = originOf(to);
    if (!a || !b) return refuse(HttpError::RefusedRedirect, "redirect to an unreadable address: ");
    if (a->scheme == "https" && b->scheme != "https")
        return refuse(HttpError::BadScheme, "redirect from https to plain http refused: ");
    if (method == HttpMethod::PostForm && !(*a == *b))
        return refuse(HttpError::RefusedRedirect, "a form post is not re-sent to another host: ");
    // A string reused by the caller must not keep the reason of an earlier refusal.
    if (why) why->clear();
    return HttpError::None;
}

HttpClient::HttpClient(MainThreadQueue& mainThread, Log* log) : HttpClient(mainThread, log, kCurlLibrary) {}

HttpClient::HttpClient(MainThreadQueue& mainThread, Log* log, std::string curlLibrary)
    : mainThread_(mainThread), log_(log), curlLibrary_(std::move(curlLibrary)) {
    // Started in the body, once the members that run() reads have been initialised.
    worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    void* multi = nullptr;
    const HttpCurlApi* curl = nullptr;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Copied under the lock because the worker writes both. It sets them together, so a
        // non-null multi means curl can be called through.
        multi = multi_;
        curl = curl_;
    }
    // A worker that has no multi handle yet sees stopping_ before it first waits.
    if (multi) curl->multiWakeup(static_cast<CURLM*>(multi));
    // The worker uses the multi handle and calls deliver() until it ends, so the join has to come
    // before the token is dropped and the handle cleaned up. The wakeup above spares it the rest
    // of its poll.
    worker_.join();
    alive_.reset();
    if (multi) curl->multiCleanup(static_cast<CURLM*>(multi));
}

void HttpClient::start(HttpRequest request, std::shared_ptr<HttpOperation> operation) {
    auto job = std::make_unique<HttpJob>();
    job->request = std::move(request);
    job->operation = std::move(operation);
    void* multi = nullptr;
    const HttpCurlApi* curl = nullptr;
    {
        std::lock_guard lock(mutex_);
        // This check and the push below share one lock with the worker's own change in run(). A
        // request is therefore either in the queue when the worker empties it on failure, or sees
        // the reason here; none is left waiting in between.
        if (!unavailable_.empty()) {
            deliver(std::move(job->operation), unavailable(unavailable_));
            return;
        }
        incoming_.push_back(std::move(job));
        multi = multi_;
        curl = curl_;
    }
    // A worker that has no multi handle yet takes the queue before it first waits.
    if (multi) curl->multiWakeup(static_cast<CURLM*>(multi));
}

// Opens libcurl, then publishes either the multi handle or the reason there is none. On success it
// loops until stopping_: take new jobs, let curl work, handle what finished, sleep.
void HttpClient::run() {
    const OpenedCurl& opened = curlFrom(curlLibrary_);
    // Can be null although the library opened well, which is why the failure branch below has a
    // text of its own for that case.
    CURLM* multi = opened.failure.empty() ? opened.api.multiInit() : nullptr;
    {
        std::vector<std::unique_ptr<HttpJob>> waiting;
        {
            std::lock_guard lock(mutex_);
            if (multi) {
                curl_ = &opened.api;
                multi_ = multi;
            } else {
                unavailable_ = opened.failure.empty() ? "cannot initialise libcurl" : opened.failure;
                // Taken out under the lock and failed after it is released.
                waiting.swap(incoming_);
            }
        }
        if (!multi) {
            // Said once per client; every request it is sent fails with the same reason.
            if (log_) log_->error("Web requests are unavailable: " + unavailable_);
            for (auto& job : waiting) deliver(std::move(job->operation), unavailable(unavailable_));
            return;
        }
    }
    const HttpCurlApi& curl = opened.api;
    // Keyed by the easy handle because that is how curl names a finished transfer. Only the worker
    // touches it, so it needs no lock.
    std::map<CURL*, std::unique_ptr<HttpJob>> active;

    auto start = [&](std::unique_ptr<HttpJob> job) {
        const HttpRequest& r = job->request;
        // Set before easy, since the job's destructor calls through curl whenever easy is set.
        job->curl = &curl;
        job->easy = curl.easyInit();
        CURL* e = job->easy;
        if (!e) {
            job->result.error = HttpError::Other;
            job->result.errorText = "cannot create a transfer";
            deliver(std::move(job->operation), std::move(job->result));
            return;
        }
        job->url = r.url;
        // Counts from when the worker takes the job, not from when it was queued.
        job->deadline = std::chrono::steady_clock::now() + r.totalTimeout;
        curl.easySetopt(e, CURLOPT_URL, job->url.c_str());
        curl.easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are checked and followed in `finish`, one hop at a time.
        curl.easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps libcurl from using signals for its timeouts, which would act on the whole process
        // and not just this thread.
        curl.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
        curl.easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
        curl.easySetopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
        // Refuses a response whose announced length is over the limit; writeBody covers one that
        // announces none.
        curl.easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
        curl.easySetopt(e, CURLOPT_WRITEFUNCTION, writeBody);
        curl.easySetopt(e, CURLOPT_WRITEDATA, job.get());
        curl.easySetopt(e, CURLOPT_ERRORBUFFER, job->errorBuffer);
        curl.easySetopt(e, CURLOPT_ACCEPT_ENCODING, "");
        if (r.method == HttpMethod::PostForm) {
            job->postFields = encodeForm(curl, e, r.form);
            curl.easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->postFields.size()));
            curl.easySetopt(e, CURLOPT_POSTFIELDS, job->postFields.c_str());
        }
        curl.multiAddHandle(multi, e);
        active.emplace(e, std::move(job));
    };

    // Starts the next hop of a redirect on the same transfer; false with the
    // result's error set when the hop is refused.
    auto followRedirect = [&](HttpJob& job, const std::string& target) {
        HttpResult& result = job.result;
        std::string why;
        HttpError refusal = redirectRefusal(job.url, target, job.request.method, &why);
        // The count rises only for hops that passed the check. With a limit of 5 the fifth hop
        // makes it 5 and goes on, and the sixth makes it 6 and is refused.
        if (refusal == HttpError::None && ++job.redirects > kMaxRedirects) {
            refusal = HttpError::RefusedRedirect;
            why = "more than " + std::to_string(kMaxRedirects) + " redirects";
        }
        if (refusal != HttpError::None) {
            result.error = refusal;
            result.errorText = std::move(why);
            return false;
        }
        // With a total of 15000 ms and 4000 ms used, the next hop gets 11000 ms. Zero has to be
        // caught here, because curl takes a timeout of 0 to mean no limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(job.deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.error = HttpError::Timeout;
            result.errorText = "timed out while following redirects";
            return false;
        }
        // 301, 302 and 303 turn a post into a get, as browsers do; 307 and
        // 308 send the same post again (to the same origin only).
        if (job.request.method == HttpMethod::PostForm && result.status != 307 && result.status != 308)
            curl.easySetopt(job.easy, CURLOPT_HTTPGET, 1L);
        // What the redirect's own response left behind is cleared, or its body would be put before
        // the final one and count towards the size limit.
        job.url = target;
        result.body.clear();
        result.status = 0;
        job.tooLarge = false;
        job.errorBuffer[0] = '\0';
        curl.easySetopt(job.easy, CURLOPT_URL, job.url.c_str());
        curl.easySetopt(job.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        curl.multiAddHandle(multi, job.easy);
        return true;
    };

    auto finish = [&](CURL* easy, CURLcode code) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        // The handle must leave the multi handle before it can be added again for the next hop or
        // cleaned up with its job.
        curl.multiRemoveHandle(multi, easy);
        HttpResult& result = it->second->result;
        curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        // A 3xx answer that names no target, such as 304, gives a null location and is handled
        // below as a final response.
        if (code == CURLE_OK && result.status >= 300 && result.status < 400) {
            char* location = nullptr;
            curl.easyGetinfo(easy, CURLINFO_REDIRECT_URL, &location);
            if (location != nullptr) {
                if (followRedirect(*it->second, location)) return;
                // Delivered without passing through classify, which would see CURLE_OK and
                // overwrite the refusal with None.
                std::unique_ptr<HttpJob> job = std::move(it->second);
                active.erase(it);
                deliver(std::move(job->operation), std::move(job->result));
                return;
            }
        }
        // `result` still refers into the job, as moving the unique_ptr leaves the object where it
        // is; the job must therefore outlive the deliver call below.
        std::unique_ptr<HttpJob> job = std::move(it->second);
        active.erase(it);
        result.error = classify(code, job->tooLarge);
        if (result.error == HttpError::TooLarge) {
            http_outcome::tooLarge(result, job->request.maxBodyBytes);
        } else if (result.error != HttpError::None) {
            // curl does not fill the buffer for every failure, so its general text for the code
            // stands in when the buffer is empty.
            result.errorText = job->errorBuffer[0] ? job->errorBuffer : curl.easyStrerror(code);
        }
        http_outcome::checkStatus(result);
        deliver(std::move(job->operation), std::move(result));
    };

    while (!stopping_) {
        std::vector<std::unique_ptr<HttpJob>> fresh;
        {
            // The lock is held only for the swap, so start() on the main thread never waits for
            // network work.
            std::lock_guard lock(mutex_);
            fresh.swap(incoming_);
        }
        for (auto& job : fresh) start(std::move(job));

        int running = 0;
        curl.multiPerform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl.multiInfoRead(multi, &queued)) {
            // Handle and code are passed by value because finish() removes the handle, after which
            // the message may no longer be read.
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        // Sleeps for at most a second, less when a socket has something to do or a wakeup arrives.
        // A wakeup sent just before this call is not lost: it makes the poll return at once, so a
        // new job or stopping_ is noticed promptly.
        curl.multiPoll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutdown: unfinished transfers are dropped without a result.
    for (auto& [easy, job] : active) curl.multiRemoveHandle(multi, easy);
}

} // namespace engine
