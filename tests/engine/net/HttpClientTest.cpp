/*
 * Runs HttpGet against a loopback server, a closed port and a temporary file, and checks that each
 * outcome gets its own status. The server answers on its own threads while the test drives the
 * host: RunUntilIo waits for real I/O, and RunFrames moves engine time on without waiting for it.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <httplib.h>

#include "engine/net/HttpClient.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using testsupport::HeadlessHost;

namespace {

class Server {
public:
    Server() {
        server.Get("/version.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"numVer\":3}", "application/json");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // Holds the reply back until release is set, so it cannot arrive before the client's
        // time-out.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            res.set_content("late", "text/plain");
        });
        // Binding before the thread starts makes the port known at once; the wait below keeps
        // requests and stop() from coming before the server listens.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        // Release comes first: a handler still looping in /slow would otherwise keep the server's
        // thread from ending, and the join would hang.
        release = true;
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Atomic because the test's thread writes it while a handler's thread polls it.
    std::atomic<bool> release{false};

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

}  // namespace

TEST(HttpClientTest, TellsBodyStatusTimeoutAndFailureApart) {
    HeadlessHost host;
    Server server;

    auto ok = HttpGet(server.Url("/version.json?t=12"), 5000);
    ASSERT_TRUE(host.RunUntilIo([&] { return ok.IsCompleted(); }));
    auto okResult = ok.Result();
    EXPECT_EQ(okResult.status, HttpResult::Status::Ok) << okResult.error;
    EXPECT_EQ(okResult.body, "{\"numVer\":3}");

    auto missing = HttpGet(server.Url("/missing"), 5000);
    ASSERT_TRUE(host.RunUntilIo([&] { return missing.IsCompleted(); }));
    EXPECT_EQ(missing.Result().status, HttpResult::Status::HttpError);

    // The time-out counts engine time: 5000 ms of frames pass at once in the test.
    auto slow = HttpGet(server.Url("/slow"), 5000);
    // 320 × 16 ms = 5120 ms, just past the limit of 5000.
    host.RunFrames(320, 16);
    ASSERT_TRUE(slow.IsCompleted());
    EXPECT_EQ(slow.Result().status, HttpResult::Status::Timeout);
    server.release = true;

    auto bad = HttpGet("ftp://example.invalid/x", 5000);
    ASSERT_TRUE(host.RunUntilIo([&] { return bad.IsCompleted(); }));
    EXPECT_EQ(bad.Result().status, HttpResult::Status::InvalidUrl);
}

TEST(HttpClientTest, RefusedConnectionAndLocalFiles) {
    HeadlessHost host;
    // A port that was just free: bound, read, closed, never listened on.
    int closedPort = 0;
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        // The port stays 0 from the initialiser, so the system picks a free one, which getsockname
        // reads back.
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        closedPort = ntohs(addr.sin_port);
        close(fd);
    }
    auto refused = HttpGet("http://127.0.0.1:" + std::to_string(closedPort) + "/", 5000);
    ASSERT_TRUE(host.RunUntilIo([&] { return refused.IsCompleted(); }));
    auto refusedResult = refused.Result();
    EXPECT_EQ(refusedResult.status, HttpResult::Status::ConnectionFailed) << refusedResult.error;

    // The process id keeps test processes running side by side off each other's file.
    auto path = std::filesystem::temp_directory_path() / ("http-test-" + std::to_string(getpid()) + ".txt");
    {
        // The unnamed stream is destroyed at the end of the statement, so the text is on file
        // before the request reads it.
        std::ofstream(path) << "qualification";
    }
    auto file = HttpGet("file://" + path.string(), 0);
    ASSERT_TRUE(host.RunUntilIo([&] { return file.IsCompleted(); }));
    EXPECT_EQ(file.Result().body, "qualification");
    std::filesystem::remove(path);
    // A bare path without a scheme counts as a local file too, so the removed file gives FileError
    // and not InvalidUrl.
    auto gone = HttpGet(path.string(), 0);
    ASSERT_TRUE(host.RunUntilIo([&] { return gone.IsCompleted(); }));
    EXPECT_EQ(gone.Result().status, HttpResult::Status::FileError);
}
