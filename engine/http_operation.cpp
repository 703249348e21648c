// The parts of the web-request interface that do not depend on how a request
// travels: requests, operations, the refusal of other schemes, the hand-over
// to the main thread and the results' errors. http.cpp (libcurl) and
// http_fetch.cpp (the browser) start and finish the transfers.
#include "engine/http.h"

#include "engine/device.h"
#include "engine/http_outcome.h"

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

std::shared_ptr<HttpOperation> HttpClient::send(HttpRequest request, HttpOperation::Callback onComplete) {
    auto operation = std::make_shared<HttpOperation>();
    operation->callback_ = std::move(onComplete);
    if (!isWebUrl(request.url)) {
        deliver(operation, http_outcome::badScheme(request.url));
        return operation;
    }
    start(std::move(request), operation);
    return operation;
}

void HttpClient::deliver(std::shared_ptr<HttpOperation> operation, HttpResult result) {
    mainThread_.post(
        [alive = std::weak_ptr<int>(alive_), operation = std::move(operation), result = std::move(result)]() mutable {
            if (!alive.expired()) operation->complete(std::move(result));
        });
}

namespace http_outcome {

HttpResult badScheme(const std::string& url) {
    HttpResult refused;
    refused.error = HttpError::BadScheme;
    refused.errorText = "only http and https URLs are allowed: " + url;
    return refused;
}

void tooLarge(HttpResult& result, std::size_t maxBodyBytes) {
    result.body.clear();
    result.error = HttpError::TooLarge;
    result.errorText = "response body larger than " + std::to_string(maxBodyBytes) + " bytes";
}

void checkStatus(HttpResult& result) {
    if (result.error == HttpError::None && result.status >= 400) {
        result.error = HttpError::HttpStatus;
        result.errorText = "HTTP status " + std::to_string(result.status);
    }
}

} // namespace http_outcome

} // namespace engine
