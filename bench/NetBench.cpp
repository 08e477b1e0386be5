// The request layer's round trip over loopback against a raw TCP echo of the same bytes (the
// baseline of the ratio: a blocking socket writes the request frame to the same server and
// reads its reply frame), and the frame splitter's throughput against memcpy of the same
// stream, with the reads' chunks handed over as the socket client does and copied.
//
// The client side of the round trip runs the frame loop without pause (frames of 0 ms), as a
// busy main thread would; its cost is the posting of the frame to the main thread, the
// pending-call table, the reply parse and the task resumes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "CmdHero.pb.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Tasks.h"
#include "game/net/FrameCodec.h"
#include "game/net/FrameSplitter.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"
#include "tools/localserver/GameServer.h"

namespace {

using game::Proto::CmdLevelUpHeroReqMsg;
using game::Proto::CmdLevelUpHeroRspMsg;

std::vector<uint8_t> ReplyBody() {
    CmdLevelUpHeroRspMsg rsp;
    rsp.set_level(42);
    rsp.set_heroexp(123456);
    auto s = rsp.SerializeAsString();
    return {s.begin(), s.end()};
}

// A server that answers every level-up at once with the same body.
std::unique_ptr<localserver::GameServer> AnsweringServer() {
    auto server = std::make_unique<localserver::GameServer>();
    server->SetHandler([body = ReplyBody()](localserver::GameServer& s, const localserver::Request& r) {
        s.SendReply(r.connection, r.cmd, r.order, 0, true, body);
    });
    return server;
}

void BM_RawEchoRoundTrip(benchmark::State& state) {
    auto server = AnsweringServer();
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(server->Port());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("connect");
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    CmdLevelUpHeroReqMsg req;
    req.set_herouid(100000000001LL);
    auto body = req.SerializeAsString();
    auto frame = *game::EncodeRequest(game::CmdCode::LevelUpHero, 1,
                                      true, {reinterpret_cast<const uint8_t*>(body.data()), body.size()});
    const size_t replySize = game::kReplyHeaderSize + ReplyBody().size();
    std::vector<uint8_t> reply(replySize);
    for (auto _ : state) {
        if (write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) throw std::runtime_error("write");
        size_t got = 0;
        while (got < replySize) {
            ssize_t n = read(fd, reply.data() + got, replySize - got);
            if (n <= 0) throw std::runtime_error("read");
            got += static_cast<size_t>(n);
        }
        benchmark::DoNotOptimize(reply.data());
    }
    close(fd);
}
BENCHMARK(BM_RawEchoRoundTrip)->UseRealTime();

void BM_RequestRoundTrip(benchmark::State& state) {
    auto server = AnsweringServer();
    engine::Engine eng;
    {
        auto& net = game::NetManager::Instance();
        auto connecting = net.ConnectServer("127.0.0.1", server->Port());
        while (!connecting.IsCompleted()) eng.Step(0);
        if (!connecting.Result()) throw std::runtime_error("connect");

        CmdLevelUpHeroReqMsg req;
        req.set_herouid(100000000001LL);
        for (auto _ : state) {
            auto task = net.SendNetMessage<CmdLevelUpHeroRspMsg>(game::CmdCode::LevelUpHero, req);
            while (!task.IsCompleted()) eng.Step(0);
            auto result = task.Result();
            if (result.resultCode != 0 || !result.data) throw std::runtime_error("request failed");
            benchmark::DoNotOptimize(result.data->level());
        }
    }
    engine::RunProcessResets();
}
BENCHMARK(BM_RequestRoundTrip)->UseRealTime();

// Replies of a typical size, cut into the 8192-byte reads of the socket.
std::vector<uint8_t> ReplyStream() {
    std::vector<uint8_t> stream;
    for (int i = 0; i < 4096; ++i) {
        std::vector<uint8_t> body(20 + (i * 37) % 400, static_cast<uint8_t>(i));
        auto frame = *game::EncodeReply({game::CmdCode::LevelUpHero, static_cast<uint8_t>(1 + i % 255), 0, true, body});
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

const std::vector<uint8_t> kStream = ReplyStream();

void BM_MemcpyBaseline(benchmark::State& state) {
    std::vector<uint8_t> copy(kStream.size());
    for (auto _ : state) {
        for (size_t at = 0; at < kStream.size(); at += 8192)
            std::memcpy(copy.data() + at, kStream.data() + at, std::min<size_t>(8192, kStream.size() - at));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStream.size()));
}
BENCHMARK(BM_MemcpyBaseline);

// As the socket client splits: each read's chunk comes with its owner, so the frames lying
// whole in it are views into it; the frame cut across two reads is put together.
void BM_FrameSplitter(benchmark::State& state) {
    const game::FrameSplitter::Owner owner(std::shared_ptr<const uint8_t[]>(), kStream.data());
    for (auto _ : state) {
        game::FrameSplitter splitter;
        size_t frames = 0;
        for (size_t at = 0; at < kStream.size(); at += 8192)
            frames += splitter.Append({kStream.data() + at, std::min<size_t>(8192, kStream.size() - at)}, owner).size();
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStream.size()));
}
BENCHMARK(BM_FrameSplitter);

// Chunks without owner (the caller reuses them): every byte is copied into the splitter's block.
void BM_FrameSplitterCopying(benchmark::State& state) {
    for (auto _ : state) {
        game::FrameSplitter splitter;
        size_t frames = 0;
        for (size_t at = 0; at < kStream.size(); at += 8192)
            frames += splitter.Append({kStream.data() + at, std::min<size_t>(8192, kStream.size() - at)}).size();
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStream.size()));
}
BENCHMARK(BM_FrameSplitterCopying);

}  // namespace
