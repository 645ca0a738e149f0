/*
 * Checks that MakeTransport picks the back-end from its first argument: 0 gives the block-device
 * pass-through, which closes the drive after stop, and 1 gives the generic SCSI nodes, which do
 * not. It also checks how settings map onto transport options: a retry count of 0 means five
 * attempts, and a reader type of 9 or 12 maps to Plextor or Generic.
 */
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "drive/transport/TransportFactory.h"
#include "support/FakeKernel.h"

namespace velomar::drive::transport {
namespace {

TEST(TransportFactory, UseAspiManagerChoosesTheDeviceNodes)
{
    test::FakeKernel kernel;
    // Both kinds of node exist, so each transport's selection shows which kind of node it
    // enumerates.
    kernel.Add("/dev/sr0");
    kernel.Add("/dev/sg3");
    const auto passThrough = MakeTransport(0, {}, nullptr, kernel);
    ASSERT_TRUE(passThrough->Init(0, true));
    EXPECT_EQ(passThrough->SelectedRecord()->path, "/dev/sr0");
    EXPECT_TRUE(passThrough->ClosesDeviceAfterStop());

    const auto generic = MakeTransport(1, {}, nullptr, kernel);
    ASSERT_TRUE(generic->Init(0, true));
    EXPECT_EQ(generic->SelectedRecord()->path, "/dev/sg3");
    EXPECT_FALSE(generic->ClosesDeviceAfterStop());
}

TEST(TransportFactory, OptionsFromSettings)
{
    app::Settings settings;
    settings.retryTimes = 0;
    settings.cdRomType = 9;
    TransportOptions options = TransportOptionsFrom(settings);
    EXPECT_EQ(options.Attempts(), 5);
    EXPECT_EQ(options.readerType, ReaderType::Plextor);
    settings.retryTimes = 2;
    settings.cdRomType = 12;
    options = TransportOptionsFrom(settings);
    EXPECT_EQ(options.Attempts(), 2);
    EXPECT_EQ(options.readerType, ReaderType::Generic);
}

}  // namespace
}  // namespace velomar::drive::transport
