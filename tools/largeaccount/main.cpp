// Makes the large data set of the sandbox (LargeAccount.h) below a folder: the build runs it
// into build/<preset>/large, which `localserver --large` serves and the client reads with
// --assets-overlay.
//
//   largeaccount --out DIR [--assets DIR] [--seed N]
//
// --assets names the assets folder whose tables and sample account the set is made from (the
// repository's by default); --seed (1 unless given) decides everything the set draws, so the
// same seed and sources make the same files.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/largeaccount/LargeAccount.h"
#include "tools/localserver/SeedText.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

using localserver::ParseSeed;

int main(int argc, char** argv) {
    std::string out, assets = GAME_ASSETS_DIR;
    uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--seed" && hasValue && ParseSeed(argv[i + 1], seed)) {
            ++i;
        } else {
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: largeaccount --out DIR [--assets DIR] [--seed N]\n");
        return 2;
    }
    try {
        const largeaccount::DataSet set = largeaccount::Generate(assets, seed);
        std::string error;
        if (!largeaccount::Write(set, out, &error)) {
            std::fprintf(stderr, "largeaccount: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "largeaccount: %s\n", e.what());
        return 1;
    }
    return 0;
}
