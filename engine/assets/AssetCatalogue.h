#pragma once
// AssetCatalogue: asynchronous loads by address. Each kind of asset (sprite, template, text,
// audio clip, and whatever other modules register) has a decoder and, for art and sound, a
// placeholder maker. The first request for an address reads and decodes it later, never inside
// the call: within the same frame while the frame's work budget lasts (Engine::SetWorkBudgetMs),
// else on the next frame; requests that overlap it wait for the same load; once loaded, a
// request completes at once with the same asset until the address is released.
//
// An address that no provider has fails the load with AssetLoadError, unless placeholders are
// on and the kind has one: then a generated stand-in is served, and the substitution is
// logged once per address (at debug level: no art ships, so it is the usual case; the host
// reports the count). A missing picture's stand-in art comes from the stand-in maker, which
// knows what addresses name; without one, or for an address it does not know, a plain panel
// in a colour of the address. Failures are not cached; a later request tries again.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/AssetProvider.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Tasks.h"
#include "engine/scene/TemplateReader.h"

namespace engine {

class AssetLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetCatalogue {
public:
    template <class A>
    using Decoder = std::function<std::shared_ptr<const A>(const std::string& address, std::string bytes,
                                                           std::vector<AssetNeed>& needs)>;
    template <class A>
    using PlaceholderMaker = std::function<std::shared_ptr<const A>(const std::string& address)>;

    explicit AssetCatalogue(Engine& engine);
    static AssetCatalogue& Of(Engine& engine);
    static AssetCatalogue& Current();

    Engine& GetEngine() const { return engine; }
    void AddProvider(std::shared_ptr<IAssetProvider> provider);

    // A kind of asset; registering a kind again replaces it. A decoder throws on bad data and
    // may list assets that must load before its result is handed out.
    template <class A>
    void RegisterKind(std::string name, Decoder<A> decode, PlaceholderMaker<A> placeholder = {});

    template <class A>
    Task<std::shared_ptr<const A>> Load(std::string address);
    Task<std::shared_ptr<const Sprite>> LoadSprite(std::string address) { return Load<Sprite>(std::move(address)); }
    Task<std::shared_ptr<const ObjectTemplate>> LoadTemplate(std::string address) {
        return Load<ObjectTemplate>(std::move(address));
    }
    Task<std::shared_ptr<const TextAsset>> LoadText(std::string address) { return Load<TextAsset>(std::move(address)); }
    Task<std::shared_ptr<const AudioClip>> LoadAudioClip(std::string address) { return Load<AudioClip>(std::move(address)); }

    // The loaded asset, or null; never starts a load.
    template <class A>
    std::shared_ptr<const A> GetLoaded(std::string_view address) const;

    // A template built in code, served under `address` ahead of any file. The builder runs
    // at the first load.
    void RegisterTemplate(std::string address, std::function<std::unique_ptr<GameObject>()> build);
    void RegisterTemplate(std::string address, std::unique_ptr<GameObject> root);
    // A template built in code that stands in for a file: served under `address` only when no
    // provider has a file there. The builder runs at each load that needs it.
    void RegisterFallbackTemplate(std::string address, std::function<std::unique_ptr<GameObject>()> build);
    bool HasFallbackTemplate(std::string_view address) const { return fallbackTemplates.count(address) > 0; }

    // Forgets the loaded assets of `address` (every kind); the next request loads again.
    void Release(std::string_view address);

    // Loads begun and not yet ended.
    size_t LoadsInFlight() const { return inFlight; }

    bool PlaceholdersEnabled() const { return placeholders; }
    void SetPlaceholdersEnabled(bool enabled) { placeholders = enabled; }

