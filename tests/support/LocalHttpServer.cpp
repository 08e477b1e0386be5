/*
 * Answers GET requests on the loopback address from a table of routes that tests fill in. Requests
 * are handled away from the test's thread, so the table is guarded by a mutex, while a separate
 * flag lets held replies go.
 */
#include "tests/support/LocalHttpServer.h"

#include <chrono>

#include <httplib.h>

namespace testsupport {

LocalHttpServer::LocalHttpServer() : server(std::make_unique<httplib::Server>()) {
    server->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        Route route;
        {
            // The lock covers only the lookup and the copy of the route. Waiting on a held route
            // with it taken would block Serve, Hits and every other request.
            std::lock_guard lock(mutex);
            auto it = routes.find(req.path);
            if (it == routes.end()) {
                res.status = 404;
                return;
            }
            // Counted before any hold, so a test can see that a held request has arrived. Unknown
            // paths get a 404 and are not counted.
            ++it->second.hits;
            std::string query;
            for (auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
            it->second.lastQuery = query;
            route = it->second;
        }
        while (route.hold && !released) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        res.status = route.status;
        res.set_content(route.body, route.contentType.c_str());
    });
    // Binding happens before the thread starts, so the port is known when the constructor returns.
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    // Must come before the stop and the join: a handler still waiting on a held route would
    // otherwise never finish.
    released = true;
    server->stop();
    thread.join();
}

// Replaces the answer but keeps the hit count and last query. It also clears a hold, so Hold has
// to be called after Serve.
void LocalHttpServer::Serve(const std::string& path, int status, std::string body, std::string contentType) {
    std::lock_guard lock(mutex);
    auto& r = routes[path];
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    r.hold = false;
}

void LocalHttpServer::Hold(const std::string& path) {
    std::lock_guard lock(mutex);
    routes[path].hold = true;
}

// One flag serves all routes, so the held requests of every path go on together.
void LocalHttpServer::Release() { released = true; }

// The path needs its leading slash, as nothing is put between it and the port.
std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

int LocalHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto it = routes.find(path);
    return it == routes.end() ? 0 : it->second.hits;
}

std::string LocalHttpServer::LastQuery(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto it = routes.find(path);
    return it == routes.end() ? std::string() : it->second.lastQuery;
}

}  // namespace testsupport
