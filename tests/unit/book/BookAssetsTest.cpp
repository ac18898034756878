// The demo book's shared pictures, sounds and soundtrack plan: the plan has the shape the
// planner reads, scores every page, keeps the opening pages as the book's authors set
// them and names only sound files that ship; every shared picture and every sound that
// a page or the shell plays by name is in the book, in the format its name promises.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kBook = fs::path(GW_SOURCE_DIR) / "book";
const fs::path kPlan = kBook / "assets/sounds/soundtrack.xml";

// Reads at most n bytes. A shorter file gives a shorter string and a missing one an empty string,
// so callers check the size or compare the whole result.
std::string head(const fs::path& file, size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// An MP3 starts with an ID3 tag or straight with an MPEG audio frame.
bool looksLikeMp3(const fs::path& file) {
    const std::string h = head(file, 3);
    if (h.size() < 3) return false;
    if (h == "ID3") return true;
    // A frame starts with eleven set bits: the whole first byte and the top three of the second.
    // For example FF FB passes, since FB & E0 is E0. The casts matter because a plain char may be
    // signed and would then never equal 0xFF.
    return static_cast<unsigned char>(h[0]) == 0xFF && (static_cast<unsigned char>(h[1]) & 0xE0) == 0xE0;
}

// Compares the full eight-byte PNG signature; a file cut shorter gives a shorter string and fails.
bool looksLikePng(const fs::path& file) { return head(file, 8) == "\x89PNG\r\n\x1a\n"; }
bool looksLikeJpeg(const fs::path& file) { return head(file, 3) == "\xFF\xD8\xFF"; }

// Checks the text itself because as_uint alone would quietly turn a missing or non-numeric value
// into a number. The failures are non-fatal, so a value is still returned and the caller goes on.
unsigned uintAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    EXPECT_TRUE(a) << node.name() << " without " << name;
    const std::string text = a.value();
    EXPECT_FALSE(text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        << node.name() << " " << name << "=\"" << text << "\" is not an unsigned number";
    return a.as_uint();
}

// One track row of a planned page. The field order is what the braced rows below rely on: {2, 0,
// 3, 1} is channel 2, sound 0, level 3, looping.
struct Track {
    unsigned channel, sound, level, loop;
};

// Loads and parses the plan anew for each test and sorts it into sounds, channels and rows by
// page. A failed ASSERT in SetUp keeps the test body from running on a half-filled fixture.
class SoundtrackPlanFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Reads up to 1 MiB (1 << 20 bytes); a larger plan would be cut off there and fail to
        // parse.
        const std::string text = head(kPlan, 1 << 20);
        ASSERT_FALSE(text.empty()) << kPlan << " is missing";
        ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF") << "the plan starts with a byte-order mark";
        // load_buffer keeps its own copy, so the nodes stay valid after text goes out of scope.
        const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
        ASSERT_TRUE(r) << kPlan << ": " << r.description() << " at byte " << r.offset;
        root = doc.child("soundtrack");
        ASSERT_TRUE(root) << "root element soundtrack";
        for (const auto& s : root.child("sounds").children("sound")) sounds.push_back(s);
        for (const auto& c : root.child("channels").children("channel")) channels.push_back(c);
        for (const auto& page : root.child("planning").children("page")) {
            const unsigned num = uintAttribute(page, "numPage");
            EXPECT_FALSE(pages.count(num)) << "page " << num << " is planned twice";
            // Creates the entry even for a page without tracks, so an empty page can be told from
            // an absent one. A page planned twice gets the rows of both appended here, after the
            // failure above.
            auto& rows = pages[num];
            for (const auto& t : page.children("track"))
                rows.push_back({uintAttribute(t, "channelIndex"), uintAttribute(t, "soundUrlIndex"),
                                uintAttribute(t, "volumeLevel"), uintAttribute(t, "loop")});
        }
    }

    // Owns the tree that root, sounds and channels merely point into, so it must live as long as
    // they do.
    pugi::xml_document doc;
    pugi::xml_node root;
    std::vector<pugi::xml_node> sounds, channels;
    std::map<unsigned, std::vector<Track>> pages;
};

