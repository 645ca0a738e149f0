/*
 * Wraps an optional mixer control: every call checks for a control first and answers -1, nothing
 * or an empty list without one. lastValue_ holds the volume last seen, so that HandleEvents
 * reports only changes.
 */
#include "platform/MasterVolume.h"

#include <utility>

namespace velomar::platform {

MasterVolume::MasterVolume(std::unique_ptr<MixerControl> control, std::string reason)
    : control_(std::move(control)), reason_(std::move(reason))
{
    // Seeding lastValue_ means the first HandleEvents reports nothing unless the volume has since
    // changed.
    lastValue_ = GetVolume();
}

long MasterVolume::GetSteps() const
{
    // Steps count both ends: a control running from 0 to 31 has 32 steps.
    return control_ ? control_->Maximum() - control_->Minimum() + 1 : -1;
}

long MasterVolume::GetMinimum() const
{
    return control_ ? control_->Minimum() : -1;
}

long MasterVolume::GetMaximum() const
{
    return control_ ? control_->Maximum() : -1;
}

long MasterVolume::GetVolume() const
{
    if (!control_ || control_->Channels() < 1) {
        return -1;
    }
    return control_->Get(0).value_or(-1);
}

void MasterVolume::SetVolume(long value)
{
    if (!control_ || value < control_->Minimum() || value > control_->Maximum()) {
        return;
    }
    for (int channel = 0; channel < control_->Channels(); ++channel) {
        control_->Set(channel, value);
    }
    // The value read back is kept, not the one asked for. The mixer news this change raises then
    // matches lastValue_ and is not passed to the callback.
    lastValue_ = GetVolume();
}

std::vector<int> MasterVolume::PollDescriptors() const
{
    return control_ ? control_->PollDescriptors() : std::vector<int>{};
}

void MasterVolume::HandleEvents()
{
    if (!control_) {
        return;
    }
    control_->HandleEvents();
    const long value = GetVolume();
    // A failed read (-1) is neither reported nor stored over the last value.
    if (value == lastValue_ || value < 0) {
        return;
    }
    lastValue_ = value;
    if (callback_) {
        callback_(value);
    }
}

}  // namespace velomar::platform
