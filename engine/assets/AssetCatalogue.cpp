#include "engine/assets/AssetCatalogue.h"

#include <algorithm>

#include "engine/assets/Decoders.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/scene/TemplateExpander.h"

namespace engine {
namespace {
// Placeholder art is one world unit square; a placeholder clip lasts a second of silence.
constexpr int kPlaceholderSpritePixels = 100;
constexpr int64_t kPlaceholderClipMs = 1000;
}  // namespace

// Registers the built-in kinds. Text and templates get no placeholder maker, so a missing one
// fails its load even with placeholders on. The sprite and template lambdas capture this, so the
// catalogue must stay at its address while they are in use.
AssetCatalogue::AssetCatalogue(Engine& e) : engine(e) {
    RegisterKind<Sprite>(
        "sprite",
        [](const std::string& address, std::string bytes, std::vector<AssetNeed>&) {
            // Only the size is read here; the picture stays encoded in data.
            auto size = ReadImageSize(bytes);
            if (!size) throw AssetLoadError("not a PNG or JPEG picture: " + address);
            auto s = std::make_shared<Sprite>();
            s->address = address;
            s->name = AssetName(address);
            s->width = size->width;
            s->height = size->height;
            s->placeholderColour = PlaceholderColour(address);
            s->data = std::make_shared<const std::string>(std::move(bytes));
            return std::shared_ptr<const Sprite>(std::move(s));
        },
        [this](const std::string& address) { return MakeStandInSprite(address); });
    RegisterKind<TextAsset>("text", [](const std::string& address, std::string bytes, std::vector<AssetNeed>&) {
        return std::make_shared<const TextAsset>(TextAsset{address, std::move(bytes)});
    });
    RegisterKind<AudioClip>(
        "audio clip",
        [](const std::string& address, std::string bytes, std::vector<AssetNeed>&) {
            auto c = std::make_shared<AudioClip>();
            c->address = address;
            c->name = AssetName(address);
            // A sound whose length can't be read still loads, with length 0, whereas an unreadable
            // picture is an error.
            c->lengthMs = ReadWaveLengthMs(bytes).value_or(0);
            c->data = std::make_shared<const std::string>(std::move(bytes));
            return std::shared_ptr<const AudioClip>(std::move(c));
        },
        [](const std::string& address) {
            auto c = std::make_shared<AudioClip>();
            c->address = address;
            c->name = AssetName(address);
            c->lengthMs = kPlaceholderClipMs;
            c->placeholder = true;
            return std::shared_ptr<const AudioClip>(std::move(c));
        });
    RegisterKind<ObjectTemplate>("template", [this](const std::string& address, std::string bytes, std::vector<AssetNeed>& needs) {
        // With exceptions turned off, the parser reports bad JSON as a discarded value, which the
        // next line turns into a load error.
        Json json = Json::parse(bytes, nullptr, false);
        if (json.is_discarded()) throw AssetLoadError("template is not JSON: " + address);
        // Included templates are read at once from the same providers.
        json = TemplateExpander::Expand(std::move(json), address, [this](const std::string& a) { return ReadBytes(a); });
        auto t = std::make_shared<ObjectTemplate>();
        t->address = address;
        t->root = TemplateReader::Read(json, address, &needs);
        return std::shared_ptr<const ObjectTemplate>(std::move(t));
    });
    // RegisterKind fills only the plain decoder, so the stepped one is set on the stored kind
    // afterwards; at() throws if the kind isn't there yet. Registering templates again replaces
    // the whole kind and drops this decoder.
    kinds.at(typeid(ObjectTemplate)).decodeWithinBudget = [this](std::string address, std::string bytes, std::vector<AssetNeed>& needs) {
        return DecodeTemplate(std::move(address), std::move(bytes), needs);
    };
}

// A window's template can hold thousands of nodes: it is expanded and built in steps, each
// frame going on while its work budget lasts, so that no frame holds the whole of it.
Task<std::shared_ptr<const void>> AssetCatalogue::DecodeTemplate(std::string address, std::string bytes,
                                                                 std::vector<AssetNeed>& needs) {
    Json json = Json::parse(bytes, nullptr, false);
    if (json.is_discarded()) throw AssetLoadError("template is not JSON: " + address);
    bytes = {};
    // Included templates are read from the same providers as they are met.
    json = co_await TemplateExpander::ExpandWithinBudget(std::move(json), address,
                                                         [this](const std::string& a) { return ReadBytes(a); });
    auto t = std::make_shared<ObjectTemplate>();
    t->address = address;
    // The needs list lives in the frame of Produce, which awaits this task, so the pointer holds
    // across the steps.
    t->root = co_await TemplateReader::ReadWithinBudget(std::move(json), address, &needs);
    co_return std::shared_ptr<const void>(std::shared_ptr<const ObjectTemplate>(std::move(t)));
}

namespace {
std::shared_ptr<const Sprite> StandInSprite(const std::string& address, StandInPicture picture) {
    auto s = std::make_shared<Sprite>();
    s->address = address;
    s->name = AssetName(address);
    s->placeholder = true;
    s->width = std::max(1, picture.width);
    s->height = std::max(1, picture.height);
    // The base colour is copied before the next line moves the art away.
    s->placeholderColour = picture.art.base;
    s->standIn = std::make_shared<const StandInArt>(std::move(picture.art));
    return s;
}
}  // namespace

// Neither caches nor counts the picture, and ignores whether placeholders are on; Substitute and
// StandInFor do the counting.
std::shared_ptr<const Sprite> AssetCatalogue::MakeStandInSprite(const std::string& address) const {
    std::optional<StandInPicture> picture;
    if (standInMaker) picture = standInMaker(address);
    if (!picture) {
        // What nothing knows: a panel in the address's colour with a darker edge.
        const Color colour = PlaceholderColour(address);
        picture.emplace();
        picture->width = picture->height = kPlaceholderSpritePixels;
        picture->art.says = "picture " + AssetName(address);
        picture->art.base = colour;
        picture->art.Fill(colour).Frame(0.06f, Darker(colour, 0.35f));
    }
    return StandInSprite(address, std::move(*picture));
}

std::shared_ptr<const Sprite> AssetCatalogue::StandInFor(const std::string& address) {
    if (auto loaded = GetLoaded<Sprite>(address)) return loaded;
    if (!placeholders || !standInMaker) return nullptr;
    std::optional<StandInPicture> picture = standInMaker(address);
    if (!picture) return nullptr;
    auto sprite = StandInSprite(address, std::move(*picture));
    Key key{typeid(Sprite), address};
    cache[key].asset = sprite;
    substituted.insert(key);
    return sprite;
}

size_t AssetCatalogue::StandInPictureCount() const {
    size_t n = 0;
    for (const auto& key : substituted)
        if (key.first == std::type_index(typeid(Sprite))) ++n;
    return n;
}

AssetCatalogue& AssetCatalogue::Of(Engine& engine) { return Service<AssetCatalogue>(engine); }

AssetCatalogue& AssetCatalogue::Current() { return Of(Engine::Get()); }

void AssetCatalogue::AddProvider(std::shared_ptr<IAssetProvider> provider) {
    // Providers are asked in the order they were added, so an earlier one hides a later one's file
    // at the same address.
    if (provider) providers.push_back(std::move(provider));
}

void AssetCatalogue::AddKind(std::type_index type, Kind kind) { kinds.insert_or_assign(type, std::move(kind)); }

void AssetCatalogue::RegisterTemplate(std::string address, std::function<std::unique_ptr<GameObject>()> build) {
    // Releasing first makes the next load run the new builder instead of returning the cached
    // template. It must come before the address is moved.
    Release(address);
    codeTemplates.insert_or_assign(std::move(address), std::move(build));
}

void AssetCatalogue::RegisterTemplate(std::string address, std::unique_ptr<GameObject> root) {
    // A std::function must be copyable and a unique_ptr is not, so the tree sits behind a shared
    // pointer that all copies of the builder share.
    auto shared = std::make_shared<std::unique_ptr<GameObject>>(std::move(root));
    // The tree is handed out once; a release and reload builds it again as a copy would not
    // be a template of its own.
    RegisterTemplate(std::move(address), [shared]() -> std::unique_ptr<GameObject> {
        // Moving the tree out leaves null behind, which sends any later load to the throw.
        if (*shared) return std::move(*shared);
        throw AssetLoadError("a template registered as a tree loads once");
    });
}

void AssetCatalogue::RegisterFallbackTemplate(std::string address, std::function<std::unique_ptr<GameObject>()> build) {
    // Unlike RegisterTemplate, this releases nothing: a template already cached at the address is
    // served until it is released.
    fallbackTemplates.insert_or_assign(std::move(address), std::move(build));
}

void AssetCatalogue::Release(std::string_view address) {
    // Keys sort by type first, so the entries of one address are scattered and the whole cache is
    // walked. Loads still running lose their entry too: their waiters get the result, but it isn't
    // cached. The substitution counts stay as they were.
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->first.second == address)
            it = cache.erase(it);
        else
            ++it;
    }
}

