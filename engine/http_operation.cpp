// The parts of the web-request interface that do not depend on how a request
// travels; http.cpp (libcurl) and http_fetch.cpp (the browser) send them.
#include "engine/http.h"

#include <utility>

namespace engine {

HttpRequest HttpRequest::get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::postForm(std::string url, std::vector<std::pair<std::string, std::string>> form) {
    HttpRequest request;
    request.method = HttpMethod::PostForm;
    request.url = std::move(url);
    request.form = std::move(form);
    return request;
}

void HttpOperation::onComplete(Callback callback) {
    if (done_) {
        if (callback) callback(*this);
        return;
    }
    callback_ = std::move(callback);
}

void HttpOperation::complete(HttpResult result) {
    result_ = std::move(result);
    done_ = true;
    if (auto callback = std::move(callback_)) callback(*this);
}

} // namespace engine