TEST_F(SoundtrackPlanFile, SectionsComeInOrderAndChannelsAreZeroToSeven) {
    std::vector<std::string> order;
    // Counts element nodes only, so other kinds of child node do not disturb the order.
    for (const auto& child : root.children())
        if (child.type() == pugi::node_element) order.push_back(child.name());
    EXPECT_EQ(order, (std::vector<std::string>{"sounds", "channels", "planning"}));

    ASSERT_EQ(channels.size(), 8u);
    // The number must equal the position, which is what lets a track's channel be checked against
    // the channel count alone.
    for (unsigned i = 0; i < channels.size(); ++i)
        EXPECT_EQ(uintAttribute(channels[i], "channelIndex"), i) << "channel element " << i;
}

TEST_F(SoundtrackPlanFile, SoundListIsTheBooksTwelveInOrder) {
    // The flag says whether the sound's info attribute reads "NoUtilizado"; three of the twelve
    // carry it. The order matters because tracks name a sound by its position here.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"assets/sounds/ambient2.mp3", false},
        {"assets/sounds/ambient3.mp3", false},
        {"assets/sounds/miedo.mp3", false},
        {"assets/sounds/rain_low2.mp3", false},
        {"assets/sounds/intriga.mp3", false},
        {"assets/sounds/ritmico.mp3", false},
        {"assets/sounds/sicofonia_mezcla.mp3", true},
        {"assets/sounds/sicofonia_mezcla_invertir.mp3", true},
        {"assets/sounds/effects/Scream7.mp3", true},
        {"assets/sounds/gritos.mp3", false},
        {"assets/sounds/GhostVoices.mp3", false},
        {"assets/sounds/effects/TrailerImpactI.mp3", false},
    };
    ASSERT_EQ(sounds.size(), expected.size());
    for (size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i].text().get(), expected[i].first) << "sound " << i;
        EXPECT_EQ(uintAttribute(sounds[i], "soundUrlIndex"), i);
        EXPECT_EQ(std::string(sounds[i].attribute("info").value()) == "NoUtilizado", expected[i].second)
            << "sound " << i << " set aside";
    }
}

TEST_F(SoundtrackPlanFile, EveryPageIsScoredWithTracksThePlannerAccepts) {
    for (unsigned page = 0; page <= 120; ++page) {
        ASSERT_TRUE(pages.count(page)) << "page " << page << " has no soundtrack";
        EXPECT_FALSE(pages[page].empty()) << "page " << page << " has no track";
    }
    // The loop has proved that all 121 numbers from 0 to 120 are present, so an equal count leaves
    // no room for another page.
    EXPECT_EQ(pages.size(), 121u) << "only pages 0 to 120 exist";
    for (const auto& [page, rows] : pages)
        for (const Track& t : rows) {
            EXPECT_LT(t.channel, channels.size()) << "page " << page;
            EXPECT_LT(t.sound, sounds.size()) << "page " << page;
            EXPECT_LE(t.level, 10u) << "page " << page;
            EXPECT_LE(t.loop, 1u) << "page " << page;
        }
}

TEST_F(SoundtrackPlanFile, OpeningPagesKeepTheirScore) {
    // The rows the book's authors gave the first pages; 11 is what the rain's return
    // after the silent window of page 9 relies on.
    const Track fenLow{2, 0, 3, 1}, rainLow{0, 3, 2, 1}, house{2, 1, 5, 1};
    // Rows are compared in order. Page 2, for example, wants sound 0 (ambient2.mp3) on channel 2
    // at level 3, then sound 3 (rain_low2.mp3) on channel 0 at level 2. Page 9 has the rain row at
    // level 0, and page 10 brings it back at level 2.
    const std::map<unsigned, std::vector<Track>> expected = {
        {0, {{2, 2, 10, 1}}},
        {1, {{2, 0, 6, 1}}},
        {2, {fenLow, rainLow}},
        {106, {fenLow, rainLow}},
        {3, {house, rainLow}},
        {4, {house, rainLow}},
        {5, {house, rainLow}},
        {6, {house, rainLow}},
        {7, {house, rainLow}},
        {8, {house, {0, 3, 4, 1}}},
        {9, {{2, 5, 5, 1}, {0, 3, 0, 0}}},
        {10, {{2, 4, 5, 1}, rainLow}},
        {11, {house, rainLow}},
    };
    for (const auto& [page, rows] : expected) {
        // For a page the plan lacks, operator[] adds an empty list, so the size check below
        // reports it.
        const auto& got = pages[page];
        // Has to be fatal: the loop below indexes got by the expected length and would run past a
        // shorter list.
        ASSERT_EQ(got.size(), rows.size()) << "page " << page;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(got[i].channel, rows[i].channel) << "page " << page << " track " << i;
            EXPECT_EQ(got[i].sound, rows[i].sound) << "page " << page << " track " << i;
            EXPECT_EQ(got[i].level, rows[i].level) << "page " << page << " track " << i;
            // A silent row stops its channel, whatever its loop says.
            if (rows[i].level > 0) {
                EXPECT_EQ(got[i].loop, rows[i].loop) << "page " << page << " track " << i;
            }
        }
    }
}

