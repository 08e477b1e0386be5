/*
 * Runs a blocking web request or file read on a detached thread and returns the answer as a task.
 * Fetch does the blocking part and puts failures into the status and error of its result; HttpGet
 * posts that result to the engine's queue, where it completes the source being awaited. A positive
 * time-out makes HttpGet race the source against a real-time delay. Neither a time-out nor a
 * cancellation stops the thread, which runs until Fetch returns.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <memory>
#include <regex>
#include <thread>

#include <httplib.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaskCompletionSource.h"
#include "engine/core/WhenAll.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

const char* HttpStatusName(HttpResult::Status status) {
    switch (status) {
        case HttpResult::Status::Ok: return "ok";
        case HttpResult::Status::HttpError: return "http error";
        case HttpResult::Status::Timeout: return "timeout";
        case HttpResult::Status::ConnectionFailed: return "connection failed";
        case HttpResult::Status::InvalidUrl: return "invalid url";
        case HttpResult::Status::FileError: return "file error";
    }
    return "?";
}

namespace {

HttpResult Fetch(const std::string& url, int64_t timeoutMs) {
    HttpResult result;
    if (url.rfind("file://", 0) == 0 || (!url.empty() && url[0] == '/')) {
        // Removing the 7 characters of the file prefix leaves the plain path; the time-out plays
        // no part in file reads.
        std::string path = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
        auto read = ReadWholeFile(path);
        if (!read.ok) {
            result.status = HttpResult::Status::FileError;
            result.error = read.error;
            return result;
        }
        result.status = HttpResult::Status::Ok;
        result.body = std::move(read.content);
        return result;
    }
    static const std::regex pattern(R"(^(https?)://([^/?#]+)([^#]*)$)", std::regex::icase);
    std::smatch m;
    if (!std::regex_match(url, m, pattern)) {
        result.status = HttpResult::Status::InvalidUrl;
        result.error = "not an http or https address: " + url;
        return result;
    }
    // The groups are scheme, host with any port, and path with query; a fragment is matched but
    // not sent.
    std::string origin = m[1].str() + "://" + m[2].str();
    std::string path = m[3].str().empty() ? "/" : m[3].str();
    try {
        httplib::Client client(origin);
        // The transport gives up a little after our own time-out, so abandoned threads end.
        const time_t seconds = timeoutMs > 0 ? static_cast<time_t>(timeoutMs / 1000 + 2) : 60;
        // For 1500 ms the division gives 1, so the limit is 3 seconds. It applies to connecting,
        // reading and writing separately, not to the whole request.
        client.set_connection_timeout(seconds, 0);
        client.set_read_timeout(seconds, 0);
        client.set_write_timeout(seconds, 0);
        client.set_follow_location(true);
        auto response = client.Get(path);
        if (!response) {
            auto err = response.error();
            result.status = (err == httplib::Error::ConnectionTimeout || err == httplib::Error::Read)
                                ? HttpResult::Status::Timeout
                                : HttpResult::Status::ConnectionFailed;
            result.error = httplib::to_string(err);
            return result;
        }
        result.httpStatus = response->status;
        result.body = std::move(response->body);
        result.status = response->status >= 200 && response->status < 300 ? HttpResult::Status::Ok
                                                                          : HttpResult::Status::HttpError;
        if (!result.Ok()) result.error = "HTTP " + std::to_string(response->status);
    } catch (const std::exception& e) {
        // An exception that left the thread's function would end the program, so client errors
        // become a status.
        result.status = HttpResult::Status::ConnectionFailed;
        result.error = e.what();
    }
    return result;
}

}  // namespace

Task<HttpResult> HttpGet(std::string url, int64_t timeoutMs, CancelToken token) {
    auto queue = Engine::Get().Queue();
    TaskCompletionSource<HttpResult> source;
    std::thread([queue, source, url, timeoutMs]() mutable {
        HttpResult result = Fetch(url, timeoutMs);
        // The source is completed by the queue's function, not directly on the fetch thread.
        queue->Post([source, result = std::move(result)]() mutable { source.TrySetResult(std::move(result)); });
    }).detach();

    if (timeoutMs <= 0) co_return co_await source.GetTask(token);

    auto timeout = [](int64_t ms, CancelToken t) -> Task<void> { co_await DelayRealtime(ms, t); };
    CancelSource stopTimer;
    int first = co_await WhenAny(source.GetTask(token), timeout(timeoutMs, stopTimer.Token()));
    // The losing timer ends as a cancellation, which RaceEntry does not log.
    stopTimer.Cancel();
    // The source is already complete here. Waiting without the token keeps a late cancellation
    // from discarding the answer.
    if (first == 0) co_return co_await source.GetTask();
    // A cancellation requested by now takes precedence over the Timeout result.
    token.ThrowIfCancellationRequested();
    HttpResult result;
    result.status = HttpResult::Status::Timeout;
    result.error = "no answer within " + std::to_string(timeoutMs) + " ms";
    co_return result;
}

}  // namespace engine
