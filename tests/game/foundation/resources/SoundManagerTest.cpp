/*
 * Exercises the sound manager from list to loudspeaker: the tests write small sound files and a
 * sound list under the test roots, load a group by name, play rows by id and then read the result
 * back. An id is simply a row's position in the loaded group, counted from 0, so reordering rows
 * in a list changes what a test checks. Effects are looked up in VtOpenAL, and music and other
 * streamed sounds in VtAudioPlayerManager. Files and list have to be in place before
 * LoadSoundGroup, and a group has to be loaded before PlaySound can find an id.
 */
#include "game/foundation/resources/SoundManager.h"

#include "engine/sound/VtAudioPlayerManager.h"
#include "engine/sound/VtAudioPlayerUnit.h"
#include "engine/sound/VtOpenAL.h"
#include "engine/sound/VtOpenALUnit.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/UserOptions.h"
#include "game/foundation/resources/SoundResource.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/sounds/OggFixtureWriter.h"
#include "tests/support/sounds/SoundListWriter.h"
#include "tests/support/sounds/WavFixtureWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

// A named namespace, so the fixture can carry the class's name as its suite name.
namespace soundmanagertest {

using testsupport::LogCapture;
using testsupport::OggFixture;
using testsupport::OggFixtureWriter;
using testsupport::PlayerState;
using testsupport::RegressionInputs;
using testsupport::SoundGroup;
using testsupport::SoundListWriter;
using testsupport::SoundRow;
using testsupport::SoundStateReader;
using testsupport::TestRoots;
using testsupport::WavFixture;
using testsupport::WavFixtureWriter;

// Inside this class and its tests the plain name SoundManager means the fixture, so the class
// under test has to be written ::SoundManager.
class SoundManager : public testing::Test {
  protected:
    // gtest calls SetUp after the fixture's members are built, so m_roots already exists when the
    // user data is initialised.
    void SetUp() override { UserDataManager::Initialize(); }

    // All names get the same one-second tone, so the tests tell sounds apart by file name and not
    // by content.
    void Tones(std::initializer_list<const char*> names)
    {
        WavFixture f;
        f.seconds = 1.0;
        for (const char* name : names)
            WavFixtureWriter::Write(m_roots.Bundle() + "/" + name, f);
    }

    void List(const std::vector<SoundGroup>& groups) { SoundListWriter::WriteToBundle(m_roots.Bundle(), groups); }

    static ::SoundManager* Sounds() { return ::SoundManager::GetInstance(); }
    static UserOptions* Options() { return UserDataManager::GetInstance()->GetOptions(); }

    // A name without a unit gives a default PlayerState instead of a null pointer, so tests can
    // read fields directly. For the same reason, "not playing" alone does not tell a stopped unit
    // from one that was never made.
    static PlayerState Music(const char* name)
    {
        VtAudioPlayerUnit* unit = VtAudioPlayerManager::GetInstance()->Find(name);
        return unit ? SoundStateReader::Player(*unit) : PlayerState();
    }

