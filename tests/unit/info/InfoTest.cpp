// The name entry screen over the bundled book: what it writes in each language, what
// it refuses, how it fades and goes for good, and that nothing it scheduled outlives it.
#include <gtest/gtest.h>

#include "orv/ApplicationDescriptor.h"
#include "orv/Content.h"
#include "orv/Device.h"
#include "orv/Pager.h"
#include "orv/Status.h"
#include "pages/Info.h"
#include "orv/PageCommonAssets.h"
#include "runtime/host/AppRunner.h"
#include "runtime/native/Native.h"
#include "runtime/sound/Sound.h"
#include "support/HeadlessOptions.h"
#include "support/TempDir.h"

namespace {

using pages::Info;

// Builds the surroundings of one name entry screen without a window and steps them by hand. The
// screen gets raw pointers to the layers, content, status, pager and device, so it is declared
// last and destroyed first. The event callback captures this world and appends to events, which is
// declared ahead of the private members and so outlives the screen.
class InfoWorld {
public:
    static constexpr int W = 1080;
    static constexpr int H = 1920;

    // The order matters: the runner starts before stage() is used, the recorder is installed
    // before the screen can raise an alert, and the status exists before the content that refers
    // to it.
    explicit InfoWorld(const std::string& language = "en") {
        const rt::HostOptions options = gwtest::headlessOptions(GW_SOURCE_DIR "/book", data_.path(), W, H);
        runner_ = std::make_unique<rt::AppRunner>([]() -> std::unique_ptr<rt::App> { return std::make_unique<Host>(); },
                                                  options, rt::makeNullSoundSystem(options.bookDir));
        runner_->start();
        rt::setNative(&native_);
        orv::PageCommonAssets::init();
        status_ = std::make_unique<orv::Status>(orv::ApplicationDescriptor::load().id);
        content_ = std::make_unique<orv::Content>(*status_, W, H, 1.0);
        content_->loadLanguage(language);
        app_->addChild(book_);
        app_->addChild(top_);
        stage().addChild(app_);
        stage().addChild(pagerContainer_);
        auto back = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(8, 8, false, 0xFF806040));
        pager_ = std::make_unique<orv::Pager>(&stage(), pagerContainer_.get(), book_.get(), W, H, 20, back,
                                              [](const std::string&) {});
        device_ = std::make_unique<orv::Device>(&stage(), [](const std::string&, const orv::EventData&) {});
        // Sensor pages on and device unlocked are the opposite of what show(true) sets, so a test
        // can see the screen change both and later put them back.
        pager_->enableSensorPages(true);
        device_->setLocked(false);
        info_ = std::make_unique<Info>(top_.get(), book_.get(), content_.get(), status_.get(), pager_.get(),
                                       device_.get(), W, H, [this](const std::string& e) { events.push_back(e); });
    }
    // The screen goes while everything it points to is still alive. The global pointer to native_
    // is cleared next, before that member is destroyed.
    ~InfoWorld() {
        info_.reset();
        rt::setNative(nullptr);
    }

    Info& info() { return *info_; }
    orv::Status& status() { return *status_; }
    orv::Pager& pager() { return *pager_; }
    orv::Device& device() { return *device_; }
    rt::Stage& stage() { return runner_->stage(); }
    rt::Sprite& top() { return *top_; }
    rt::RecordedNative& native() { return native_; }
    // Destroys only the screen and leaves the stage running. After this info(), untilLoaded() and
    // field() must not be used, as they dereference the empty pointer.
    void dropInfo() { info_.reset(); }

    // Each frame is 1/30 of a second, so 30 frames make one second of animation.
    void frames(int n) {
        for (int i = 0; i < n; ++i) runner_->frame(1.0 / 30);
    }
    // Steps until the container exists and runs no frame if it already does. The default limit is
    // two seconds; false means it never came, which is also the answer once the screen has removed
    // itself.
    bool untilLoaded(int limit = 60) {
        for (int i = 0; i < limit && !info_->container; ++i) frames(1);
        return info_->container != nullptr;
    }
    std::string field(const std::string& path) const {
        auto menu = info_->container ? info_->inputName : nullptr;
        if (!menu) return "<none>";
        auto* parent = info_->inputName->parent();
        auto clip = parent ? dynamic_cast<rt::MovieClip*>(parent) : nullptr;
        auto f = clip ? clip->findAs<rt::TextField>(path) : nullptr;
        return f ? f->text() : "<missing>";
    }