TEST_F(SoundtrackPlanFile, NamesOnlySoundFilesThatShip) {
    for (const auto& s : sounds) {
        const fs::path file = kBook / s.text().get();
        EXPECT_TRUE(fs::is_regular_file(file)) << file << " is named by the plan but missing";
        // Looks into the file only when it exists, so a missing one is reported once and not also
        // as a wrong format.
        if (fs::is_regular_file(file)) {
            EXPECT_TRUE(looksLikeMp3(file)) << file << " is not MP3";
        }
    }
}

TEST(BookSounds, EverySoundPlayedByNameShipsAsMp3) {
    // Names are relative to assets/sounds and lack the extension, which is added below; some
    // include a subfolder. The language loop adds two names for each language, making 12 + 4 = 16.
    std::vector<std::string> names = {
        "M_flip0", "M_flip1", "M_flip2", "selection", "rascar", "effects/hole", "effects/TrailerImpactI",
        "mosca_1", "mosca_2", "mosca_3", "mosca_abajo", "Anime_Page003_Sound",
    };
    for (const char* lang : {"en", "es"}) {
        names.push_back(std::string("sicofonia_mezcla_") + lang);
        names.push_back(std::string("sicofonia_mezcla_invertir_") + lang);
    }
    for (const auto& name : names) {
        const fs::path file = kBook / "assets/sounds" / (name + ".mp3");
        // Fatal because file_size below throws when the file does not exist.
        ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
        EXPECT_TRUE(looksLikeMp3(file)) << file << " is not MP3";
        // The format check reads only three bytes, so a file holding little more than a tag would
        // pass it; the size bound catches that.
        EXPECT_GT(fs::file_size(file), 2000u) << file << " holds hardly any sound";
    }
}

TEST(BookPictures, EverySharedPictureShipsInItsFormat) {
    const std::vector<std::string> png = {
        "backA512", "backB512", "backC512", "backD512", "frame512", "backA512LR", "backC512LR", "backPageLow",
        "backPageWhiteLow", "MapLeftAndRightLow", "MapCenterLow", "MapIsFail", "MapProgressDecoration",
        "MapPointStandard", "MapPointStandardSelected", "MapPointStart", "MapNodeSelected", "MapStart", "MapLogo",
        "MapInfo", "MapShare", "MapSpanishOn", "MapSpanishOff", "MapEnglishOn", "MapEnglishOff", "MapSelectPage",
        "SelectionBinaryDecoration", "SelectionBinaryDecorationWhite", "Loading",
    };
    const std::vector<std::string> jpeg = {"MapBackPathLow", "MapBackMenu", "img_promo"};
    const fs::path dir = kBook / "assets/common";
    for (const auto& name : png) {
        const fs::path file = dir / (name + ".png");
        // A missing picture ends the test at once, so names after it, the JPEG ones included, are
        // not checked in that run.
        ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
        EXPECT_TRUE(looksLikePng(file)) << file << " is not PNG";
    }
    for (const auto& name : jpeg) {
        const fs::path file = dir / (name + ".jpg");
        ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
        EXPECT_TRUE(looksLikeJpeg(file)) << file << " is not JPEG";
    }
}

TEST(BookPictures, ChoiceMarkerIsOpaqueToItsEdges) {
    // The marker is copied onto thumbnails pixel for pixel, without blending: a transparent
    // pixel would punch a hole in the thumbnail. PNG colour type 2 (RGB) has no alpha.
    const fs::path file = kBook / "assets/common/MapSelectPage.png";
    // 26 bytes reach just to the colour type: 8 of signature, 4 of chunk length, 4 of chunk type,
    // 4 each of width and height and 1 of bit depth put it at offset 25.
    const std::string h = head(file, 26);
    ASSERT_EQ(h.size(), 26u);
    const int colourType = static_cast<unsigned char>(h[25]);
    // Type 0 is greyscale, also without an alpha channel. Types 4 and 6 have one, and the palette
    // of type 3 can hold transparent entries, so all three are refused.
    EXPECT_TRUE(colourType == 2 || colourType == 0) << "colour type " << colourType << " carries transparency";
}

}  // namespace