std::shared_ptr<const void> AssetCatalogue::BuildTemplate(const std::string& address,
                                                          const std::function<std::unique_ptr<GameObject>()>& build) {
    auto t = std::make_shared<ObjectTemplate>();
    t->address = address;
    // Produce calls this outside its try block, so whatever a builder throws reaches the requester
    // unchanged.
    t->root = build();
    if (!t->root) throw AssetLoadError("template builder made nothing: " + address);
    return t;
}

std::optional<std::string> AssetCatalogue::ReadBytes(const std::string& address) {
    for (auto& p : providers)
        if (auto bytes = p->Read(address)) return bytes;
    return std::nullopt;
}

std::shared_ptr<const void> AssetCatalogue::Substitute(std::type_index type, const Kind& kind, const std::string& address,
                                                       const std::string& why) {
    if (substituted.insert(Key{type, address}).second)
        // No art or sound ships with the program, so a stand-in is the expected case: noted for
        // the log file, not warned; the host reports how many there were.
        LogDebug("{} {} {}: stand-in used", kind.name, address, why);
    return kind.placeholder(address);
}

Task<std::shared_ptr<const void>> AssetCatalogue::LoadAny(std::type_index type, std::string address) {
    Key key{type, address};
    if (auto it = cache.find(key); it != cache.end()) {
        if (it->second.asset) co_return it->second.asset;
        // The local copy keeps the source alive while waiting, as a release may erase the entry
        // meanwhile.
        auto inflight = it->second.inflight;
        co_return co_await inflight->GetTask();
    }
    auto source = std::make_shared<TaskCompletionSource<std::shared_ptr<const void>>>();
    // The entry goes in before the first wait, so a request arriving during the load finds it and
    // joins instead of reading the file again.
    cache[key].inflight = source;
    std::shared_ptr<const void> asset;
    std::exception_ptr error;
    {
        // Counted until the load ends, or its frame is dropped.
        struct Counted {
            size_t& count;
            explicit Counted(size_t& c) : count(c) { ++count; }
            ~Counted() { --count; }
        } counted(inFlight);
        try {
            asset = co_await Produce(type, address);
        } catch (...) {
            // The error is held back so that the cache and the waiters are dealt with before it is
            // rethrown.
            error = std::current_exception();
        }
    }
    // A release while the load ran leaves the result uncached.
    if (auto it = cache.find(key); it != cache.end() && it->second.inflight == source) {
        if (error) {
            // A failed entry goes before the waiters are told, so one that retries starts a new
            // load.
            cache.erase(it);
        } else {
            it->second.asset = asset;
            it->second.inflight.reset();
        }
    }
    if (error) {
        // Overlapping requests get the error through the source; the request that began the load
        // gets it from the rethrow.
        source->TrySetException(error);
        std::rethrow_exception(error);
    }
    source->TrySetResult(asset);
    co_return asset;
}

