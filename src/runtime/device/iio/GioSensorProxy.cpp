// iio-sensor-proxy through gio's D-Bus proxy, on a main context of our own that poll()
// iterates, so the bus never calls into the app from another loop or thread.
#include <gio/gio.h>

#include "runtime/device/SensorProxy.h"

namespace rt {
namespace {

constexpr const char* kName = "net.hadess.SensorProxy";
constexpr const char* kPath = "/net/hadess/SensorProxy";
constexpr const char* kInterface = "net.hadess.SensorProxy";
constexpr int kCallTimeoutMs = 2000;

// Takes ownership of the error: its text is copied before it is freed, and the caller must not use
// the pointer afterwards.
std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// Owns one reference each to the context, connection and proxy, handed over by openSensorProxy.
// The accelerometer is already claimed when this is constructed; the destructor releases that
// claim.
class GioSensorProxy : public SensorProxy {
public:
    GioSensorProxy(GMainContext* context, GDBusConnection* connection, GDBusProxy* proxy)
        : context_(context), connection_(connection), proxy_(proxy) {
        // Applies the orientation the proxy cached while it was being made, so the reading is up
        // to date before the host's first poll.
        poll();
    }

    ~GioSensorProxy() override {
        g_main_context_push_thread_default(context_);
        // No error is collected: the proxy goes away whether or not the service answers, and the
        // timeout bounds the wait to two seconds.
        GVariant* r = g_dbus_proxy_call_sync(proxy_, "ReleaseAccelerometer", nullptr, G_DBUS_CALL_FLAGS_NONE,
                                             kCallTimeoutMs, nullptr, nullptr);
        if (r) g_variant_unref(r);
        g_object_unref(proxy_);
        g_object_unref(connection_);
        g_main_context_pop_thread_default(context_);
        // Dispatches what is still queued on the context before its reference is dropped.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_unref(context_);
    }

    void poll() override {
        // Iterating the context is what lets property changes reach the proxy's cache, so this
        // comes before the cache is read. FALSE makes each iteration return at once when nothing
        // is ready, so poll does not wait for the bus.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        GVariant* v = g_dbus_proxy_get_cached_property(proxy_, "AccelerometerOrientation");
        // With no cached value, the last orientation and the reading both stay.
        if (!v) return;
        std::string now = g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) ? g_variant_get_string(v, nullptr) : "";
        g_variant_unref(v);
        if (now == orientation_) return;
        // Remembered even when it has no pose. Going from "normal" to "undefined" leaves the
        // reading alone, and a return to "normal" then counts as a change and sets it again.
        orientation_ = now;
        if (auto reading = readingOfOrientation(now)) setAccelerationReading(*reading);
    }

    std::string orientation() const override { return orientation_; }

private:
    GMainContext* context_;
    GDBusConnection* connection_;
    GDBusProxy* proxy_;
    std::string orientation_;
};

// A property that is missing or not a boolean counts as false.
bool cachedBool(GDBusProxy* proxy, const char* property) {
    GVariant* v = g_dbus_proxy_get_cached_property(proxy, property);
    const bool value = v && g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(v);
    if (v) g_variant_unref(v);
    return value;
}

}  // namespace

std::unique_ptr<SensorProxy> openSensorProxy(const std::string& busAddress, std::string& why) {
    GMainContext* context = g_main_context_new();
    // Signals and property changes are delivered to the context that is the thread's
    // default while the proxy is made.
    g_main_context_push_thread_default(context);
    GError* error = nullptr;
    GDBusConnection* connection =
        busAddress.empty()
            ? g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error)
            : g_dbus_connection_new_for_address_sync(
                  busAddress.c_str(),
                  static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                  nullptr, nullptr, &error);
    GDBusProxy* proxy = nullptr;
    if (!connection) {
        why = "no D-Bus: " + takeMessage(error);
    } else {
        // The proxy can be created even when nobody owns the service name, and the flag keeps gio
        // from starting the service, so success here does not yet mean that the service runs. The
        // owner check below settles that.
        proxy = g_dbus_proxy_new_sync(connection, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr, kName, kPath,
                                      kInterface, nullptr, &error);
        if (!proxy) why = "no iio-sensor-proxy: " + takeMessage(error);
    }
    if (proxy) {
        gchar* owner = g_dbus_proxy_get_name_owner(proxy);
        if (!owner) {
            why = "no iio-sensor-proxy on the bus";
        } else if (!cachedBool(proxy, "HasAccelerometer")) {
            why = "iio-sensor-proxy has no accelerometer";
        } else {
            // `error` is still null here, as gio requires, because this branch is reached only
            // after the earlier calls succeeded.
            GVariant* r = g_dbus_proxy_call_sync(proxy, "ClaimAccelerometer", nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                 kCallTimeoutMs, nullptr, &error);
            if (r) {
                g_variant_unref(r);
            } else {
                why = "iio-sensor-proxy refused the accelerometer: " + takeMessage(error);
            }
        }
        g_free(owner);
    }
    g_main_context_pop_thread_default(context);
    // `why` doubles as the failure flag, so the caller has to pass it in empty.
    if (!why.empty()) {
        if (proxy) g_object_unref(proxy);
        if (connection) g_object_unref(connection);
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_unref(context);
        return nullptr;
    }
    return std::make_unique<GioSensorProxy>(context, connection, proxy);
}

}  // namespace rt
