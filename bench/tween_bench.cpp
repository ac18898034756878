// Cost of one display frame of tweening: many tweens of display objects in flight, as
// while the map fades its nodes in; and a frame of timers.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/tween/Timer.h"
#include "runtime/tween/Tweener.h"

namespace {

void BM_TweenFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    rt::Tweener tw;
    rt::setTweens(&tw);
    std::vector<rt::SpritePtr> objects;
    for (int i = 0; i < n; ++i) objects.push_back(rt::make<rt::Sprite>());
    auto restart = [&] {
        for (auto& o : objects) rt::tweenTo(o, 1e6, {rt::prop::x(o, 100), rt::prop::alpha(o, 0)});
    };
    restart();
    for (auto _ : state) tw.advance(1.0 / 30);
    state.SetItemsProcessed(state.iterations() * n);
    rt::setTweens(nullptr);
}
BENCHMARK(BM_TweenFrame)->Arg(10)->Arg(100)->Arg(1000);

void BM_TimerFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<rt::Timer>> timers;
    int ticks = 0;
    for (int i = 0; i < state.range(0); ++i) {
        timers.push_back(std::make_unique<rt::Timer>(0.1));
        timers.back()->onTimer = [&] { ++ticks; };
        timers.back()->start();
    }
    for (auto _ : state) rt::advanceTimers(1.0 / 30);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_TimerFrame)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
