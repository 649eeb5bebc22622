/*
 * Checks how a resource's name is turned into a file under two data roots, and how that file
 * becomes text, an audio clip or a sprite. Each test writes real files into temporary folders,
 * asks for a name without its ending, and compares the result or the text of the error. For audio,
 * a missing file and a broken one are kept apart: TryLoadAudioClip gives null for the first and
 * throws for the second.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Error.h"
#include "engine/data/DataPaths.h"
#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Two data roots like a build's: generated data first, then the source folder.
class ResourcesTest : public EngineTest {
protected:
    ResourcesTest() { DataPaths::SetRoots({build.path(), source.path()}); }
    ~ResourcesTest() override { RenderAssets::ClearCache(); }

    // Only the engine's own errors become text; any other exception escapes and fails the test. A
    // call that throws nothing gives a marker that holds none of the searched words, so the checks
    // on the message fail and print it.
    std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }

    testsupport::TempDir build, source;
};
}  // namespace

TEST_F(ResourcesTest, TextResourcesAreFoundWhateverTheirEnding) {
    source.Write("text/strings.csv", "key,en\nmenu_loading,Loading\n");
    source.Write("text/languages", "English en\nGerman de\n");
    EXPECT_EQ(Resources::LoadText("strings"), "key,en\nmenu_loading,Loading\n");
    EXPECT_EQ(Resources::LoadText("languages"), "English en\nGerman de\n");
    // The path found is relative to its root and carries the kind's folder and the ending that
    // matched.
    EXPECT_EQ(Resources::Find(Resources::TextKind(), "strings"), "text/strings.csv");
}

TEST_F(ResourcesTest, TheBuildsDataWinsOverTheSourceFolder) {
    // Even when the source's file has the ending tried first.
    source.Write("text/commit", "from-source");
    // The root decides before the ending does: commit.txt in the first root is taken although the
    // second has a plain commit.
    build.Write("text/commit.txt", "0123456789ab");
    EXPECT_EQ(Resources::LoadText("commit"), "0123456789ab");
}

TEST_F(ResourcesTest, AMissingTextNamesTheResourceThePlacesAndTheRoots) {
    EXPECT_EQ(Resources::TryLoadText("commit"), std::nullopt);
    std::string message = ErrorOf([] { Resources::LoadText("strings"); });
    EXPECT_NE(message.find("missing text resource 'strings'"), std::string::npos) << message;
    EXPECT_NE(message.find("text/strings.csv"), std::string::npos) << message;
    EXPECT_NE(message.find(build.path().string()), std::string::npos) << message;
    EXPECT_NE(message.find(source.path().string()), std::string::npos) << message;
}

TEST_F(ResourcesTest, NamesMustStayInsideTheDataFolders) {
    // The file does exist, one level above text/, where "../secret" with .txt added would lead.
    // The name must be refused with an error, not reported as missing by an empty result.
    build.Write("secret.txt", "x");
    for (const char* name : {"", "../secret", "/etc/passwd", "text/../../secret"})
        EXPECT_THROW(Resources::TryLoadText(name), Error) << "'" << name << "'";
}

TEST_F(ResourcesTest, AudioResourcesDecodeThroughTheAudioSystem) {
    AudioSamples samples;
    samples.frequency = 22050;
    samples.data.assign(2205, 0.25f);
    // The slash in the name is a real subfolder, which must exist before the file is written.
    fs::create_directories(build.path() / "sounds/speech-en");
    SoundFile::WriteWav((build.path() / "sounds/speech-en/Alex-Hello-there-.wav").string(),
                        samples);

    AudioClip* clip = Resources::LoadAudioClip("speech-en/Alex-Hello-there-");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 2205);
    // A second load hands back the same clip object, not another decoded copy.
    EXPECT_EQ(Resources::LoadAudioClip("speech-en/Alex-Hello-there-"), clip);

    EXPECT_EQ(Resources::TryLoadAudioClip("speech-en/Victoria-Hello-there-"), nullptr);
    std::string message =
        ErrorOf([] { Resources::LoadAudioClip("speech-en/Victoria-Hello-there-"); });
    EXPECT_NE(message.find("missing audio resource 'speech-en/Victoria-Hello-there-'"),
              std::string::npos)
        << message;
}

TEST_F(ResourcesTest, ABrokenAudioFileIsAnErrorEvenWhenTried) {
    // The name is found here, so null would hide a damaged file as a missing one.
    build.Write("sounds/click.ogg", "not a sound");
    std::string message = ErrorOf([] { Resources::TryLoadAudioClip("click"); });
    EXPECT_NE(message.find("click.ogg"), std::string::npos) << message;
}

TEST_F(ResourcesTest, AnImageResourceBecomesAWholeSprite) {
    fs::create_directories(source.path() / "sprites");
    Image(8, 4, {255, 0, 0, 255}).SavePng((source.path() / "sprites/title.png").string());
    SpriteRef sprite = Resources::LoadSprite("title");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect().width, 8);
    EXPECT_EQ(sprite->rect().height, 4);
    // At 100 pixels per unit the 8 x 4 picture covers 0.08 x 0.04 units.
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100);
    EXPECT_THROW(Resources::LoadSprite("logo"), Error);
}
