#include "layout/SaveAsName.h"

#include <gtest/gtest.h>

namespace velomar::layout {
namespace {

TEST(SaveAsNameTest, ABareNameTakesTheFiltersExtensionAndAForeignOneIsRefused)
{
    struct Case {
        const char* chosen;
        PlaylistKind filter;
        std::optional<std::filesystem::path> saved;
    };
    for (const auto& c :
         {Case{"/l/mix", PlaylistKind::M3u, "/l/mix.m3u"}, Case{"/l/mix", PlaylistKind::Pls, "/l/mix.pls"},
          Case{"/l/mix.PLS", PlaylistKind::M3u, "/l/mix.PLS"},
          Case{"/l/mix.m3u", PlaylistKind::Pls, "/l/mix.m3u"},
          Case{"/l/mix.txt", PlaylistKind::M3u, std::nullopt},
          Case{"/l/", PlaylistKind::M3u, std::nullopt}}) {
        EXPECT_EQ(SaveAsPath(c.chosen, c.filter), c.saved) << c.chosen;
    }
}

}  // namespace
}  // namespace velomar::layout
