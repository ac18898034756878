#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <iostream>
#include <vector>

#include "runtime/native/Native.h"
#include "runtime/tween/Tweener.h"

extern char** environ;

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

    void openUrl(const std::string& url) override {
        // Only web addresses, and the address goes to the opener as one argument, never
        // through a shell.
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            std::cerr << "gloamwick: not a web address, not opened: " << url << "\n";
            return;
        }
        char opener[] = "xdg-open";
        std::vector<char> arg(url.begin(), url.end());
        arg.push_back('\0');
        char* argv[] = {opener, arg.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
            std::cerr << "gloamwick: could not open " << url << "\n";
            return;
        }
        // Reap it without waiting for the browser.
        int status = 0;
        waitpid(pid, &status, WNOHANG);
    }
};

}  // namespace

std::unique_ptr<NativeServices> makeDesktopNative() { return std::make_unique<DesktopNative>(); }

}  // namespace rt