    // Makes the stand-in of a missing picture from its address; nothing for an address it
    // does not know. Pictures already served keep their stand-in.
    using StandInMaker = std::function<std::optional<StandInPicture>(const std::string& address)>;
    void SetStandInMaker(StandInMaker maker) { standInMaker = std::move(maker); }
    // The stand-in picture for `address` as the catalogue would serve it (the maker's, or
    // the plain one).
    std::shared_ptr<const Sprite> MakeStandInSprite(const std::string& address) const;
    // The stand-in picture of what `address` names (a skeletal figure's clip file), made at
    // the first ask and kept as that address's sprite; null when placeholders are off or the
    // maker knows nothing of it.
    std::shared_ptr<const Sprite> StandInFor(const std::string& address);
    // How many addresses were served a stand-in so far (each counted once, every kind), and
    // of those how many pictures.
    size_t SubstitutionCount() const { return substituted.size(); }
    size_t StandInPictureCount() const;

    // The erased form behind Load<A>, for kinds known only by type index.
    Task<std::shared_ptr<const void>> LoadAny(std::type_index kind, std::string address);

private:
    struct Kind {
        std::string name;
        std::function<std::shared_ptr<const void>(const std::string&, std::string, std::vector<AssetNeed>&)> decode;
        std::function<std::shared_ptr<const void>(const std::string&)> placeholder;
        // A decoder that works in steps within the frames' work budget (templates), used in
        // place of `decode` when set.
        std::function<Task<std::shared_ptr<const void>>(std::string, std::string, std::vector<AssetNeed>&)> decodeWithinBudget;
    };
    struct Entry {
        std::shared_ptr<const void> asset;
        std::shared_ptr<TaskCompletionSource<std::shared_ptr<const void>>> inflight;
    };
    using Key = std::pair<std::type_index, std::string>;

    void AddKind(std::type_index type, Kind kind);
    Task<std::shared_ptr<const void>> DecodeTemplate(std::string address, std::string bytes, std::vector<AssetNeed>& needs);
    Task<std::shared_ptr<const void>> Produce(std::type_index kind, std::string address);
    std::optional<std::string> ReadBytes(const std::string& address);
    static std::shared_ptr<const void> BuildTemplate(const std::string& address,
                                                     const std::function<std::unique_ptr<GameObject>()>& build);
    std::shared_ptr<const void> Substitute(std::type_index type, const Kind& kind, const std::string& address,
                                           const std::string& why);

    Engine& engine;
    std::vector<std::shared_ptr<IAssetProvider>> providers;
    std::map<std::type_index, Kind> kinds;
    std::map<Key, Entry> cache;
    std::map<std::string, std::function<std::unique_ptr<GameObject>()>, std::less<>> codeTemplates;
    std::map<std::string, std::function<std::unique_ptr<GameObject>()>, std::less<>> fallbackTemplates;
    std::set<Key> substituted;
    size_t inFlight = 0;
    bool placeholders = true;
    StandInMaker standInMaker;
};

template <class A>
void AssetCatalogue::RegisterKind(std::string name, Decoder<A> decode, PlaceholderMaker<A> placeholder) {
    Kind kind;
    kind.name = std::move(name);
    kind.decode = [decode](const std::string& address, std::string bytes, std::vector<AssetNeed>& needs) {
        return std::static_pointer_cast<const void>(decode(address, std::move(bytes), needs));
    };
    if (placeholder)
        kind.placeholder = [placeholder](const std::string& address) {
            return std::static_pointer_cast<const void>(placeholder(address));
        };
    AddKind(typeid(A), std::move(kind));
}

template <class A>
Task<std::shared_ptr<const A>> AssetCatalogue::Load(std::string address) {
    auto asset = co_await LoadAny(typeid(A), std::move(address));
    co_return std::static_pointer_cast<const A>(asset);
}

template <class A>
std::shared_ptr<const A> AssetCatalogue::GetLoaded(std::string_view address) const {
    auto it = cache.find(Key{typeid(A), std::string(address)});
    if (it == cache.end() || !it->second.asset) return nullptr;
    return std::static_pointer_cast<const A>(it->second.asset);
}

}  // namespace engine
