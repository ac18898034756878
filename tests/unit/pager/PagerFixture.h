/*
 * Builds a small stage around one orv::Pager so that a test can move a sheet and step time by
 * hand. The constructor installs the tweener, builds the display tree, then creates the pager and
 * two loaded pages and hands it those pages. Tests call the pager, advance the tweener directly or
 * through runFrames, and compare positions with the names collected in events.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "orv/Page.h"
#include "orv/Pager.h"
#include "runtime/tween/Tweener.h"

// A 1080 x 1920 sheet over two pages, with its own tweener and the events it reported.
struct PagerFixture {
    static constexpr int W = 1080;
    static constexpr int H = 1920;
    rt::Tweener tweener;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(W, H);
    rt::SpritePtr app = std::make_shared<rt::Sprite>();
    rt::SpritePtr book = std::make_shared<rt::Sprite>();
    rt::SpritePtr over = std::make_shared<rt::Sprite>();
    rt::SpritePtr pagerContainer = std::make_shared<rt::Sprite>();
    std::vector<std::string> events;
    std::unique_ptr<orv::Pager> pager;
    std::unique_ptr<orv::Page> current, next;

    PagerFixture() {
        rt::setTweens(&tweener);
        stage->addChild(app);
        app->addChild(book);
        stage->addChild(pagerContainer);
        stage->addChild(over);
        auto back = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(64, 64, false, 0xFF806040));
        pager = std::make_unique<orv::Pager>(stage.get(), pagerContainer.get(), book.get(), W, H, 20, back,
                                             [this](const std::string& e) { events.push_back(e); });
        current = makePage(1);
        next = makePage(2);
        pager->setPages(current.get(), next.get());
        // Drops whatever was reported during the setup, so that a test's list starts empty.
        events.clear();
    }
    ~PagerFixture() {
        // The pager goes before its pages: members die in reverse order, so without this line
        // current and next, which it was given as raw pointers, would be destroyed first.
        pager.reset();
        rt::setTweens(nullptr);
    }
    std::unique_ptr<orv::Page> makePage(int num) {
        auto p = std::make_unique<orv::Page>(app.get(), book.get(), over.get(), W, H, num);
        p->load();
        return p;
    }
    // Runs display frames until the tweener is idle (at most `limit`); returns how many ran.
    int runFrames(int limit = 300) {
        int n = 0;
        while (tweener.pending() && n < limit) {
            tweener.advance(1.0 / 30);
            ++n;
        }
        return n;
    }
};
