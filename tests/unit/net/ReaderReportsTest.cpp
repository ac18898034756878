// A reader who asks to rate the book sees the same whatever the network does with the
// report: no endpoint, a refused connection, or an endpoint that never answers.
#include <gtest/gtest.h>

#include "orv/RatePrompt.h"
#include "orv/Settings.h"
#include "orv/Tracking.h"
#include "runtime/net/Net.h"
#include "unit/net/LoopbackServer.h"
#include "unit/shell/ShellWorld.h"

namespace {

using nettest::LoopbackServer;

enum class Network { NoEndpoint, Refused, NeverAnswers };

// The shell's view after a rating request and a second of frames, without the frame count.
rt::Json afterRating(Network network) {
    std::unique_ptr<LoopbackServer> server;
    std::string endpoint;
    if (network == Network::Refused) {
        LoopbackServer gone(LoopbackServer::Mode::Answer);
        endpoint = gone.url("/orv/registrar.php");
    } else if (network == Network::NeverAnswers) {
        server = std::make_unique<LoopbackServer>(LoopbackServer::Mode::NeverAnswer);
        server->holdAccepting();
        endpoint = server->url("/orv/registrar.php");
    }
    rt::CurlPoster poster(std::chrono::seconds(30));
    rt::setHttpPoster(&poster);

    gwtest::ShellWorld world;
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106, 3, 4});
    world.start();
    world.settle();
    orv::Tracking::configure(endpoint, "Zq7Wd2Lx9Pb");
    orv::Settings settings;
    settings.values["storePageUrl"] = "https://store.example/gloamwick";
    world.shell().ratePrompt = orv::RatePrompt::create(settings, {}, 3, 0, 5);

    orv::EventData data;
    data.msg = "RATE_APP";
    world.shell().eventsORV("PAGE_CONTENT_EVENT", data);
    if (server) {
        // Back from the shell while the endpoint has not even accepted the connection:
        // the report is still on its way, neither answered nor given up.
        EXPECT_EQ(poster.inFlight(), 1u);
        EXPECT_EQ(poster.answered() + poster.failed(), 0u);
        server->release();
    }
    world.frames(30);
    if (server) {
        EXPECT_EQ(server->waitForRequests(1).size(), 1u) << "the report went out";
    }
    rt::Json state;
    world.shell().describeState(state);
    state.erase("frame");
    rt::setHttpPoster(nullptr);
    orv::Tracking::configure("", "");
    return state;
}

TEST(ReaderReports, TheNetworkMakesNoDifferenceToTheReader) {
    const rt::Json quiet = afterRating(Network::NoEndpoint);
    EXPECT_EQ(quiet["currentPageNum"], 4);
    EXPECT_EQ(quiet["mode"], "book");
    EXPECT_EQ(afterRating(Network::Refused), quiet);
    EXPECT_EQ(afterRating(Network::NeverAnswers), quiet);
}

}  // namespace
