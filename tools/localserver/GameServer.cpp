/*
 * Runs an asio server whose sockets are driven by one background thread. Accept and Read re-arm
 * themselves from their own completion callbacks, and Read passes each decoded frame to the
 * handler. Sends, closes and handler changes are posted to that thread, so the connection map and
 * write queues need no lock. The counters and the newest id are atomics, because callers read them
 * directly.
 */
#include "tools/localserver/GameServer.h"

#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <thread>

#include <asio.hpp>

#include "game/net/FrameCodec.h"
#include "game/net/FrameSplitter.h"

namespace localserver {

struct GameServer::Impl {
    struct Connection {
        uint64_t id;
        asio::ip::tcp::socket socket;
        game::FrameSplitter splitter{6};
        std::array<uint8_t, 8192> chunk{};
        // The front buffer is the one being sent, so it must stay in place until its write
        // completes. Adding at the back of a deque does not move it.
        std::deque<std::vector<uint8_t>> writes;
        bool closed = false;
        bool writing = false;
        Connection(uint64_t id, asio::ip::tcp::socket s) : id(id), socket(std::move(s)) {}
    };

    // Declared first so that it is destroyed last: the acceptor and the sockets are bound to it.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    asio::ip::tcp::acceptor acceptor{io};
    std::thread thread;
    std::map<uint64_t, std::shared_ptr<Connection>> connections;  // server thread only
    Handler handler;                                              // server thread only
    std::atomic<size_t> writeChunk{0};
    // Ids start at 1, which leaves 0 to mean that no connection came yet.
    std::atomic<uint64_t> nextId{1};
    std::atomic<uint64_t> newest{0};
    std::atomic<size_t> open{0};
    std::atomic<size_t> accepted{0};
    std::atomic<size_t> broken{0};
    GameServer* owner = nullptr;

    void Accept() {
        acceptor.async_accept([this](asio::error_code ec, asio::ip::tcp::socket socket) {
            if (ec) return;
            asio::error_code ignored;
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            auto c = std::make_shared<Connection>(nextId++, std::move(socket));
            connections[c->id] = c;
            // Set before the counters rise, so a thread that sees the new accepted count also
            // finds this id or a later one.
            newest = c->id;
            ++open;
            ++accepted;
            Read(c);
            Accept();
        });
    }

    // The callback holds its own shared pointer, which keeps the chunk buffer alive while a read
    // is pending, even after Close has dropped the connection from the map.
    void Read(const std::shared_ptr<Connection>& c) {
        c->socket.async_read_some(asio::buffer(c->chunk), [this, c](asio::error_code ec, size_t n) {
            if (c->closed) return;
            if (ec || n == 0) {
                Close(c);
                return;
            }
            for (auto& frame : c->splitter.Append({c->chunk.data(), n})) {
                auto decoded = game::DecodeRequest(frame);
                if (!decoded) {
                    ++broken;
                    Close(c);
                    return;
                }
                Request request{c->id, decoded->cmd, decoded->order, decoded->hasBody, std::move(decoded->body)};
                // Replies sent by the handler are only posted, so they go out after this callback
                // ends. A CloseConnection from the handler likewise takes effect after the other
                // frames of this read were handled.
                if (handler) handler(*owner, request);
                if (c->closed) return;
            }
            if (c->splitter.Broken()) {
                ++broken;
                Close(c);
                return;
            }
            Read(c);
        });
    }

    // With a chunk of 4, a message of 10 bytes is queued as writes of 4, 4 and 2 bytes.
    void Write(const std::shared_ptr<Connection>& c, std::vector<uint8_t> bytes) {
        if (c->closed) return;
        const size_t chunk = writeChunk;
        if (chunk == 0 || bytes.size() <= chunk) {
            c->writes.push_back(std::move(bytes));
        } else {
            for (size_t at = 0; at < bytes.size(); at += chunk) {
                auto end = std::min(bytes.size(), at + chunk);
                c->writes.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(end));
            }
        }
        WriteNext(c);
    }

