// checkForUpdates: with fontconfig pointed at a folder of the test's own, a font added
// to the folder appears in the system collection, and in layouts, only when the caller
// asks for updates.
// This program sets up fontconfig before anything in it touches fonts.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/platform/dwrite/font_files.h"
#include "tests/platform/dwrite/service.h"

namespace tessalind::testing {
namespace {

namespace fs = std::filesystem;

// Runs before main: fontconfig reads FONTCONFIG_FILE when the service first uses it.
struct OwnFontFolder {
  fs::path root = fs::path(::testing::TempDir()) / ("tessalind-font-updates-" + std::to_string(getpid()));
  std::string source_sans, source_serif;
  OwnFontFolder() {
    source_sans = font_file("DejaVu Sans");
    source_serif = font_file("DejaVu Serif");
    fs::create_directories(root / "fonts");
    fs::create_directories(root / "cache");
    std::ofstream(root / "fonts.conf") << "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">"
                                       << "<fontconfig><dir>" << (root / "fonts").string() << "</dir>"
                                       << "<cachedir>" << (root / "cache").string() << "</cachedir>"
                                       << "<config><rescan><int>0</int></rescan></config></fontconfig>";
    fs::copy_file(source_sans, root / "fonts" / "sans.ttf");
    setenv("FONTCONFIG_FILE", (root / "fonts.conf").c_str(), 1);
    FcInitReinitialize();
  }
  ~OwnFontFolder() { fs::remove_all(root); }
};
OwnFontFolder* folder = nullptr;

UINT32 families(BOOL check_for_updates) {
  ComPtr<IDWriteFontCollection> collection;
  EXPECT_EQ(shared_factory()->GetSystemFontCollection(collection.put(), check_for_updates), S_OK);
  return collection ? collection->GetFontFamilyCount() : 0;
}

TEST(FontUpdates, AFontAddedAppearsWhenUpdatesAreAskedFor) {
  ASSERT_FALSE(folder->source_serif.empty());
  EXPECT_EQ(families(0), 1u) << "only the folder's font";
  const float before = width_of(u"serif text", u"DejaVu Serif");
  // fontconfig notices a changed folder by a modification time later, in whole seconds,
  // than its last look; the font is added once the clock has moved on.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  fs::copy_file(folder->source_serif, folder->root / "fonts" / "serif.ttf");
  EXPECT_EQ(families(0), 1u) << "nothing is re-read unless asked";
  EXPECT_EQ(families(1), 2u);
  EXPECT_EQ(families(0), 2u) << "the new collection is the shared one from now on";
  EXPECT_NE(width_of(u"serif text", u"DejaVu Serif"), before) << "layouts find the new family";
}

}  // namespace
}  // namespace tessalind::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tessalind::testing::OwnFontFolder own_folder;
  tessalind::testing::folder = &own_folder;
  return RUN_ALL_TESTS();
}
