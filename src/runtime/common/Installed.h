#pragma once
// The one instance of a runtime service that the running app uses: the host (or a
// test) installs its own, and a built-in fallback serves until then.
namespace rt {

template <class Service, class Fallback = Service>
class Installed {
public:
    static Service& get() {
        static Fallback fallback;
        return installed_ ? *installed_ : fallback;
    }
    static void set(Service* service) { installed_ = service; }

private:
    static inline Service* installed_ = nullptr;
};

}  // namespace rt
