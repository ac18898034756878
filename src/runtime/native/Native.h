#pragma once
// The platform's own services: alert dialogs, and opening a web address in the
// system browser. Answers come back on the main thread at a later frame, never
// inside the call that asked.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct Alert {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;     // one or two; none: the platform's own OK button
    std::function<void(int)> onButton;    // the index of the button pressed
};

inline constexpr const char* ALERT_DEFAULT_BUTTON = "OK";

class NativeServices {
public:
    virtual ~NativeServices() = default;
    virtual void showAlert(Alert alert) = 0;
    virtual void openUrl(const std::string& url) = 0;
};

// Headless: an alert stays open until press(); opened addresses are recorded.
class RecordedNative : public NativeServices {
public:
    void showAlert(Alert alert) override;
    void openUrl(const std::string& url) override;

    const Alert* openAlert() const { return open_ ? &*open_ : nullptr; }
    // Presses button `index` of the open alert; false (with the reason) when it cannot.
    bool press(int index, std::string& error);
    std::vector<std::string> takeOpenedUrls();

private:
    std::optional<Alert> open_;
    std::vector<std::string> urls_;
};

// A window's desktop: SDL's message box, and the desktop's opener for addresses.
std::unique_ptr<NativeServices> makeDesktopNative();

NativeServices& native();        // a recorded one until an app installs another
void setNative(NativeServices* services);

}  // namespace rt