    // ru_maxrss is a high-water mark for the whole process and does not fall when memory is freed,
    // so the difference of two readings is how far the peak rose between them. Linux reports it in
    // kilobytes.
    static long PeakResidentKilobytes()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    TestRoots m_roots;
};

// The rows take ids 0 to 3 by position. The empty name uses up id 2 without getting a resource, so
// d.wav is still id 3 and does not move up.
TEST_F(SoundManager, EmptyFileNameOnlyAdvancesTheIdAndUnlistedIdsFail)
{
    Tones({"a.wav", "b.wav", "d.wav"});
    SoundRow empty = SoundListWriter::Row("", 1);
    List({{"ALL_SOUND",
           {SoundListWriter::Row("a.wav", 1), SoundListWriter::Row("b.wav", 1), empty,
            SoundListWriter::Row("d.wav", 1)}}});
    Sounds()->LoadSoundGroup("ALL_SOUND");
    ASSERT_NE(nullptr, Sounds()->GetResource(3));
    EXPECT_EQ("d.wav", Sounds()->GetResource(3)->fileName);
    EXPECT_EQ(nullptr, Sounds()->GetResource(2));

    // Opened after loading, so the comparison with the full list of lines covers the failed
    // PlaySound alone.
    LogCapture log;
    EXPECT_FALSE(Sounds()->PlaySound(2));
    EXPECT_EQ(std::vector<std::string>{"SoundManager ERROR PlaySound [ 2 ]"}, log.Lines());
    EXPECT_TRUE(Sounds()->PlaySound(3));
    EXPECT_EQ(1, SoundStateReader::PlayingCount("d.wav"));
}

// Row 0 lacks its finder, row 1 its file name and row 2 its type and multi, so the log names those
// three ids. Row 3 is complete and must stay out of the log.
TEST_F(SoundManager, MissingAttributesCountAsEmptyOrZeroWithOneLineNamingTheId)
{
    Tones({"x.wav", "y.wav"});
    SoundRow noFinder = SoundListWriter::Row("x.wav", 1);
    noFinder.finder.reset();
    SoundRow noName = SoundListWriter::Row("", 1);
    noName.fileName.reset();
    SoundRow noNumbers = SoundListWriter::Row("y.wav", 1, 1, "effect_lobby");
    noNumbers.type.reset();
    noNumbers.multi.reset();
    // Both numbers are one byte too wide: 258 - 256 = 2 and 259 - 256 = 3, so the row loads as
    // type 2 with multi 3 and without a log line.
    SoundRow wide = SoundListWriter::Row("y.wav", 258, 259);
    List({{"ALL_SOUND", {noFinder, noName, noNumbers, wide}}});
    LogCapture log;
    Sounds()->LoadSoundGroup("ALL_SOUND");
    EXPECT_TRUE(log.Contains("[ 0 ]"));
    EXPECT_TRUE(log.Contains("[ 1 ]"));
    EXPECT_TRUE(log.Contains("[ 2 ]"));
    EXPECT_FALSE(log.Contains("[ 3 ]"));

    const SoundResource* x = Sounds()->GetResource(0);
    ASSERT_NE(nullptr, x);
    // Without a finder the sound belongs to no effect group, while row 3, which keeps the finder
    // Row fills in by default, does count as a game effect.
    EXPECT_FALSE(x->gameEffect);
    EXPECT_EQ(nullptr, Sounds()->GetResource(1));
    const SoundResource* y = Sounds()->GetResource(2);
    ASSERT_NE(nullptr, y);
    // Row was given type 1, but the reset attribute reads as 0. That changes the kind of sound,
    // not just a number: the row is now streamed as music.
    EXPECT_EQ(0, y->type);
    EXPECT_EQ(0, y->multi);
    EXPECT_TRUE(y->streamed) << "type 0 is music";
    EXPECT_TRUE(y->lobbyEffect);
    const SoundResource* w = Sounds()->GetResource(3);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(2, w->type) << "stored in 8 bits";
    EXPECT_EQ(3, w->multi);
    EXPECT_TRUE(w->gameEffect);
}

// An option that is off silences a sound but does not make PlaySound fail. No effect unit is
// created for hit.wav, yet the music id 0 is remembered, which is what lets PlayCurrentBGM start
// bgm.wav once musicOn is 1. StopBGM differs from muting in that it forgets the id and leaves -1.
TEST_F(SoundManager, OptionsDecideWhatIsHeardAndTheMusicIdIsKept)
{
    Tones({"bgm.wav", "hit.wav"});
    List({{"ALL_SOUND", {SoundListWriter::Row("bgm.wav", 0), SoundListWriter::Row("hit.wav", 1)}}});
    Sounds()->LoadSoundGroup("ALL_SOUND");
    Options()->musicOn = 0;
    Options()->effectSoundsOn = 0;
    EXPECT_TRUE(Sounds()->PlaySound(0));
    EXPECT_TRUE(Sounds()->PlaySound(1));
    EXPECT_FALSE(Music("bgm.wav").playing);
    EXPECT_EQ(nullptr, VtOpenAL::GetInstance()->Find("hit.wav"));
    EXPECT_EQ(0, Sounds()->GetCurrentBGM());

    Options()->musicOn = 1;
    EXPECT_TRUE(Sounds()->PlayCurrentBGM());
    EXPECT_TRUE(Music("bgm.wav").playing);
    EXPECT_EQ(-1, Music("bgm.wav").loops) << "music loops until stopped";
    Sounds()->StopBGM();
    EXPECT_FALSE(Music("bgm.wav").playing);
    EXPECT_EQ(-1, Sounds()->GetCurrentBGM());
}

TEST_F(SoundManager, EffectTypesPlayAsListed)
{
    Tones({"multi.wav", "loop.wav", "long.wav"});
    List({{"ALL_SOUND",
           {SoundListWriter::Row("multi.wav", 1, 3), SoundListWriter::Row("loop.wav", 2),
            SoundListWriter::Row("long.wav", 3)}}});
    Sounds()->LoadSoundGroup("ALL_SOUND");
    // Row's third argument is multi, the number of copies that may sound at once. With multi 3,
    // the fourth of these calls still returns true, but the playing count stays at 3.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Sounds()->PlaySound(0));
    EXPECT_EQ(3, SoundStateReader::PlayingCount("multi.wav"));

    EXPECT_TRUE(Sounds()->PlaySound(1));
    // Starts as AL_FALSE so that a query which fails and writes nothing makes the check fail
    // instead of pass.
    ALint looping = AL_FALSE;
    alGetSourcei(VtOpenAL::GetInstance()->Find("loop.wav")->Source_Get(0), AL_LOOPING, &looping);
    EXPECT_EQ(AL_TRUE, looping);

    EXPECT_TRUE(Sounds()->PlaySound(2));
    // Type 3 is streamed through a player unit like music, but with 0 loops, so it plays once and
    // does not become the current music.
    EXPECT_TRUE(Music("long.wav").playing);
    EXPECT_EQ(0, Music("long.wav").loops);
    EXPECT_EQ(-1, Sounds()->GetCurrentBGM()) << "only type 0 is music";
}

// Ids have a meaning only within the loaded group: after the switch, id 0 is open.wav, and id 1,
// valid a moment before, is refused. The remembered music id is not reset with them and stays 0,
// even though row 0 of the new group is an effect.
TEST_F(SoundManager, LoadingAnotherGroupStopsTheMusicAndDropsEveryOldId)
{
    Tones({"bgm.wav", "hit.wav", "open.wav"});
    List({{"ALL_SOUND", {SoundListWriter::Row("bgm.wav", 0), SoundListWriter::Row("hit.wav", 1)}},
          {"OPENING_SOUND", {SoundListWriter::Row("open.wav", 1)}}});
    Sounds()->LoadSoundGroup("ALL_SOUND");
    Sounds()->PlaySound(0);
    Sounds()->PlaySound(1);
    ASSERT_TRUE(Music("bgm.wav").playing);

    Sounds()->LoadSoundGroup("OPENING_SOUND");
    EXPECT_FALSE(Music("bgm.wav").playing);
    EXPECT_EQ(nullptr, VtOpenAL::GetInstance()->Find("hit.wav"));
    EXPECT_EQ("open.wav", Sounds()->GetResource(0)->fileName);
    EXPECT_EQ(nullptr, Sounds()->GetResource(1));
    EXPECT_FALSE(Sounds()->PlaySound(1));
    EXPECT_EQ(0, Sounds()->GetCurrentBGM()) << "the music id survives group changes";
}

TEST_F(SoundManager, ReleaseCoversIdsAbove139)
{
    Tones({"far.wav", "farbgm.wav"});
    // The 150 empty rows use up ids 0 to 149, which puts farbgm.wav at 150 and far.wav at 151.
    std::vector<SoundRow> rows(150, SoundListWriter::Row("", 1));
    rows.push_back(SoundListWriter::Row("farbgm.wav", 0));
    rows.push_back(SoundListWriter::Row("far.wav", 1));
    List({{"ALL_SOUND", rows}});
    Sounds()->LoadSoundGroup("ALL_SOUND");
    ASSERT_TRUE(Sounds()->PlaySound(150));
    ASSERT_TRUE(Sounds()->PlaySound(151));

    // ReleaseStreams drops the music unit only; the effect goes with ReleaseAll. The remembered
    // music id outlasts the unit.
    Sounds()->ReleaseStreams();
    EXPECT_EQ(nullptr, VtAudioPlayerManager::GetInstance()->Find("farbgm.wav"));
    EXPECT_EQ(150, Sounds()->GetCurrentBGM());
    EXPECT_NE(nullptr, VtOpenAL::GetInstance()->Find("far.wav"));
    Sounds()->ReleaseAll();
    EXPECT_EQ(nullptr, VtOpenAL::GetInstance()->Find("far.wav"));
    // ReleaseAll unloads the sound but keeps its table entry, so the id can still be looked up
    // here.
    EXPECT_FALSE(Sounds()->GetResource(151)->IsLoaded());
}

// Both lists define id 0 of the same group with a different file, so the file name that comes back
// tells which list was read.
TEST_F(SoundManager, TheDownloadedListWinsOverTheBundleList)
{
    Tones({"bundle.wav", "download.wav"});
    List({{"ALL_SOUND", {SoundListWriter::Row("bundle.wav", 1)}}});
    SoundListWriter::WriteToSaveFolder(UserDataManager::GetInstance()->GetSaveFolderPath(),
                                       {{"ALL_SOUND", {SoundListWriter::Row("download.wav", 1)}}});
    Sounds()->LoadSoundGroup("ALL_SOUND");
    ASSERT_NE(nullptr, Sounds()->GetResource(0));
    EXPECT_EQ("download.wav", Sounds()->GetResource(0)->fileName);
}

TEST_F(SoundManager, BadInputGivesOneLineAndLeavesOtherSoundsPlaying)
{
    Tones({"good.wav"});
    // A plain WAV header takes 44 bytes, so a file cut to 30 ends inside its own header.
    TestRoots::WriteFile(m_roots.Bundle() + "/cut.wav", WavFixtureWriter::Bytes(WavFixture()).substr(0, 30));
    // A whole, playable file for the two ../x.wav rows: what keeps them silent is their name, not
    // damaged data.
    WavFixtureWriter::Write(m_roots.Base() + "/x.wav", WavFixture());
    List({{"ALL_SOUND",
           {SoundListWriter::Row("good.wav", 1), SoundListWriter::Row("missing.wav", 1),
            SoundListWriter::Row("../x.wav", 1), SoundListWriter::Row("cut.wav", 1),
            SoundListWriter::Row("../x.wav", 0)}}});
    Sounds()->LoadSoundGroup("ALL_SOUND");
    ASSERT_TRUE(Sounds()->PlaySound(0));
    // The played field is PlaySound's return value, which is not the same as being heard: id 3
    // returns true although its data cannot be opened, and id 4 returns true although it gets no
    // player. A null logged means the log is not checked for that id.
    const struct {
        int id;
        bool played;
        const char* logged;
    } cases[] = {
        {1, false, "SoundManager ERROR !! SoundManager::LoadSound : [ missing.wav ]"},
        {2, false, "VtOpenALUnit::Load() Error. SoundFile ../x.wav Not Found."},
        {3, true, "MyGetOpenALAudioData: ExtAudioFileOpenURL FAILED"},
        {4, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        LogCapture log;
        EXPECT_EQ(c.played, Sounds()->PlaySound(c.id));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
    EXPECT_FALSE(Music("../x.wav").hasPlayer) << "a refused music name gets no player";
    EXPECT_EQ(1, SoundStateReader::PlayingCount("good.wav"));
}

// Sounds arrive in downloaded patches: a damaged one is refused with one line, is heard
// neither as an effect nor as music, and decoding it stays within bounded memory.
TEST_F(SoundManager, DamagedSoundFilesGiveOneLineAndNoSoundWithinBoundedMemory)
{
    OggFixture huge;
    // Claims 2^40 frames, about 1.1 million million. Reserving memory on the strength of that
    // number would break the growth limit at the end of the test.
    huge.claimedFrames = int64_t(1) << 40;
    OggFixture threeChannels;
    threeChannels.channels = 3;
    OggFixture oneHertz;
    oneHertz.claimedSampleRate = 1;
    WavFixture lyingWav;
    lyingWav.channels = 2;
    // The header promises 4,294,967,280 bytes of samples, 16 short of 2^32, while the file is cut
    // after 44 bytes, right where the samples would begin.
    lyingWav.claimedDataSize = 0xFFFFFFF0;
    lyingWav.truncateTo = 44;
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"segv.ogg", RegressionInputs::Bytes("ogg-decoder-segv.ogg")},
        {"alloc.ogg", RegressionInputs::Bytes("ogg-decoder-huge-alloc.ogg")},
        {"huge.ogg", OggFixtureWriter::Bytes(huge)},
        {"three.ogg", OggFixtureWriter::Bytes(threeChannels)},
        {"slow.ogg", OggFixtureWriter::Bytes(oneHertz)},
        {"lying.wav", WavFixtureWriter::Bytes(lyingWav)},
    };
    Tones({"good.wav"});
    std::vector<SoundRow> effects = {SoundListWriter::Row("good.wav", 1)};
    std::vector<SoundRow> music;
    for (const auto& d : damaged) {
        TestRoots::WriteFile(m_roots.Bundle() + "/" + d.name, d.bytes);
        TestRoots::WriteFile(m_roots.Bundle() + "/music-" + d.name, d.bytes);
        effects.push_back(SoundListWriter::Row(d.name, 1));
        music.push_back(SoundListWriter::Row(std::string("music-") + d.name, 0));
    }
    // Ids follow the list order: 0 is good.wav, 1 to 6 are the damaged files as effects and 7 to
    // 12 the same bytes as music. With count = 6, huge.ogg at i = 2 is therefore played as 1 + 2 =
    // 3 and as 1 + 6 + 2 = 9.
    effects.insert(effects.end(), music.begin(), music.end());
    List({{"ALL_SOUND", effects}});
    Sounds()->LoadSoundGroup("ALL_SOUND");
    ASSERT_TRUE(Sounds()->PlaySound(0));
    // The growth, not the total: a sanitizer build starts far higher.
    const long peakBefore = PeakResidentKilobytes();

    const int count = static_cast<int>(std::size(damaged));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(damaged[i].name);
        LogCapture effectLog;
        Sounds()->PlaySound(1 + i);
        EXPECT_EQ(1u, effectLog.Count());
        EXPECT_TRUE(effectLog.Contains("MyGetOpenALAudioData"));
        EXPECT_EQ(0, SoundStateReader::BufferBytes(damaged[i].name));

        LogCapture musicLog;
        const std::string musicName = std::string("music-") + damaged[i].name;
        Sounds()->PlaySound(1 + count + i);
        // A music unit asks for its player when it is made and again when it plays: one
        // line per attempt, the same line.
        const std::vector<std::string> lines = musicLog.Lines();
        // An ASSERT, because the next line indexes both entries.
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ(lines[0], lines[1]);
        EXPECT_TRUE(musicLog.Contains("cannot be decoded"));
        EXPECT_FALSE(Music(musicName.c_str()).hasPlayer);
    }
    EXPECT_EQ(1, SoundStateReader::PlayingCount("good.wav"));
    // The limit is 100 MB for all twelve attempts together, since the first reading is taken once,
    // before the loop.
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 100L * 1024) << "growth of the peak resident size";
}

// The newlines put the broken SOUND_RESOURCE tag, with its stray "<", on row 3, the row the log
// must name. Nothing of the list is kept, not even the a.wav entry that stands before the error.
TEST_F(SoundManager, AListThatDoesNotParseLeavesTheTableEmptyWithItsPosition)
{
    TestRoots::WriteFile(m_roots.Bundle() + "/soundresourcelist_iOS.xml",
                         "<RESOURCES>\n<ALL_SOUND>\n<SOUND_RESOURCE SR_FILE_NAME=\"a.wav\" <\n");
    LogCapture log;
    Sounds()->LoadSoundGroup("ALL_SOUND");
    EXPECT_TRUE(log.Contains("SoundManager : sound list does not parse, row 3"));
    EXPECT_EQ(nullptr, Sounds()->GetResource(0));
    EXPECT_FALSE(Sounds()->PlaySound(0));
}

} // namespace soundmanagertest
