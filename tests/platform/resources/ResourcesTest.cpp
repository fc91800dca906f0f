/*
 * Tests how a world's resource loader turns names into sprites, textures and JSON text, and how
 * the PNG codec encodes and decodes. The loader tests share a fixture that builds a temporary
 * content folder, hands it to a new world and lets the test write files into it before asking for
 * them. Successful loads are expected back as the same object, while problems are counted as one
 * error line per path, however often the path is asked for. Two parameterized suites place
 * readable files beyond the content folder and expect each route to them to be refused. The codec
 * tests need no world and work on pixel buffers in memory.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/LogText.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/PngCodec.h"
#include "platform/resources/Resources.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// A 2 × 2 PNG made outside our codec: top row red, green; bottom row blue, half-transparent white.
const std::vector<std::uint8_t> kTopRedPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x13, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49,
    0x49, 0x09, 0x78, 0x28, 0xa0, 0xdb, 0x77, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

/// A world whose content folder is a fresh temporary folder, with a sibling folder outside it.
struct ContentFolder : ::testing::Test {
    // Declared before `base`, whose initializer calls scratch.Path(); members are initialized in
    // declaration order, so swapping the two would read an object that does not exist yet.
    Testing::ScratchDir scratch;
    fs::path base = scratch.Path();
    fs::path content;
    fs::path outside;
    // Built in SetUp rather than in an initializer, because its options need `content`, which is
    // set there.
    std::unique_ptr<Testing::TestWorld> t;

    void SetUp() override {
        content = base / "content";
        outside = base / "outside";
        fs::create_directories(content);
        fs::create_directories(outside);
        Platform::WorldOptions options = Testing::QuietOptions();
        // The folder has to be in the options before the world is constructed from them; the files
        // themselves can follow later, as the tests do.
        options.contentDir = content;
        t = std::make_unique<Testing::TestWorld>(options);
    }
    // Ends the world while the scratch folder still exists, since the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override { t.reset(); }

    // Creates the missing parent folders first, as an ofstream does not make them. The stream
    // closes on return, so the bytes are on file before the test asks the loader for them.
    static void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Turns the characters into bytes one for one and hands them to the overload above, so text is
    // written without newline translation.
    static void Write(const fs::path& file, const std::string& text) {
        Write(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Looks the loader up through the world on each call, so a test must not use it after `t` is
    // reset.
    Resources& Res() { return Resources::Of(t->world); }
};

TEST_F(ContentFolder, APngInTheContentFolderLoadsOnceWithItsTopRowOnTop) {
    Write(content / "Texture/Parts/icon_Part_008.png", kTopRedPng);
    const auto sprite = Res().LoadSprite("Texture/Parts/icon_Part_008");
    ASSERT_NE(sprite, nullptr);
    const Texture& tex = *sprite->GetTexture();
    EXPECT_EQ(tex.Width(), 2);
    EXPECT_EQ(tex.Height(), 2);
    // Texture rows count upwards from the bottom: with a height of 2, y = 1 is the top row and y =
    // 0 the bottom one. A loader that forgot to flip would give blue here.
    EXPECT_EQ(tex.Pixel(0, 1), (Rgba8{255, 0, 0, 255})) << "the file's top-left pixel is the texture's top row";
    EXPECT_EQ(tex.Pixel(1, 1), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(tex.Pixel(0, 0), (Rgba8{0, 0, 255, 255}));
    // The colour stays at 255 beside an alpha of 128, so the pixels are not premultiplied.
    EXPECT_EQ(tex.Pixel(1, 0), (Rgba8{255, 255, 255, 128}));
    EXPECT_EQ(sprite->Rect(), (PixelRect{0, 0, 2, 2}));
    EXPECT_EQ(sprite->Name(), "Texture/Parts/icon_Part_008");

    // With the file gone, a second load can succeed only from what the loader kept.
    fs::remove(content / "Texture/Parts/icon_Part_008.png");
    EXPECT_EQ(Res().LoadSprite("Texture/Parts/icon_Part_008"), sprite) << "loaded once, then kept";
    // The same path asked for as a texture gives the very object the sprite holds, not a second
    // decode.
    EXPECT_EQ(Res().LoadTexture("Texture/Parts/icon_Part_008"), sprite->GetTexture());
    EXPECT_EQ(t->ErrorCount(), 0u);
}

TEST_F(ContentFolder, AMissingResourceYieldsEmptyAndOneLinePerPath) {
    EXPECT_EQ(Res().LoadSprite("Texture/Chara/icon_Chara_033"), nullptr);
    EXPECT_EQ(Res().LoadSprite("Texture/Chara/icon_Chara_033"), nullptr);
    // Sprite and texture requests share the report for a path: three failed calls, two kinds,
    // still one error line.
    EXPECT_EQ(Res().LoadTexture("Texture/Chara/icon_Chara_033"), nullptr);
    EXPECT_EQ(t->ErrorCount(), 1u);
    EXPECT_TRUE(t->Logged("no image 'Texture/Chara/icon_Chara_033'"));

    EXPECT_EQ(Res().LoadData("_DataSO"), nullptr);
    EXPECT_EQ(Res().LoadData("_DataSO"), nullptr);
    // The count runs over the whole test: one line for the image and one for the data asset.
    EXPECT_EQ(t->ErrorCount(), 2u);
    EXPECT_TRUE(t->Logged("no data asset 'Data/_DataSO'"));
}

TEST_F(ContentFolder, AFileThatIsNotAnImageIsReportedOnce) {
    // The file exists under the right name, so this goes past the lookup and fails in decoding,
    // with a different message from a missing image.
    Write(content / "Texture/broken.png", std::string("not a png"));
    EXPECT_EQ(Res().LoadSprite("Texture/broken"), nullptr);
    EXPECT_EQ(Res().LoadSprite("Texture/broken"), nullptr);
    EXPECT_EQ(t->ErrorCount(), 1u);
    EXPECT_TRUE(t->Logged("the image 'Texture/broken' is not a readable image"));
}

TEST_F(ContentFolder, DataAssetsComeAsTheirJsonTextAndBrokenOnesAreRefused) {
    const std::string json = R"({"LevelDesigns": {"startMoney": 100}})";
    Write(content / "Data/_DataSO.json", json);
    const auto text = Res().LoadData("_DataSO");
    ASSERT_NE(text, nullptr);
    // The text comes back character for character as written, not parsed and printed again.
    EXPECT_EQ(*text, json);
    // Compares pointers, not text: the second load hands out the same object.
    EXPECT_EQ(Res().LoadData("_DataSO"), text);

    // The JSON stops after the colon, so the file is found but does not parse. Nothing is
    // returned, and the second request adds no second line.
    Write(content / "Data/Broken.json", std::string(R"({"a": )"));
    EXPECT_EQ(Res().LoadData("Broken"), nullptr);
    EXPECT_EQ(Res().LoadData("Broken"), nullptr);
    EXPECT_EQ(t->ErrorCount(), 1u);
    EXPECT_TRUE(t->Logged("the data asset 'Broken' is not valid JSON"));
}

// One path to refuse. `path` is a std::string because a case may contain a null character, and
// `reason` is a fragment the log has to contain.
struct RefusedCase {
    const char* name;
    std::string path;
    const char* reason;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedPaths : public ContentFolder, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPaths, NeverReachOutsideTheContentFolder) {
    // Every path below would name a readable image if it were followed.
    Write(outside / "secret.png", kTopRedPng);
    Write(content / "Texture/ok.png", kTopRedPng);
    fs::create_directory_symlink(outside, content / "Texture/LinkOut");
    fs::create_symlink(outside / "secret.png", content / "Texture/secret.png");

    // The absolute path is known only once the fixture has made its folder, long after the
    // parameter list is built, so the case carries the marker "ABS:" and the real path is put in
    // here.
    std::string path = GetParam().path;
    if (path.starts_with("ABS:")) path = (outside / "secret").string();
    EXPECT_EQ(Res().LoadSprite(path), nullptr);
    // Asked twice so that the count below also shows that a repeated refusal adds no line.
    EXPECT_EQ(Res().LoadSprite(path), nullptr);
    EXPECT_EQ(t->ErrorCount(), 1u);
    // The log shows outside text escaped, a null character included.
    EXPECT_TRUE(t->Logged("refused the image path '" + Platform::LogSafe(path) + "'"));
    EXPECT_TRUE(t->Logged(GetParam().reason));
}

// "UpInside" would end at Texture/ok.png, inside the folder, and is still refused: a '..' is
// enough, wherever it leads. The embedded null needs the explicit length of 35 (10 characters, the
// null, 24 more); without it the string would end at "Texture/ok", which names a real image. The
// lambda makes the case name the test's suffix, so names must be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedPaths,
    ::testing::Values(RefusedCase{"UpAndOut", "../outside/secret", "'..'"},
                      RefusedCase{"UpInside", "Texture/../Texture/ok", "'..'"},
                      RefusedCase{"Absolute", "ABS:", "absolute"}, RefusedCase{"Backslashes", "Texture\\ok", "'/'"},
                      RefusedCase{"LinkedFolderLeadingOut", "Texture/LinkOut/secret", "symbolic link"},
                      RefusedCase{"LinkedFileLeadingOut", "Texture/secret", "symbolic link"},
                      RefusedCase{"Empty", "", "empty"},
                      RefusedCase{"EmbeddedNul", std::string("Texture/ok\0/../../../outside/secret", 35), "null"}),
    [](const auto& info) { return info.param.name; });

// Data asset names reach the same check, below Data/.
class RefusedDataNames : public ContentFolder, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDataNames, NeverReachOutsideTheContentFolder) {
    const std::string json = R"({"secret": true})";
    Write(outside / "secret.json", json);
    // A valid asset that the null case would reach if its name were cut at the null.
    Write(content / "Data/ok.json", json);
    fs::create_directory_symlink(outside, content / "Data/LinkOut");
    fs::create_symlink(outside / "secret.json", content / "Data/secret.json");

    const std::string& name = GetParam().path;
    EXPECT_EQ(Res().LoadData(name), nullptr);
    EXPECT_EQ(Res().LoadData(name), nullptr);
    EXPECT_EQ(t->ErrorCount(), 1u);
    EXPECT_TRUE(t->Logged("refused the data asset path"));
    EXPECT_TRUE(t->Logged(GetParam().reason));
}

// Names start below Data/, so it takes two steps up to reach the sibling folder, where an image
// path needs one. The length 24 is 2 characters, the null and 21 more.
INSTANTIATE_TEST_SUITE_P(Names, RefusedDataNames,
                         ::testing::Values(RefusedCase{"UpAndOut", "../../outside/secret", "'..'"},
                                           RefusedCase{"Backslashes", "..\\..\\outside\\secret", "'/'"},
                                           RefusedCase{"LinkedFolderLeadingOut", "LinkOut/secret", "symbolic link"},
                                           RefusedCase{"LinkedFileLeadingOut", "secret", "symbolic link"},
                                           RefusedCase{"EmbeddedNul", std::string("ok\0/../../outside/secret", 24),
                                                       "null"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ContentFolder, ALinkThatStaysInsideIsFollowed) {
    Write(content / "Texture/Parts/icon_Part_001.png", kTopRedPng);
    // The link's target lies inside the content folder, so what counts is where a link leads, not
    // that it is a link.
    fs::create_directory_symlink(content / "Texture/Parts", content / "Icons");
    EXPECT_NE(Res().LoadSprite("Icons/icon_Part_001"), nullptr);
    EXPECT_EQ(t->ErrorCount(), 0u);
}

TEST_F(ContentFolder, RenderDataFindsItsSpritesAndTexturesHereOnceTheWorldHasBooted) {
    Write(content / "Texture/Parts/icon_Part_001.png", kTopRedPng);
    Write(content / "Texture/Test/noise.png", kTopRedPng);
    // The scene is loaded after booting, and its components then get their images from the same
    // loader the test asks.
    t->world.Boot();
    ASSERT_TRUE(t->LoadScene("S", R"({"objects": [
      {"name": "Materials", "components": [{"type": "MaterialLibrary", "materials": [
        {"name": "Rim", "textures": [{"name": "_NoiseMap", "path": "Texture/Test/noise"}]}]}]},
      {"name": "Icon", "components": [{"type": "SpriteRenderer", "sprite": "Texture/Parts/icon_Part_001"}]},
      {"name": "Part", "components": [{"type": "MeshRenderer", "mesh": {"shape": "Box"}, "materials": ["Rim"]}]}
    ]})"));
    auto sprite = t->FindComponent<SpriteRenderer>("Icon")->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite, Res().LoadSprite("Texture/Parts/icon_Part_001"));
    auto rim = t->FindComponent<MeshRenderer>("Part")->SharedMaterial(0);
    EXPECT_EQ(rim->GetTexture("_NoiseMap"), Res().LoadTexture("Texture/Test/noise"));
    // The comparison above would also hold if both sides were null, so this rules that out.
    EXPECT_NE(rim->GetTexture("_NoiseMap"), nullptr);
}

TEST(PngCodec, EncodesTexturesThatDecodeToTheSamePixels) {
    // Width and height differ, and each pixel has its own red and green pair, so swapped axes or
    // flipped rows would show. The largest products, 4 * 50 and 2 * 100, are 200 and fit a byte.
    Texture tex(5, 3, Color::Clear(), "shot");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            tex.SetPixel(x, y,
                         {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7,
                          static_cast<std::uint8_t>(255 - x)});
    const std::vector<std::uint8_t> png = PngCodec::Encode(tex);
    ASSERT_FALSE(png.empty());
    // A PNG signature has the letters "PNG" from its second byte on.
    EXPECT_EQ(png[1], 'P');
    const auto back = PngCodec::Decode(png, "back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    // The four-iterator form compares the lengths too, so a shorter result cannot pass.
    EXPECT_TRUE(std::equal(tex.Data().begin(), tex.Data().end(), back->Data().begin(), back->Data().end()));

    // A read-back of the screen comes bottom row first, like a texture.
    const auto fromRows = PngCodec::Decode(PngCodec::Encode(tex.Data(), 5, 3, true), "rows");
    // The last argument of Encode says that row 0 is the bottom one. Were it ignored, the three
    // rows would come back reversed and only the middle one would match.
    EXPECT_TRUE(std::equal(tex.Data().begin(), tex.Data().end(), fromRows->Data().begin(), fromRows->Data().end()));
}

TEST(PngCodec, RefusesBuffersAndBytesThatDoNotFit) {
    // Holds 20 bytes, while 3 × 2 pixels of 4 bytes need 24; Encode has to answer with an empty
    // result instead of reading past the end.
    const std::vector<std::uint8_t> short_(4 * 5, 0);
    EXPECT_TRUE(PngCodec::Encode(short_, 3, 2, false).empty());
    EXPECT_TRUE(PngCodec::Encode(short_, 0, 0, false).empty());
    std::string error;
    EXPECT_EQ(PngCodec::Decode(std::vector<std::uint8_t>{1, 2, 3}, "junk", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // The same `error` string is passed again, so the exact text below also shows that the earlier
    // message was replaced.
    EXPECT_EQ(PngCodec::Decode({}, "empty", &error), nullptr);
    EXPECT_EQ(error, "the file is empty");
}

} // namespace
