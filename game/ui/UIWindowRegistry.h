#pragma once
// The window classes of the build by class name, so that windows of subsystems this layer
// cannot name are opened by name (the main screen's entries, jumps), and so that every window
// of the build can be listed. Each subsystem registers its windows at start-up (GameRegister).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Singleton.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIManager.h"

namespace game {

class UIWindowRegistry : public Singleton<UIWindowRegistry> {
public:
    struct Entry {
        std::string name;
        std::function<std::shared_ptr<IUIView>(std::shared_ptr<UIOpenUIParamBase>)> make;
        // Makes the window's template loadable; returns its address.
        std::function<std::string()> prepareTemplate;
    };

    // Registering a class again replaces its entry.
    template <class T>
    void Register() {
        Add({UIManager::NameOf<T>(),
             [](std::shared_ptr<UIOpenUIParamBase> param) -> std::shared_ptr<IUIView> {
                 return std::make_shared<T>(std::move(param));
             },
             [] { return UIViewTemplates::Prepare<typename T::CtrlType>(UIManager::NameOf<T>()); }});
    }

    const Entry* Find(std::string_view name) const;
    // In registration order.
    std::vector<std::string> Names() const;

private:
    void Add(Entry entry);
    std::vector<Entry> entries;
};

}  // namespace game
