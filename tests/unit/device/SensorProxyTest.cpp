/*
 * Checks the accelerometer backend that listens to a sensor service over D-Bus. Each bus test gets
 * a private bus, and FakeService answers on it from its own thread and main loop. The proxy is
 * opened on that bus, claims the sensor, reads the orientation and turns it into the shared
 * acceleration reading. Later changes travel as signals, so the test polls for them. Services and
 * proxies are locals of the test bodies and are gone before the bus is taken down.
 */
#include "runtime/device/SensorProxy.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kXml =
    "<node><interface name='net.hadess.SensorProxy'>"
    "<method name='ClaimAccelerometer'/><method name='ReleaseAccelerometer'/>"
    "<property name='HasAccelerometer' type='b' access='read'/>"
    "<property name='AccelerometerOrientation' type='s' access='read'/>"
    "</interface></node>";

// A stand-in for iio-sensor-proxy on a private bus, answering from a thread of its own
// as the real service answers from its own process.
class FakeService {
public:
    FakeService(const std::string& address, bool hasAccelerometer, std::string orientation)
        : address_(address), hasAccelerometer_(hasAccelerometer), orientation_(std::move(orientation)) {
        std::promise<void> ready;
        auto started = ready.get_future();
        // The thread starts in the constructor's body, when the members are initialised, because
        // run() fills in the context, loop and connection pointers. Waiting for the promise means
        // those pointers are set and the name has been asked for before a test goes on.
        thread_ = std::thread([this, &ready] { run(ready); });
        started.wait();
    }
    ~FakeService() {
        // The quit is handed to the service's own context and so runs inside its loop. Called
        // directly from here it could come before g_main_loop_run has begun, and would then be
        // lost, leaving the join to wait for ever.
        g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, loop_);
        thread_.join();
    }

    // The service's reading changes, and it says so on the bus.
    void turn(const std::string& orientation) {
        {
            // The new value is stored before the signal goes out, so a client that reads the
            // property on hearing it gets the new one. The lock is needed because get() reads the
            // string on the service's thread.
            std::lock_guard<std::mutex> lock(mutex_);
            orientation_ = orientation;
        }
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&changed, "{sv}", "AccelerometerOrientation", g_variant_new_string(orientation.c_str()));
        // No destination is named, so the signal goes to whoever has subscribed. The null in the
        // last place of the tuple stands for an empty list of invalidated properties.
        g_dbus_connection_emit_signal(connection_, nullptr, "/net/hadess/SensorProxy",
                                      "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                      g_variant_new("(sa{sv}as)", "net.hadess.SensorProxy", &changed, nullptr),
                                      nullptr);
        // Emitting only queues the message. The flush sends it before turn() returns, though the
        // proxy may still receive it later.
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    }

    // Counted on the service's thread and read on the test's, hence atomic.
    std::atomic<int> claims{0}, releases{0};

private:
    void run(std::promise<void>& ready) {
        context_ = g_main_context_new();
        // GDBus calls an object's handlers in the context that was the thread's default when the
        // object was registered. This push must therefore come before the registration, or the
        // loop below would not serve the calls.
        g_main_context_push_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        connection_ = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kXml, nullptr);
        static const GDBusInterfaceVTable vtable = {&FakeService::call, &FakeService::get, nullptr, {}};
        // The object is registered before the name is requested, so a client that finds the name
        // also finds the object behind it.
        const guint id = g_dbus_connection_register_object(connection_, "/net/hadess/SensorProxy",
                                                           node->interfaces[0], &vtable, this, nullptr, nullptr);
        GVariant* r = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", "net.hadess.SensorProxy", 0u), nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (r) g_variant_unref(r);
        // Calls that arrive between this line and the start of the loop wait in the context and
        // are answered once it runs.
        ready.set_value();
        g_main_loop_run(loop_);
        g_dbus_connection_unregister_object(connection_, id);
        g_dbus_node_info_unref(node);
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                     GDBusMethodInvocation* invocation, gpointer self) {
        auto* s = static_cast<FakeService*>(self);
        // Counting comes before the reply, so a client that has waited for its answer finds the
        // counter already raised.
        if (g_str_equal(method, "ClaimAccelerometer")) ++s->claims;
        if (g_str_equal(method, "ReleaseAccelerometer")) ++s->releases;
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    static GVariant* get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property, GError**,
                         gpointer self) {
        auto* s = static_cast<FakeService*>(self);
        // This flag is set before the thread starts and not changed afterwards, so it needs no
        // lock; the orientation does.
        if (g_str_equal(property, "HasAccelerometer")) return g_variant_new_boolean(s->hasAccelerometer_);
        std::lock_guard<std::mutex> lock(s->mutex_);
        return g_variant_new_string(s->orientation_.c_str());
    }

    std::string address_;
    bool hasAccelerometer_;
    std::mutex mutex_;
    std::string orientation_;
    std::thread thread_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
};

