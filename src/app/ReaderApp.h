#pragma once
// The book as an app the hosts run: the main object on the host's stage, its state for
// the robot, and the robot commands that belong to the reader.
#include <memory>
#include <string>

#include "runtime/host/App.h"
#include "runtime/tween/Lifetime.h"

class ORVENG;
namespace rt {
class NativeServices;
class RecordedNative;
class HttpPoster;
}

namespace app {

class ReaderApp : public rt::App {
public:
    ReaderApp();
    ~ReaderApp() override;

    void start(rt::Stage& stage, const rt::HostOptions& options) override;
    void stop() override;
    void describeState(rt::Json& state) override;
    bool robotCommand(const std::vector<std::string>& words, const std::string& line, std::string& error) override;

private:
    void showError();

    std::unique_ptr<rt::NativeServices> native_;
    std::unique_ptr<rt::HttpPoster> poster_;
    rt::RecordedNative* recorded_ = nullptr;  // the native services when headless
    std::unique_ptr<ORVENG> orveng_;
    std::string error_;  // why the book could not open; shown on screen
    rt::Stage* stage_ = nullptr;
    rt::DisplayObjectPtr errorScreen_;
    rt::Lifetime lifetime_;
};

std::unique_ptr<rt::App> makeReaderApp();

}  // namespace app
