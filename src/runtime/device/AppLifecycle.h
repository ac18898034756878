#pragma once
// Platform identity and the app's life on the device: which platform's rules
// apply, keeping the screen awake, and the activation/deactivation notices.
#include <cstdint>
#include <functional>

namespace rt {

enum class DevicePlatform { Desktop, Android, Ios };

DevicePlatform devicePlatform();
void setDevicePlatform(DevicePlatform p);  // the host sets it from --platform
bool isAndroid();

void setKeepScreenAwake(bool awake);
bool keepScreenAwake();

using LifecycleListenerId = std::uint64_t;
// fn(true) on activation, fn(false) on deactivation.
LifecycleListenerId addActivationListener(std::function<void(bool active)> fn);
void removeActivationListener(LifecycleListenerId id);
// The host calls it when the app comes to the front or goes to the background.
void notifyActivation(bool active);

}  // namespace rt
