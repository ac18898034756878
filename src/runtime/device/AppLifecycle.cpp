/*
 * Holds the platform, the keep-awake flag and the activation listeners as process-wide state, and
 * passes activation changes to the listeners in the order they were added.
 */
#include "runtime/device/AppLifecycle.h"

#include <utility>
#include <vector>

namespace rt {
namespace {

DevicePlatform g_platform = DevicePlatform::Desktop;
bool g_keepAwake = false;
struct Entry {
    LifecycleListenerId id;
    std::function<void(bool)> fn;
};
std::vector<Entry>& listeners() {
    static std::vector<Entry> list;
    return list;
}
LifecycleListenerId g_next = 1;

}  // namespace

DevicePlatform devicePlatform() { return g_platform; }
void setDevicePlatform(DevicePlatform p) { g_platform = p; }
bool isAndroid() { return g_platform == DevicePlatform::Android; }

void setKeepScreenAwake(bool awake) { g_keepAwake = awake; }
bool keepScreenAwake() { return g_keepAwake; }

LifecycleListenerId addActivationListener(std::function<void(bool)> fn) {
    listeners().push_back({g_next, std::move(fn)});
    return g_next++;
}

void removeActivationListener(LifecycleListenerId id) {
    auto& l = listeners();
    std::erase_if(l, [id](const Entry& e) { return e.id == id; });
}

void notifyActivation(bool active) {
    // Runs over a copy so listeners may add or remove entries: one removed during the notice still
    // gets it, one added waits for the next.
    auto copy = listeners();
    for (auto& e : copy) e.fn(active);
}

}  // namespace rt
