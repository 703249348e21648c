#pragma once
// How a finished transfer becomes an HttpResult, the same however the request
// travelled (libcurl on the desktop, the browser's requests in the browser).
// Private to engine/http*.cpp.
#include "engine/http.h"

#include <cstddef>
#include <string>

namespace engine::http_outcome {

// The result of a request refused before it was sent: its URL is not http(s).
HttpResult badScheme(const std::string& url);

// Turns `result` into the refusal of a body over `maxBodyBytes` (no body kept).
void tooLarge(HttpResult& result, std::size_t maxBodyBytes);

// A response that arrived with an error status (400 and up) becomes an
// HttpStatus error that keeps its body; anything else is left as it is.
void checkStatus(HttpResult& result);

} // namespace engine::http_outcome
