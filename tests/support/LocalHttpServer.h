#pragma once
// cpp-httplib on 127.0.0.1 for the version file: each path answers with a status and a body,
// or is held until released (a slow server).

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testsupport {

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();

    void Serve(const std::string& path, int status, std::string body, std::string contentType = "application/json");
    // Requests for `path` wait until Release() (or the server stops).
    void Hold(const std::string& path);
    void Release();

    std::string Url(const std::string& path) const;
    int Hits(const std::string& path) const;
    std::string LastQuery(const std::string& path) const;

private:
    struct Route {
        int status = 404;
        std::string body;
        std::string contentType;
        bool hold = false;
        int hits = 0;
        std::string lastQuery;
    };
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::map<std::string, Route> routes;
    std::atomic<bool> released{false};
};

}  // namespace testsupport
