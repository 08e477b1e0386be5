#pragma once
// HTTP GET off the main thread, completed on it. The result tells a time-out, a connection
// failure, an HTTP error status and a body apart. "file://" addresses (and plain paths) read a
// local file the same way, so the read-only data folder can be a folder or a URL.

#include <cstdint>
#include <string>

#include "engine/core/Cancel.h"
#include "engine/core/Task.h"

namespace engine {

struct HttpResult {
    enum class Status {
        Ok,
        HttpError,
        Timeout,
        ConnectionFailed,
        InvalidUrl,
        FileError
    };
    Status status = Status::ConnectionFailed;
    int httpStatus = 0;  // the server's status code when one came
    std::string body;
    std::string error;   // what went wrong, for the log
    bool Ok() const { return status == Status::Ok; }
};

const char* HttpStatusName(HttpResult::Status status);

// `timeoutMs` counts unscaled engine time (0: no time-out of ours; the transport still gives up
// after a minute of silence). A request that times out is abandoned: its late answer is dropped.
Task<HttpResult> HttpGet(std::string url, int64_t timeoutMs, CancelToken token = {});

}  // namespace engine