Task<std::shared_ptr<const void>> AssetCatalogue::Produce(std::type_index type, std::string address) {
    // Never inside the request: the load goes on later in this frame while the frame's work
    // budget lasts, else on the next frame.
    co_await ContinueWithinBudget();
    // The kind is looked up after the wait, so one registered between the request and this point
    // still counts.
    auto kindIt = kinds.find(type);
    if (kindIt == kinds.end()) throw AssetLoadError("no asset kind registered for " + address);
    // A copy, because the decoder may run over several frames and the kind could be replaced
    // meanwhile.
    const Kind kind = kindIt->second;

    std::shared_ptr<const void> asset;
    std::vector<AssetNeed> needs;
    if (type == std::type_index(typeid(ObjectTemplate))) {
        if (auto it = codeTemplates.find(address); it != codeTemplates.end()) asset = BuildTemplate(address, it->second);
    }
    if (!asset) {
        auto bytes = ReadBytes(address);
        // The fallback comes before the placeholder test, so it works with placeholders off as
        // well.
        if (!bytes && type == std::type_index(typeid(ObjectTemplate))) {
            if (auto it = fallbackTemplates.find(address); it != fallbackTemplates.end())
                co_return BuildTemplate(address, it->second);
        }
        if (!bytes) {
            if (placeholders && kind.placeholder) co_return Substitute(type, kind, address, "not found");
            throw AssetLoadError(kind.name + " not found: " + address);
        }
        try {
            if (kind.decodeWithinBudget)
                asset = co_await kind.decodeWithinBudget(address, std::move(*bytes), needs);
            else
                asset = kind.decode(address, std::move(*bytes), needs);
        } catch (const std::exception& e) {
            if (placeholders && kind.placeholder) co_return Substitute(type, kind, address, "unreadable");
            // A load error keeps its own message; other exceptions are wrapped with the kind and
            // address, as in "sprite a/b: reason", so callers can catch one type for failed
            // decoding.
            if (dynamic_cast<const AssetLoadError*>(&e)) throw;
            throw AssetLoadError(kind.name + " " + address + ": " + e.what());
        }
    }
    // What the asset names (a template's sprites) is loaded before it is handed out.
    for (auto& need : needs) {
        // Going through LoadAny shares a need with other assets and makes a repeated one complete
        // at once. This runs outside the try block, so a need that fails fails the whole asset,
        // with no placeholder in its place.
        auto dependency = co_await LoadAny(need.kind, need.address);
        need.apply(std::move(dependency));
    }
    co_return asset;
}

}  // namespace engine
