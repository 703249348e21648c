#include "engine/http.h"

#include "engine/device.h"
#include "engine/http_outcome.h"

#include <curl/curl.h>

#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>

namespace engine {

struct HttpJob {
    HttpRequest request;
    std::string url; // where the transfer goes now (after redirects)
    int redirects = 0;
    std::chrono::steady_clock::time_point deadline;
    std::shared_ptr<HttpOperation> operation;
    CURL* easy = nullptr;
    std::string postFields;
    HttpResult result;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~HttpJob() {
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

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

std::string encodeForm(CURL* easy, const std::vector<std::pair<std::string, std::string>>& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        char* n = curl_easy_escape(easy, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(easy, value.data(), static_cast<int>(value.size()));
        if (!out.empty()) out += '&';
        out += n ? n : "";
        out += '=';
        out += v ? v : "";
        curl_free(n);
        curl_free(v);
    }
    return out;
}

HttpError classify(CURLcode code, bool tooLarge) {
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

constexpr int kMaxRedirects = 5;

struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

std::optional<Origin> originOf(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return std::nullopt;
    std::optional<Origin> origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
            char* text = nullptr;
            if (curl_url_get(parsed, which, &text, flags) != CURLUE_OK || !text) return std::nullopt;
            std::string out(text);
            curl_free(text);
            return out;
        };
        auto scheme = part(CURLUPART_SCHEME, 0);
        auto host = part(CURLUPART_HOST, 0);
        auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
        if (scheme && host && port) {
            for (char& c : *scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char& c : *host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            origin = Origin{*scheme, *host, *port};
        }
    }
    curl_url_cleanup(parsed);
    return origin;
}

void globalInit() {
    static const CURLcode once = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)once;
}

} // namespace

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
    if (why) why->clear();
    return HttpError::None;
}

HttpClient::HttpClient(MainThreadQueue& mainThread) : mainThread_(mainThread) {
    globalInit();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("cannot initialise libcurl");
    worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    stopping_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    alive_.reset();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::start(HttpRequest request, std::shared_ptr<HttpOperation> operation) {
    auto job = std::make_unique<HttpJob>();
    job->request = std::move(request);
    job->operation = std::move(operation);
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<HttpJob>> active;

    auto start = [&](std::unique_ptr<HttpJob> job) {
        const HttpRequest& r = job->request;
        job->easy = curl_easy_init();
        CURL* e = job->easy;
        if (!e) {
            job->result.error = HttpError::Other;
            job->result.errorText = "cannot create a transfer";
            deliver(std::move(job->operation), std::move(job->result));
            return;
        }
        job->url = r.url;
        job->deadline = std::chrono::steady_clock::now() + r.totalTimeout;
        curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are checked and followed in `finish`, one hop at a time.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorBuffer);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        if (r.method == HttpMethod::PostForm) {
            job->postFields = encodeForm(e, r.form);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->postFields.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, job->postFields.c_str());
        }
        curl_multi_add_handle(multi, e);
        active.emplace(e, std::move(job));
    };

    // Starts the next hop of a redirect on the same transfer; false with the
    // result's error set when the hop is refused.
    auto followRedirect = [&](HttpJob& job, const std::string& target) {
        HttpResult& result = job.result;
        std::string why;
        HttpError refusal = redirectRefusal(job.url, target, job.request.method, &why);
        if (refusal == HttpError::None && ++job.redirects > kMaxRedirects) {
            refusal = HttpError::RefusedRedirect;
            why = "more than " + std::to_string(kMaxRedirects) + " redirects";
        }
        if (refusal != HttpError::None) {
            result.error = refusal;
            result.errorText = std::move(why);
            return false;
        }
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
            curl_easy_setopt(job.easy, CURLOPT_HTTPGET, 1L);
        job.url = target;
        result.body.clear();
        result.status = 0;
        job.tooLarge = false;
        job.errorBuffer[0] = '\0';
        curl_easy_setopt(job.easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(job.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        curl_multi_add_handle(multi, job.easy);
        return true;
    };

    auto finish = [&](CURL* easy, CURLcode code) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        curl_multi_remove_handle(multi, easy);
        HttpResult& result = it->second->result;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        if (code == CURLE_OK && result.status >= 300 && result.status < 400) {
            char* location = nullptr;
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            if (location != nullptr) {
                if (followRedirect(*it->second, location)) return;
                std::unique_ptr<HttpJob> job = std::move(it->second);
                active.erase(it);
                deliver(std::move(job->operation), std::move(job->result));
                return;
            }
        }
        std::unique_ptr<HttpJob> job = std::move(it->second);
        active.erase(it);
        result.error = classify(code, job->tooLarge);
        if (result.error == HttpError::TooLarge) {
            http_outcome::tooLarge(result, job->request.maxBodyBytes);
        } else if (result.error != HttpError::None) {
            result.errorText = job->errorBuffer[0] ? job->errorBuffer : curl_easy_strerror(code);
        }
        http_outcome::checkStatus(result);
        deliver(std::move(job->operation), std::move(result));
    };

    while (!stopping_) {
        std::vector<std::unique_ptr<HttpJob>> fresh;
        {
            std::lock_guard lock(mutex_);
            fresh.swap(incoming_);
        }
        for (auto& job : fresh) start(std::move(job));

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutdown: unfinished transfers are dropped without a result.
    for (auto& [easy, job] : active) curl_multi_remove_handle(multi, easy);
}

} // namespace engine