// A private bus for the test's own service (dbus-daemon, as the desktop's session bus).
class SensorProxyBus : public ::testing::Test {
protected:
    void SetUp() override {
        bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(bus_);
        address_ = g_test_dbus_get_bus_address(bus_);
        // The reading outlives a single test, so it is put back to a known pose both here and in
        // TearDown.
        rt::setAccelerationReading(*rt::poseReading("default"));
    }
    void TearDown() override {
        g_test_dbus_down(bus_);
        g_object_unref(bus_);
        rt::setAccelerationReading(*rt::poseReading("default"));
    }

    // The bus delivers in its own time: poll until the proxy has heard, within reason.
    static bool pollUntil(rt::SensorProxy& proxy, const std::string& orientation) {
        // The steady clock keeps the ten-second limit independent of changes to the system time.
        // Running out gives false, which ends the calling test at its ASSERT_TRUE.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            proxy.poll();
            if (proxy.orientation() == orientation) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    static bool readingIs(const char* pose) {
        // Exact comparison suits this, since the tests expect the pose's own values and not
        // computed ones.
        const auto want = *rt::poseReading(pose), now = rt::accelerationReading();
        return want.x == now.x && want.y == now.y && want.z == now.z;
    }

    GTestDBus* bus_ = nullptr;
    std::string address_;
};

TEST(SensorProxyOrientation, TheEdgeThatIsUpIsAPose) {
    EXPECT_TRUE(rt::readingOfOrientation("normal").has_value());
    EXPECT_EQ(rt::readingOfOrientation("normal")->y, 1);
    EXPECT_EQ(rt::readingOfOrientation("bottom-up")->y, -1);
    EXPECT_EQ(rt::readingOfOrientation("left-up")->x, rt::poseReading("rotatedRight")->x);  // right side down
    EXPECT_EQ(rt::readingOfOrientation("right-up")->x, rt::poseReading("rotatedLeft")->x);
    EXPECT_FALSE(rt::readingOfOrientation("undefined"));
    EXPECT_FALSE(rt::readingOfOrientation(""));
}

TEST_F(SensorProxyBus, WithoutTheServiceOrItsAccelerometerThereIsNoBackendAndTheReasonIsGiven) {
    std::string why;
    EXPECT_EQ(rt::openSensorProxy(address_, why), nullptr);
    EXPECT_EQ(why, "no iio-sensor-proxy on the bus");

    // The same bus now has the service but no sensor. The proxy must ask before it claims, so the
    // claim count stays 0.
    FakeService service(address_, false, "normal");
    why.clear();
    EXPECT_EQ(rt::openSensorProxy(address_, why), nullptr);
    EXPECT_EQ(why, "iio-sensor-proxy has no accelerometer");
    EXPECT_EQ(service.claims, 0);

    why.clear();
    EXPECT_EQ(rt::openSensorProxy("unix:path=/nonexistent/bus", why), nullptr);
    // rfind with position 0 tests for a prefix; the rest of the message is not compared but
    // printed on failure.
    EXPECT_EQ(why.rfind("no D-Bus: ", 0), 0u) << why;
}

TEST_F(SensorProxyBus, TheServicesOrientationBecomesTheReadingAndTheClaimIsGivenBack) {
    // The service starts on left-up because SetUp left the reading at default: only a read at
    // opening can make it rotatedRight.
    FakeService service(address_, true, "left-up");
    std::string why;
    auto proxy = rt::openSensorProxy(address_, why);
    ASSERT_NE(proxy, nullptr) << why;
    EXPECT_EQ(service.claims, 1);
    EXPECT_EQ(proxy->orientation(), "left-up");
    EXPECT_TRUE(readingIs("rotatedRight"));  // read at once, before any change

    service.turn("normal");
    ASSERT_TRUE(pollUntil(*proxy, "normal"));
    EXPECT_TRUE(readingIs("default"));
    service.turn("bottom-up");
    ASSERT_TRUE(pollUntil(*proxy, "bottom-up"));
    EXPECT_TRUE(readingIs("upsideDown"));
    service.turn("undefined");  // flat on the table: the last pose stands
    ASSERT_TRUE(pollUntil(*proxy, "undefined"));
    EXPECT_TRUE(readingIs("upsideDown"));

    // The proxy goes while the service still runs. The count is checked straight away, so the
    // release must have been handled by the time reset returns.
    proxy.reset();
    EXPECT_EQ(service.releases, 1);
}

}  // namespace
