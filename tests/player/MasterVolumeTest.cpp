// The master volume over a mixer table, the player's volume slider, and the
// real mixer of this machine.
#include <gtest/gtest.h>

#include "platform/AlsaMixer.h"
#include "platform/MasterVolume.h"
#include "player/VolumeSlider.h"

namespace velomar::test {
namespace {

// A mixer whose channel values live in a vector the test owns, reached through a pointer, so the
// test can read and change them after the mixer has moved into MasterVolume. The constructor moves
// the starting values into that vector; Channels is its size, Set always succeeds, and there are
// no poll descriptors.
class TableMixer final : public platform::MixerControl {
public:
    TableMixer(long minimum, long maximum, std::vector<long> values, std::vector<long>* shared)
        : minimum_(minimum), maximum_(maximum), values_(shared)
    {
        *values_ = std::move(values);
    }
    long Minimum() const override { return minimum_; }
    long Maximum() const override { return maximum_; }
    int Channels() const override { return static_cast<int>(values_->size()); }
    std::optional<long> Get(int channel) const override { return values_->at(static_cast<std::size_t>(channel)); }
    bool Set(int channel, long value) override
    {
        values_->at(static_cast<std::size_t>(channel)) = value;
        return true;
    }
    std::vector<int> PollDescriptors() const override { return {}; }
    void HandleEvents() override {}

private:
    long minimum_;
    long maximum_;
    std::vector<long>* values_;
};

// Minimum equal to maximum leaves one step: the slider is off and 41, above the range, is not
// written.
TEST(MasterVolume, AControlWithoutRangeDisablesTheSliderAndRefusesValuesOutside)
{
    std::vector<long> values;
    platform::MasterVolume volume(std::make_unique<TableMixer>(40, 40, std::vector<long>{40, 40}, &values), "");
    ASSERT_TRUE(volume.IsAvailable());
    EXPECT_EQ(volume.GetSteps(), 1);
    EXPECT_FALSE(player::VolumeSliderEnabled(volume));
    volume.SetVolume(41);
    EXPECT_EQ(values, (std::vector<long>{40, 40}));
    EXPECT_EQ(volume.GetVolume(), 40);
}

TEST(MasterVolume, SetsEveryChannelWithinTheBoundsAndReportsOtherProgramsChanges)
{
    std::vector<long> values;
    platform::MasterVolume volume(std::make_unique<TableMixer>(40, 80, std::vector<long>{60, 50}, &values), "");
    EXPECT_TRUE(player::VolumeSliderEnabled(volume));
    EXPECT_EQ(volume.GetVolume(), 60);
    // 81 and 39 lie just outside 40 to 80 and change nothing; 70 then goes to both channels,
    // though they held different values.
    volume.SetVolume(81);
    volume.SetVolume(39);
    EXPECT_EQ(values, (std::vector<long>{60, 50}));
    volume.SetVolume(70);
    EXPECT_EQ(values, (std::vector<long>{70, 70}));

    std::vector<long> heard;
    volume.SetChangeCallback([&](long value) { heard.push_back(value); });
    volume.HandleEvents();
    EXPECT_TRUE(heard.empty());  // our own change is no news
    // Changed behind the volume's back, as another program would, so the next HandleEvents reports
    // 45.
    values[0] = 45;
    volume.HandleEvents();
    EXPECT_EQ(heard, std::vector<long>{45});
}

TEST(MasterVolume, UnavailableVolumeAnswersMinusOne)
{
    // No mixer, only a reason: each query answers -1, and SetVolume and PollDescriptors must cope
    // with the missing control.
    platform::MasterVolume volume(nullptr, "no card");
    EXPECT_FALSE(volume.IsAvailable());
    EXPECT_EQ(volume.GetVolume(), -1);
    EXPECT_EQ(volume.GetMinimum(), -1);
    EXPECT_EQ(volume.GetMaximum(), -1);
    EXPECT_EQ(volume.GetSteps(), -1);
    EXPECT_FALSE(player::VolumeSliderEnabled(volume));
    volume.SetVolume(0);
    EXPECT_TRUE(volume.PollDescriptors().empty());
}

// A mixer range, a volume, and the slider position from 0 to 100 it should give.
struct SliderCase {
    long minimum;
    long maximum;
    long value;
    int position;
};

class VolumeSlider : public testing::TestWithParam<SliderCase> {};

// The slider's 0 to 100 covers minimum to maximum, not 0 to maximum.
TEST_P(VolumeSlider, MapsThroughTheMinimum)
{
    const SliderCase& c = GetParam();
    EXPECT_EQ(player::VolumeSliderPosition(c.value, c.minimum, c.maximum), c.position);
    // The reverse mapping is checked only inside the range: 90 above 80 gives 100, which maps back
    // to 80, not 90.
    if (c.value >= c.minimum && c.value <= c.maximum) {
        EXPECT_EQ(player::VolumeOfSliderPosition(c.position, c.minimum, c.maximum), c.value);
    }
}

// Worked case: in 40 to 80, 60 lies 20 of 40 above the minimum, so position 50; in -6000 to 0,
// -3000 is likewise 50. A range of width zero gives 0.
INSTANTIATE_TEST_SUITE_P(Table, VolumeSlider,
                         testing::Values(SliderCase{40, 80, 40, 0}, SliderCase{40, 80, 60, 50},
                                         SliderCase{40, 80, 80, 100}, SliderCase{40, 80, 90, 100},
                                         SliderCase{-6000, 0, -3000, 50}, SliderCase{0, 65536, 65536, 100},
                                         SliderCase{40, 40, 40, 0}));

// This machine's mixer: found with a playback volume, or unavailable with its reason.
TEST(AlsaMasterVolume, FoundOrReportedUnavailable)
{
    // The machine running the test may have no usable mixer, so both outcomes pass; an unavailable
    // volume must give its reason.
    const auto volume = platform::OpenAlsaMasterVolume();
    ASSERT_NE(volume, nullptr);
    if (!volume->IsAvailable()) {
        EXPECT_FALSE(volume->UnavailableReason().empty());
        EXPECT_EQ(volume->GetVolume(), -1);
        return;
    }
    EXPECT_LE(volume->GetMinimum(), volume->GetMaximum());
    const long current = volume->GetVolume();
    EXPECT_GE(current, volume->GetMinimum());
    EXPECT_LE(current, volume->GetMaximum());
    // Setting the current value back leaves the machine's volume as it was while checking that
    // SetVolume and GetVolume agree.
    volume->SetVolume(current);
    EXPECT_EQ(volume->GetVolume(), current);
}

}  // namespace
}  // namespace velomar::test
