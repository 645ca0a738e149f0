/*
 * Checks that AutoPlayVerb empties the audio CD verb key while saved and puts the old value back
 * afterwards, and that it never writes the key where none was set.
 */
#include "app/AutoPlayVerb.h"

#include <gtest/gtest.h>

#include "platform/KeyValueStore.h"
#include "support/TempFolder.h"

namespace velomar::app {
namespace {

TEST(AutoPlayVerbTest, TheVerbIsClearedWhileTheProgramRunsAndRestoredAfter)
{
    velomar::test::TempFolder folder;
    platform::ProfileKeyValueStore store(folder / "autoplay.ini", "Verbs");
    ASSERT_TRUE(store.Write(kAudioCdVerbKey, "Play with another player"));
    {
        // The inner scope ends the verb's life before the last check, so the value is read after
        // both Restore and the destructor.
        AutoPlayVerb verb(store);
        verb.SaveAndClear();
        EXPECT_EQ(store.Read(kAudioCdVerbKey), "");
        verb.Restore();
    }
    EXPECT_EQ(store.Read(kAudioCdVerbKey), "Play with another player");
}

TEST(AutoPlayVerbTest, AStoreWithoutAVerbIsNeverGivenOne)
{
    velomar::test::TempFolder folder;
    platform::ProfileKeyValueStore store(folder / "autoplay.ini", "Verbs");
    AutoPlayVerb verb(store);
    verb.SaveAndClear();
    verb.Restore();
    EXPECT_EQ(store.Read(kAudioCdVerbKey), std::nullopt);
    // The file's absence shows that the store was never written, not even with an empty value.
    EXPECT_FALSE(std::filesystem::exists(folder / "autoplay.ini"));
}

}  // namespace
}  // namespace velomar::app
