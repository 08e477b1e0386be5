#pragma once
// Loading steps that put assets into the catalogue ahead of use: one asset of kind T by
// address (a window's template, a story-map background ...). Loaded addresses stay loaded,
// so a later load of the same address completes at once.

#include <exception>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "game/core/BaseLoader.h"

namespace game {

template <class T>
class AddressableLoader : public BaseLoader {
public:
    explicit AddressableLoader(std::string path) : path(std::move(path)) {}

    // True when the asset loaded; any failure is logged and gives false.
    engine::Task<bool> Load() override {
        std::exception_ptr failure;
        try {
            co_await engine::AssetCatalogue::Current().Load<T>(path);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) co_return true;
        engine::LogException(failure, "preloading " + path);
        co_return false;
    }
    int32_t GetCost() override { return 50; }

    const std::string path;
};

}  // namespace game
