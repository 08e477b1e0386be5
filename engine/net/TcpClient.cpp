#include "engine/net/TcpClient.h"

#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include <asio.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TaskCompletionSource.h"

namespace engine {

// Completion handlers hold a raw pointer to the Impl: the destructor joins the I/O thread
// before the Impl goes, and handlers still queued then are destroyed with the io_context
// without running.
struct TcpClient::Impl {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::thread thread;

    // Handlers are read on the I/O thread only.
    DataHandler onData;
    CloseHandler onClosed;

    // Connection state; touched on the I/O thread only, except the atomics.
    struct Connection {
        uint64_t generation = 0;
        asio::ip::tcp::socket socket;
        asio::ip::tcp::resolver resolver;
        std::deque<std::vector<uint8_t>> writes;
        std::array<uint8_t, kReadChunk> chunk{};
        bool open = false;
        bool ended = false;
        explicit Connection(asio::io_context& io) : socket(io), resolver(io) {}
    };
    std::shared_ptr<Connection> current;
    std::atomic<uint64_t> generation{0};
    std::atomic<bool> connected{false};
    // Held while `connected` is set from the generation it belongs to, and while the main
    // thread moves to a new generation: a Close between the test and the set would otherwise
    // leave `connected` true on a closed connection.
    std::mutex stateMutex;

    // Moves to a new generation, which has no connection yet (main thread).
    uint64_t NewGeneration() {
        std::lock_guard lock(stateMutex);
        const uint64_t gen = ++generation;
        connected = false;
        return gen;
    }
    // Marks `gen` connected unless it is no longer the current generation (I/O thread).
    void MarkConnected(uint64_t gen) {
        std::lock_guard lock(stateMutex);
        if (generation != gen) return;
        if (TcpClient::whileMarkingConnectedForTest) TcpClient::whileMarkingConnectedForTest();
        connected = true;
    }

    void Start() {
        thread = std::thread([this] { io.run(); });
    }

    void Stop() {
        asio::post(io, [this] {
            CloseCurrent();
            io.stop();
        });
        work.reset();
        if (thread.joinable()) thread.join();
    }

    void CloseCurrent() {
        if (!current) return;
        auto c = std::move(current);
        c->ended = true;
        asio::error_code ignored;
        c->resolver.cancel();
        c->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        c->socket.close(ignored);
        if (generation == c->generation) connected = false;
    }

    // Ends the connection after a failure and reports it once.
    void Fail(const std::shared_ptr<Connection>& c, const std::string& reason) {
        if (c->ended) return;
        c->ended = true;
        asio::error_code ignored;
        c->socket.close(ignored);
        if (current == c) {
            current.reset();
            connected = false;
        }
        if (onClosed) {
            try {
                onClosed(c->generation, reason);
            } catch (...) {
                LogException(std::current_exception(), "tcp close handler");
            }
        }
    }

    void Read(const std::shared_ptr<Connection>& c) {
        c->socket.async_read_some(asio::buffer(c->chunk), [self = this, c](asio::error_code ec, size_t n) {
            if (c->ended) return;
            if (ec || n == 0) {
                self->Fail(c, ec == asio::error::eof || !ec ? std::string("bytesRead < 1") : ec.message());
                return;
            }
            if (self->onData) {
                try {
                    self->onData(c->generation, std::span<const uint8_t>(c->chunk.data(), n));
                } catch (...) {
                    LogException(std::current_exception(), "tcp data handler");
                }
            }
            if (!c->ended) self->Read(c);
        });
    }

    void WriteNext(const std::shared_ptr<Connection>& c) {
        if (c->writes.empty() || c->ended) return;
        asio::async_write(c->socket, asio::buffer(c->writes.front()), [self = this, c](asio::error_code ec, size_t) {
            if (c->ended) return;
            if (ec) {
                self->Fail(c, "write failed: " + ec.message());
                return;
            }
            c->writes.pop_front();
            self->WriteNext(c);
        });
    }
};

TcpClient::TcpClient() : impl(std::make_unique<Impl>()) { impl->Start(); }

TcpClient::~TcpClient() { impl->Stop(); }

void TcpClient::SetHandlers(DataHandler onData, CloseHandler onClosed) {
    // Handed over on the I/O thread so that a running completion never sees a half-set pair.
    std::promise<void> done;
    auto future = done.get_future();
    asio::post(impl->io, [impl = impl.get(), d = std::move(onData), c = std::move(onClosed), &done]() mutable {
        impl->onData = std::move(d);
        impl->onClosed = std::move(c);
        done.set_value();
    });
    future.wait();
}

Task<TcpConnectResult> TcpClient::Connect(std::string host, uint16_t port) {
    auto queue = Engine::Get().Queue();
    const uint64_t gen = impl->NewGeneration();
    TaskCompletionSource<TcpConnectResult> source;

    auto complete = [queue, source](TcpConnectResult result) {
        queue->Post([source, result = std::move(result)]() mutable { source.TrySetResult(std::move(result)); });
    };

    asio::post(impl->io, [impl = impl.get(), gen, host = std::move(host), port, complete]() mutable {
        impl->CloseCurrent();
        if (impl->generation != gen) {
            complete({false, gen, "superseded"});
            return;
        }
        auto c = std::make_shared<Impl::Connection>(impl->io);
        c->generation = gen;
        impl->current = c;
        c->resolver.async_resolve(host, std::to_string(port), [impl, c, complete](asio::error_code ec, asio::ip::tcp::resolver::results_type results) {
            if (c->ended) {
                complete({false, c->generation, "abandoned"});
                return;
            }
            if (ec) {
                impl->Fail(c, ec.message());
                complete({false, c->generation, ec.message()});
                return;
            }
            asio::async_connect(c->socket, results, [impl, c, complete](asio::error_code ec2, const asio::ip::tcp::endpoint&) {
                if (c->ended) {
                    complete({false, c->generation, "abandoned"});
                    return;
                }
                if (ec2) {
                    // A failed attempt is reported to the caller, not as a dropped connection.
                    c->ended = true;
                    asio::error_code ignored;
                    c->socket.close(ignored);
                    if (impl->current == c) impl->current.reset();
                    complete({false, c->generation, ec2.message()});
                    return;
                }
                asio::error_code ignored;
                c->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                c->open = true;
                impl->MarkConnected(c->generation);
                impl->Read(c);
                impl->WriteNext(c);
                complete({true, c->generation, {}});
            });
        });
    });
    co_return co_await source.GetTask();
}

bool TcpClient::Send(std::vector<uint8_t> bytes) {
    if (!impl->connected) return false;
    const uint64_t gen = impl->generation;
    asio::post(impl->io, [impl = impl.get(), gen, bytes = std::move(bytes)]() mutable {
        auto c = impl->current;
        if (!c || c->generation != gen || c->ended) return;
        c->writes.push_back(std::move(bytes));
        if (c->open && c->writes.size() == 1) impl->WriteNext(c);
    });
    return true;
}

void TcpClient::Close() {
    impl->NewGeneration();
    asio::post(impl->io, [impl = impl.get()] { impl->CloseCurrent(); });
}

bool TcpClient::IsConnected() const { return impl->connected; }

uint64_t TcpClient::Generation() const { return impl->generation; }

}  // namespace engine
