#include <SDL.h>

#include <iostream>
#include <vector>

#include "runtime/device/AppLifecycle.h"
#include "runtime/native/Native.h"
#include "runtime/tween/Tweener.h"

namespace rt {
namespace {

class DesktopNative : public NativeServices {
public:
    void showAlert(Alert alert) override {
        if (alert.buttons.empty()) alert.buttons = {ALERT_DEFAULT_BUTTON};
        std::vector<SDL_MessageBoxButtonData> buttons;
        // SDL lists buttons right to left; give them in reading order.
        for (int i = static_cast<int>(alert.buttons.size()) - 1; i >= 0; --i) {
            buttons.push_back({0, i, alert.buttons[static_cast<std::size_t>(i)].c_str()});
        }
        const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, SDL_GL_GetCurrentWindow(), alert.title.c_str(),
                                     alert.message.c_str(), static_cast<int>(buttons.size()), buttons.data(), nullptr};
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) pressed = static_cast<int>(alert.buttons.size()) - 1;
        // The answer reaches the app at the next frame, as on a device.
        tweens().delayedCall(0, [fn = std::move(alert.onButton), pressed] { if (fn) fn(pressed); });
    }

    void openUrl(const std::string& url) override { launch(url); }

    SharingService* sharing() override {
        // Sharing by address is the desktop's; other platforms' services are their own.
        if (devicePlatform() != DevicePlatform::Desktop) return nullptr;
        if (!sharing_) sharing_ = makeWebSharing([](const std::string& address) { return launch(address); });
        return sharing_.get();
    }

private:
    // SDL hands the address to the desktop's opener as one argument, never through a
    // shell; only web and mail addresses go.
    static bool launch(const std::string& url) {
        if (!openableAddress(url)) {
            std::cerr << "gloamwick: not a web or mail address, not opened\n";
            return false;
        }
        if (SDL_OpenURL(url.c_str()) != 0) {
            std::cerr << "gloamwick: the desktop could not open an address: " << SDL_GetError() << "\n";
            return false;
        }
        return true;
    }

    std::unique_ptr<SharingService> sharing_;
};

}  // namespace

std::unique_ptr<NativeServices> makeDesktopNative() { return std::make_unique<DesktopNative>(); }

}  // namespace rt