    std::vector<std::string> events;

private:
    // The runner needs an application to start; this one adds nothing, so the stage holds just
    // what the constructor puts there.
    struct Host : rt::App {
        void start(rt::Stage&, const rt::HostOptions&) override {}
        void stop() override {}
    };

    gwtest::TempDir data_;
    std::unique_ptr<rt::AppRunner> runner_;
    rt::RecordedNative native_;
    std::unique_ptr<orv::Status> status_;
    std::unique_ptr<orv::Content> content_;
    rt::SpritePtr app_ = rt::make<rt::Sprite>();
    rt::SpritePtr book_ = rt::make<rt::Sprite>();
    rt::SpritePtr top_ = rt::make<rt::Sprite>();
    rt::SpritePtr pagerContainer_ = rt::make<rt::Sprite>();
    std::unique_ptr<orv::Pager> pager_;
    std::unique_ptr<orv::Device> device_;
    std::unique_ptr<Info> info_;
};

TEST(Info, WritesTheSentencesOfEachLanguageAndRefusesOnlyItsOwnPlaceholder) {
    struct Case {
        const char* language;
        // Must hold nine entries in the same order as the fields array below, because the loop
        // indexes both with one counter.
        std::vector<std::string> sentences;  // s1 s2 s3 s4 s5 s6 s8 s9, then the button
        const char* placeholder;
        const char* title;
        const char* message;
        const char* otherPlaceholder;
    };
    const Case cases[] = {
        {"en",
         {"INSERT YOUR NAME", "The lead character of this story is you", "Read", "Menu",
          "IN THE STORY IF YOU TURN THE DEVICE YOU WILL BE ABLE TO SEE...", "Map", "Languages",
          "Use headphones for a more terrifying experience", "Go"},
         "Your name", "INSERT YOUR NAME", "Need your name", "Tu nombre"},
        {"es",
         {"INTRODUCE TU NOMBRE", "El protagonista de esta historia eres tú", "Leer", "Menú",
          "DURANTE EL RELATO, GIRANDO EL DISPOSITIVO, PODRÁS VER...", "Mapa", "Idiomas",
          "Para una experiencia más terrorífica utiliza auriculares", "Ir"},
         "Tu nombre", "INTRODUCE TU NOMBRE", "Falta el nombre", "Your name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        InfoWorld w(c.language);
        ASSERT_TRUE(w.untilLoaded());
        const char* fields[] = {"Sentences.s1", "Sentences.s2", "Sentences.s3", "Sentences.s4", "Sentences.s5",
                                "Sentences.s6", "Sentences.s8", "Sentences.s9", "go.label"};
        for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(w.field(fields[i]), c.sentences[i]) << fields[i];
        EXPECT_EQ(w.info().inputName->text(), c.placeholder);
        // Loading alone does not show the screen; that waits for show(true).
        EXPECT_FALSE(w.info().container->visible());

        w.info().show(true);
        w.info().confirm();  // the untouched placeholder
        ASSERT_NE(w.native().openAlert(), nullptr);
        EXPECT_EQ(w.native().openAlert()->title, c.title);
        EXPECT_EQ(w.native().openAlert()->message, c.message);
        EXPECT_EQ(w.native().openAlert()->buttons, std::vector<std::string>{rt::ALERT_DEFAULT_BUTTON});
        std::string error;
        // The alert has to be closed before the next attempt, otherwise a later check could find
        // this one still open.
        ASSERT_TRUE(w.native().press(0, error));
        EXPECT_FALSE(w.info().alertOpen());

        // An empty name is refused like the placeholder. The check for userName after it covers
        // both refusals: neither may have stored anything.
        w.info().inputName->setText("");
        w.info().confirm();
        ASSERT_NE(w.native().openAlert(), nullptr);
        ASSERT_TRUE(w.native().press(0, error));
        EXPECT_FALSE(w.status().getValue("userName"));

        // Only the current language's placeholder is refused, so "Tu nombre" is a valid name in
        // English and gets stored.
        w.info().inputName->setText(c.otherPlaceholder);
        w.info().confirm();
        EXPECT_EQ(w.native().openAlert(), nullptr);
        EXPECT_EQ(w.status().getValueAs<std::string>("userName"), c.otherPlaceholder);
    }
}

TEST(Info, FadesInRevealsTheLayerThenFadesOutAndGoesForGood) {
    InfoWorld w;
    auto layer = rt::make<rt::Sprite>();
    layer->setVisible(false);
    // Asked before the animation has arrived: it comes up as soon as it does.
    w.info().show(true, "", layer);
    // The lock is taken at once by show(), while the animation is still loading.
    EXPECT_TRUE(w.device().locked());
    ASSERT_TRUE(w.untilLoaded());
    ASSERT_TRUE(w.info().container->visible());
    EXPECT_EQ(w.info().container->parent(), &w.top());
    EXPECT_TRUE(w.device().locked());
    EXPECT_FALSE(w.pager().enabledSensorPages);
    EXPECT_EQ(w.stage().focus(), w.info().inputName.get());

    // The fade lasts about two seconds. After 30 frames it is past half but unfinished, and the
    // layer must stay hidden until the 31 frames that follow complete it.
    w.frames(30);
    EXPECT_GT(w.info().container->alpha(), 0.5);
    EXPECT_LT(w.info().container->alpha(), 1);
    EXPECT_FALSE(layer->visible());
    w.frames(31);
    EXPECT_DOUBLE_EQ(w.info().container->alpha(), 1);
    EXPECT_TRUE(layer->visible());

    // Typing replaces the placeholder; the name is kept exactly, blanks included.
    w.stage().textInput(" Ann");
    // End puts the caret after the last letter, so the next blank becomes a trailing one.
    w.stage().keyDown("End");
    w.stage().textInput(" ");
    EXPECT_EQ(w.info().inputName->text(), " Ann ");
    // Return confirms the name. Storing it, unlocking the device, restoring sensor pages and
    // dropping the focus all happen here, before any frame of the fade out.
    w.stage().keyDown("Return");
    EXPECT_EQ(w.status().getValueAs<std::string>("userName"), " Ann ");
    EXPECT_FALSE(w.device().locked());
    EXPECT_TRUE(w.pager().enabledSensorPages);
    EXPECT_EQ(w.stage().focus(), nullptr);

    // The fade out takes about 60 frames: at 59 nothing has been reported and the container still
    // exists, at 61 the event has come and the container is gone.
    w.frames(59);
    EXPECT_TRUE(w.events.empty());
    ASSERT_TRUE(w.info().container);
    w.frames(2);
    EXPECT_EQ(w.events, std::vector<std::string>{Info::ESTABLISHED});
    EXPECT_EQ(w.info().container, nullptr);
    EXPECT_EQ(w.top().numChildren(), 0);

    // Removed is final.
    w.info().show(true, "", layer);
    w.frames(5);
    EXPECT_EQ(w.info().container, nullptr);
    EXPECT_EQ(w.events.size(), 1u);
}

TEST(Info, TypingStopsAtTheLongestName) {
    InfoWorld w;
    ASSERT_TRUE(w.untilLoaded());
    w.info().show(true);
    w.stage().setFocus(w.info().inputName);
    const std::string accent = "é";  // one character, two bytes
    // Five characters beyond the limit must be dropped. The accent takes two bytes, so a limit
    // counted in bytes would stop at about half the expected text.
    for (std::size_t i = 0; i < Info::MAX_NAME_LENGTH + 5; ++i) w.stage().textInput(accent);
    std::string full;
    for (std::size_t i = 0; i < Info::MAX_NAME_LENGTH; ++i) full += accent;
    EXPECT_EQ(w.info().inputName->text(), full);
}

TEST(Info, NothingScheduledRunsAfterItIsGone) {
    InfoWorld w;
    ASSERT_TRUE(w.untilLoaded());
    w.info().show(true);
    // Confirming after 10 frames interrupts the fade in, so both fades have been started by the
    // time the screen is destroyed.
    w.frames(10);
    w.info().inputName->setText("Ann");
    w.info().confirm();
    w.frames(10);  // part way out
    w.dropInfo();
    // Three seconds is longer than a whole fade, so any leftover timer or tween would have fired
    // by now and added an event.
    w.frames(90);
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(w.top().numChildren(), 0);
    EXPECT_EQ(w.stage().focus(), nullptr);
}

}  // namespace
