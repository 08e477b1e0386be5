#pragma once
// The composition root: every scene component, service, data manager, push-handler class,
// table loader and day-change handler of the game, in fixed lists, registered once per
// process at start-up. The order of each list is significant: it is the order of loading,
// reloading and clearing of the data managers, the order in which push handlers replace one
// another, and the order in which day-change handlers hear of a new day.
//
// Each entry names its class.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace game {

class GameRegister {
public:
    struct Entry {
        std::string_view name;
        void (*registration)();
    };
    struct ComponentEntry {
        std::string_view name;
        std::string_view prefabPath;
        void (*registration)(std::string prefabPath);
    };

    // The six registrations, in this order, then the window classes.
    static void RegisterAll();
    // The same with the list entries of these names left out, as a build without their
    // modules would compose: what they fill stays empty and the start-up audit names it.
    static void RegisterAllExcept(std::initializer_list<std::string_view> leftOut);
    // The scene components with their template addresses.
    static void RegisterAllGameComponents();
    // One implementation of each service, registered as its instance.
    static void RegisterAllServices();
    // The 25 data managers, each once, in the order of loading, reloading and clearing.
    static void RegisterAllDataManagers();
    // The 22 push-handler classes, handed to the network manager.
    static void RegisterAllHandlers();
    // The table loaders; they run at the first entry of the login procedure.
    static void RegisterAllDataTables();
    // The nine day-change handlers.
    static void RegisterAllDayChangeHandlers();
    // The window classes by name, for the windows that are opened by name and for listing
    // every window of the build.
    static void RegisterAllWindows();

    static std::span<const ComponentEntry> GameComponentList();
    static std::span<const Entry> ServiceList();
    static std::span<const Entry> DataManagerList();
    static std::span<const Entry> HandlerList();
    static std::span<const Entry> DayChangeHandlerList();
    static std::span<const Entry> WindowList();
};

}  // namespace game
