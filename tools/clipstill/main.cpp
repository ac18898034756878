// clipstill: the first state of a packed clip as a PNG of a given size.
//   clipstill CLIP OUTPUT WIDTH HEIGHT [--hide PATH]...
// The clip is stretched from its natural size to WIDTH x HEIGHT; each --hide names a
// child (dotted path) left out of the picture, for stills that differ by language.
#include <iostream>
#include <string>
#include <vector>

#include "runtime/clip/ClipLibrary.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/files/Files.h"
#include "runtime/render/Png.h"
#include "runtime/render/Render.h"

namespace {

int usage() {
    std::cerr << "usage: clipstill CLIP OUTPUT WIDTH HEIGHT [--hide PATH]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 4) return usage();
    try {
        const int width = std::stoi(args[2]), height = std::stoi(args[3]);
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return usage();
        auto bytes = rt::readFile(args[0]);
        auto root = rt::MovieClip::createRoot(rt::loadClipLibrary(bytes, args[0]));
        root->tick();  // shows frame 1 and the children it places
        for (std::size_t i = 4; i < args.size(); ++i) {
            if (args[i] != "--hide" || i + 1 >= args.size()) return usage();
            auto child = root->find(args[++i]);
            if (!child) {
                std::cerr << args[0] << ": no child \"" << args[i] << "\"\n";
                return 1;
            }
            child->setVisible(false);
        }
        auto stage = rt::make<rt::Sprite>();
        stage->addChild(root);
        root->setScaleX(width / root->naturalWidth());
        root->setScaleY(height / root->naturalHeight());
        rt::BitmapData picture(width, height, true, 0x00000000);
        rt::render::drawInto(picture, *stage);
        root->unloadAndStop();
        rt::writeFile(args[1], rt::render::encodePng(picture));
    } catch (const std::exception& e) {
        std::cerr << args[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