    // One write in flight per connection, so pieces go out whole and in order.
    void WriteNext(const std::shared_ptr<Connection>& c) {
        if (c->closed || c->writes.empty() || c->writing) return;
        c->writing = true;
        asio::async_write(c->socket, asio::buffer(c->writes.front()), [this, c](asio::error_code ec, size_t) {
            c->writing = false;
            if (c->closed) return;
            if (ec) {
                Close(c);
                return;
            }
            c->writes.pop_front();
            WriteNext(c);
        });
    }

    // Closing twice is harmless to the counters. `c` may refer to the map's own element, so it
    // must not be used after the erase.
    void Close(const std::shared_ptr<Connection>& c) {
        if (c->closed) return;
        c->closed = true;
        asio::error_code ignored;
        c->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        c->socket.close(ignored);
        connections.erase(c->id);
        --open;
    }

    template <class F>
    void OnThread(F fn) {
        // Post never runs the function inside the call, even on the server's thread; posted work
        // runs in the order it was queued.
        asio::post(io, std::move(fn));
    }
};

// A bad address or a port that cannot be bound throws here, before the thread exists. The first
// accept is queued before the thread starts.
GameServer::GameServer(uint16_t port, const std::string& address) : impl(std::make_unique<Impl>()) {
    impl->owner = this;
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address(address), port);
    impl->acceptor.open(endpoint.protocol());
    impl->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    impl->acceptor.bind(endpoint);
    impl->acceptor.listen();
    impl->Accept();
    impl->thread = std::thread([this] { impl->io.run(); });
}

// Must not run on the server's own thread, which cannot join itself.
GameServer::~GameServer() {
    impl->OnThread([this] {
        asio::error_code ignored;
        impl->acceptor.close(ignored);
        // A copy, because Close erases from the map being walked.
        auto all = impl->connections;
        for (auto& [id, c] : all) impl->Close(c);
        impl->io.stop();
    });
    impl->work.reset();
    impl->thread.join();
}

uint16_t GameServer::Port() const { return impl->acceptor.local_endpoint().port(); }

// Waits until the server thread has made the swap, which is why the lambda may hold references to
// locals. Calling it from inside a handler would wait forever, as that thread would be waiting for
// itself.
void GameServer::SetHandler(Handler handler) {
    std::promise<void> done;
    impl->OnThread([this, &handler, &done] {
        impl->handler = std::move(handler);
        done.set_value();
    });
    done.get_future().wait();
}

void GameServer::SetWriteChunk(size_t bytes) { impl->writeChunk = bytes; }

// The body is copied and encoded before this returns, so the span need only last for the call. A
// frame that cannot be encoded is dropped.
void GameServer::SendReply(uint64_t connection, int32_t cmd, uint8_t order, int16_t resultCode, bool hasBody,
                           std::span<const uint8_t> body) {
    game::ReplyFrame frame{cmd, order, resultCode, hasBody, std::vector<uint8_t>(body.begin(), body.end())};
    auto bytes = game::EncodeReply(frame);
    if (!bytes) return;
    SendRaw(connection, std::move(*bytes));
}

void GameServer::Push(int32_t cmd, std::span<const uint8_t> body, bool hasBody, int16_t resultCode) {
    SendReply(impl->newest, cmd, 0, resultCode, hasBody, body);
}

// The id is looked up on the server's thread; if the connection is gone by then, the bytes are
// dropped.
void GameServer::SendRaw(uint64_t connection, std::vector<uint8_t> bytes) {
    impl->OnThread([this, connection, bytes = std::move(bytes)]() mutable {
        auto it = impl->connections.find(connection);
        if (it != impl->connections.end()) impl->Write(it->second, std::move(bytes));
    });
}

void GameServer::CloseConnection(uint64_t connection) {
    impl->OnThread([this, connection] {
        auto it = impl->connections.find(connection);
        if (it != impl->connections.end()) impl->Close(it->second);
    });
}

void GameServer::CloseAll() {
    impl->OnThread([this] {
        auto all = impl->connections;
        for (auto& [id, c] : all) impl->Close(c);
    });
}

uint64_t GameServer::NewestConnection() const { return impl->newest; }
size_t GameServer::OpenConnections() const { return impl->open; }
size_t GameServer::AcceptedConnections() const { return impl->accepted; }
size_t GameServer::BrokenStreams() const { return impl->broken; }

}  // namespace localserver
