/*
 * Checks that SaveAsPath adds the filter's extension to a bare name. An existing playlist
 * extension is kept whatever its case or the chosen filter. Any other extension, or a path naming
 * no file, is refused.
 */
#include "layout/SaveAsName.h"

#include <gtest/gtest.h>

namespace velomar::layout {
namespace {

TEST(SaveAsNameTest, ABareNameTakesTheFiltersExtensionAndAForeignOneIsRefused)
{
    struct Case {
        const char* chosen;
        playlist::PlaylistKind filter;
        std::optional<std::filesystem::path> saved;
    };
    for (const auto& c :
         {Case{"/l/mix", playlist::PlaylistKind::M3u, "/l/mix.m3u"}, Case{"/l/mix", playlist::PlaylistKind::Pls, "/l/mix.pls"},
          Case{"/l/mix.PLS", playlist::PlaylistKind::M3u, "/l/mix.PLS"},
          Case{"/l/mix.m3u", playlist::PlaylistKind::Pls, "/l/mix.m3u"},
          Case{"/l/mix.txt", playlist::PlaylistKind::M3u, std::nullopt},
          Case{"/l/", playlist::PlaylistKind::M3u, std::nullopt}}) {
        EXPECT_EQ(SaveAsPath(c.chosen, c.filter), c.saved) << c.chosen;
    }
}

}  // namespace
}  // namespace velomar::layout
