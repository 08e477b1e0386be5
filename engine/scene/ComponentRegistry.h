#pragma once
// Component types by name, so that template files can name them. Each entry makes an empty
// component and reads its parameters from a template node's JSON. Modules register their own
// types (the renderer its renderers and colliders, the UI its widgets); registering a name
// again replaces the entry.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/text/Json.h"

namespace engine {

class TemplateReader;

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> make;
        std::function<void(Component&, const Json&, TemplateReader&)> read;
    };

    static ComponentRegistry& Global();

    template <class T>
    void Register(std::string name, std::function<void(T&, const Json&, TemplateReader&)> read = {}) {
        Entry entry{std::move(name), typeid(T), [] {
                        auto c = std::make_unique<T>();
                        Component::MarkAs<T>(*c);
                        return std::unique_ptr<Component>(std::move(c));
                    },
                    {}};
        if (read) entry.read = [read](Component& c, const Json& j, TemplateReader& r) { read(static_cast<T&>(c), j, r); };
        Add(std::move(entry));
    }

    const Entry* Find(std::string_view name) const;
    const Entry* Find(std::type_index type) const;
    // The registered name of a component's type, or empty.
    std::string_view NameOf(const Component& component) const;

private:
    void Add(Entry entry);
    std::vector<Entry> entries;
};

}  // namespace engine
