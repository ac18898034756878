/*
 * Turns each stage event and life-cycle call into one line of text, so a test can compare a whole
 * run with a list of strings. The log belongs to the test, which must set the static pointer
 * before the app starts and clear it before the log dies. The listeners capture the app itself, so
 * they must not fire once it is destroyed.
 */
#pragma once
// An app for host tests: records what reaches it and reports a little state.
#include <string>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/host/App.h"

namespace hosttest {

struct FakeApp : rt::App {
    static inline std::vector<std::string>* log = nullptr;  // shared by every instance
    int started = 0;
    rt::Stage* stage = nullptr;

    void note(const std::string& s) {
        if (log) log->push_back(s);
    }
    void start(rt::Stage& s, const rt::HostOptions&) override {
        stage = &s;
        ++started;
        note("start");
        s.addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event& e) { noteTouch("down", e); });
        s.addEventListener(rt::EventType::TOUCH_MOVE, [this](rt::Event& e) { noteTouch("move", e); });
        s.addEventListener(rt::EventType::TOUCH_UP, [this](rt::Event& e) { noteTouch("up", e); });
        s.addEventListener(rt::EventType::KEY_DOWN,
                           [this](rt::Event& e) { note("key " + static_cast<rt::KeyEvent&>(e).key); });
        s.addEventListener(rt::EventType::TEXT_INPUT,
                           [this](rt::Event& e) { note("text " + static_cast<rt::KeyEvent&>(e).text); });
    }
    void noteTouch(const char* what, rt::Event& e) {
        const auto& t = static_cast<rt::TouchEvent&>(e);
        // The cast to int drops the fraction, so 1.5 is noted as 1.
        note(std::string(what) + " " + std::to_string(static_cast<int>(t.stageX)) + "," +
             std::to_string(static_cast<int>(t.stageY)));
    }
    void stop() override { note("stop"); }
    // Counts the starts of this instance only; an app made anew reports 1 again.
    void describeState(rt::Json& state) override { state["fake"] = started; }
    bool robotCommand(const std::vector<std::string>& words, const std::string& line, std::string& error) override {
        // False means the command is not this app's; true with `error` filled means it is, but was
        // misused. `words` must hold at least one word.
        if (words[0] != "poke") return false;
        // The count includes the command, so exactly one argument is accepted.
        if (words.size() != 2) error = "usage: poke WHAT";
        else note("poke " + line);
        return true;
    }
};

inline std::unique_ptr<rt::App> makeFakeApp() { return std::make_unique<FakeApp>(); }

}  // namespace hosttest
