/*
 * Tests the update check from the parsing of the site's version file to the verdict it posts.
 * ParseVersionFile, IsNewer and the address helpers are checked on fixed inputs. UpdateCheck runs
 * against a local server whose folders each hold one kind of reply. Each parameterised case names
 * a folder and the verdict message expected on a queue target: update available, latest, or an
 * error whose text carries a reason. The local copy of version.ini is replaced only when the check
 * succeeds. Two more tests cover stopping a check mid-download and a server that refuses the
 * connection.
 */
#include "update/UpdateCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/MessageIds.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"
#include "update/VersionFile.h"

namespace velomar::update {
namespace {

using velomar::test::HttpReply;
using velomar::test::LocalHttpServer;
using velomar::test::ReadFile;
using velomar::test::TempFolder;
using velomar::test::WriteFile;

// A guard against a hang, not a timing assertion.
constexpr std::chrono::seconds kHangGuard{20};

TEST(VersionFileTest, ReadsTheSectionAsTheSiteSpellsIt)
{
    // The section must be spelled "Gerneral", in any letter case as the third line shows, and CRLF
    // line ends read like LF; "[General]" is rejected as a whole.
    EXPECT_EQ(ParseVersionFile("[Gerneral]\nversion=403\nbuild=0\n")->version, 403);
    EXPECT_EQ(ParseVersionFile("[Gerneral]\r\nversion=402\r\nbuild=219\r\n")->build, 219);
    EXPECT_EQ(ParseVersionFile("[gerneral]\nversion=402\n")->build, 0) << "a missing build reads as 0";
    EXPECT_FALSE(ParseVersionFile("[General]\nversion=403\nbuild=0\n")) << "not the site's section";
    EXPECT_FALSE(ParseVersionFile("<html><body>Please log in</body></html>"));
    EXPECT_FALSE(ParseVersionFile(""));
}

TEST(VersionFileTest, NewerWhenEitherNumberIsGreater)
{
    // These cases put the running program at version 402 build 218. {300, 300} counts as newer
    // only because its build 300 is above 218, even though 300 is below 402. {401, 100} is not
    // newer because neither number is greater.
    EXPECT_TRUE(IsNewer({403, 0}));
    EXPECT_TRUE(IsNewer({402, 219}));
    EXPECT_TRUE(IsNewer({300, 300}));
    EXPECT_FALSE(IsNewer({402, 218}));
    EXPECT_FALSE(IsNewer({401, 100}));
}

TEST(VersionFileTest, SiteIsTheSettingOrTheProgramsOwn)
{
    // An empty setting falls back to kUpdateSite, and a setting without a trailing slash gets one,
    // so the file names below can simply be appended.
    EXPECT_EQ(SiteAddress(""), std::string(kUpdateSite));
    EXPECT_EQ(SiteAddress("http://127.0.0.1:8080"), "http://127.0.0.1:8080/");
    EXPECT_EQ(VersionFileAddress("http://mirror/"), "http://mirror/version.ini");
    EXPECT_EQ(UpdatePageAddress("http://mirror/"), "http://mirror/update.html");
}

// The section can be changed so that a wrongly spelled file can be served for the "general" case.
std::string VersionText(int version, int build, const char* section = "Gerneral")
{
    return std::string("[") + section + "]\nversion=" + std::to_string(version) +
           "\nbuild=" + std::to_string(build) + "\n";
}

// `name` is both the server folder and the test's name. `message` is the expected message id, and
// `version` and `build` are the wParam and lParam an update or latest verdict must carry.
struct CheckCase {
    const char* name;
    int message;
    std::intptr_t version = 0;
    std::intptr_t build = 0;
    // The reason inside message 323, for failures.
    std::string (*reason)() = nullptr;
};

class UpdateCheckTest : public ::testing::TestWithParam<CheckCase> {
protected:
    // "missing" has no entry, so the server answers 404. "error" serves a valid file with status
    // 500, so the status, not the body, decides. "huge" and "hugestream" put 200 KiB after a valid
    // file, differing only in the third HttpReply field, and both must fail with the 64 KiB
    // reason.
    static std::map<std::string, HttpReply> Replies()
    {
        std::map<std::string, HttpReply> replies;
        replies["/new403/version.ini"] = {200, VersionText(403, 0)};
        replies["/new402/version.ini"] = {200, VersionText(402, 219)};
        replies["/new300/version.ini"] = {200, VersionText(300, 300)};
        replies["/same/version.ini"] = {200, VersionText(402, 218)};
        replies["/general/version.ini"] = {200, VersionText(403, 0, "General")};
        replies["/portal/version.ini"] = {200, "<html><body>Welcome to the hotel network</body></html>"};
        replies["/huge/version.ini"] = {200, VersionText(403, 0) + std::string(200 * 1024, ';')};
        replies["/hugestream/version.ini"] = {200, VersionText(403, 0) + std::string(200 * 1024, ';'), true};
        replies["/silent/version.ini"] = {200, "", false, true};
        replies["/error/version.ini"] = {500, VersionText(403, 0)};
        return replies;
    }

    // With a total limit of one second, the "silent" case must fail with the no-answer reason
    // formatted with 1, while the five-second connect limit is never reached on the local server.
    UpdateCheckSettings Settings(const std::string& folder) const
    {
        UpdateCheckSettings settings;
        settings.site = SiteAddress(server_.Address() + folder);
        settings.localCopy = home_ / "version.ini";
        settings.limits.connect = std::chrono::seconds(5);
        settings.limits.total = std::chrono::seconds(1);
        return settings;
    }

    TempFolder home_;
    LocalHttpServer server_{Replies()};
};

TEST_P(UpdateCheckTest, EachAnswerGivesItsText)
{
    const auto& expected = GetParam();
    // An earlier copy exists before every check, so the failure cases can show that it is left
    // untouched.
    WriteFile(home_ / "version.ini", "earlier copy");
    platform::QueueTarget target;
    {
        // The check is ended with its scope after Finished is set, before the queue is read.
        UpdateCheck check(target, Settings(expected.name));
        ASSERT_TRUE(check.Finished().WaitFor(kHangGuard));
    }
    auto received = target.TryNext();
    ASSERT_TRUE(received.has_value());
    EXPECT_FALSE(target.TryNext().has_value()) << "one verdict";
    const auto& message = received->message;
    EXPECT_EQ(message.id, expected.message);
    // A failure's text is kTextUpdateFailed wrapped around the case's own reason, so both the
    // outer text and the reason are compared.
    if (expected.message == platform::WM_UPDATE_ERROR) {
        EXPECT_EQ(message.text, app::LangFormat(app::kTextUpdateFailed, {expected.reason()}));
        EXPECT_EQ(ReadFile(home_ / "version.ini"), "earlier copy") << "a failure keeps the earlier copy";
    } else {
        EXPECT_EQ(message.wParam, expected.version);
        EXPECT_EQ(message.lParam, expected.build);
        // On success the local copy holds exactly the served file, rebuilt here from the expected
        // numbers.
        EXPECT_EQ(ReadFile(home_ / "version.ini"),
                  VersionText(static_cast<int>(expected.version), static_cast<int>(expected.build)));
    }
}

// The lambda uses each case's name as the test name, so a failure reports the server folder.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateCheckTest,
    ::testing::Values(CheckCase{"new403", platform::WM_UPDATE_AVAILABLE, 403, 0, nullptr},
                      CheckCase{"new402", platform::WM_UPDATE_AVAILABLE, 402, 219, nullptr},
                      CheckCase{"new300", platform::WM_UPDATE_AVAILABLE, 300, 300, nullptr},
                      CheckCase{"same", platform::WM_UPDATE_LATEST, 402, 218, nullptr},
                      CheckCase{"general", platform::WM_UPDATE_ERROR, 0, 0,
                                +[] { return app::LangString(app::kTextUpdateNoVersion); }},
                      CheckCase{"portal", platform::WM_UPDATE_ERROR, 0, 0,
                                +[] { return app::LangString(app::kTextUpdateNoVersion); }},
                      CheckCase{"missing", platform::WM_UPDATE_ERROR, 0, 0,
                                +[] { return app::LangFormat(app::kTextUpdateHttpError, {404}); }},
                      CheckCase{"error", platform::WM_UPDATE_ERROR, 0, 0,
                                +[] { return app::LangFormat(app::kTextUpdateHttpError, {500}); }},
                      CheckCase{"huge", platform::WM_UPDATE_ERROR, 0, 0,
                                +[] { return app::LangFormat(app::kTextUpdateTooLarge, {64}); }},
                      CheckCase{"hugestream", platform::WM_UPDATE_ERROR, 0, 0,
                                +[] { return app::LangFormat(app::kTextUpdateTooLarge, {64}); }},
                      CheckCase{"silent", platform::WM_UPDATE_ERROR, 0, 0,
                                +[] { return app::LangFormat(app::kTextUpdateNoAnswer, {1}); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(UpdateCheckStopTest, StoppingMidDownloadReturnsAndPostsNothing)
{
    LocalHttpServer server({{"/silent/version.ini", HttpReply{200, "", false, true}}});
    TempFolder home;
    platform::QueueTarget target;
    UpdateCheckSettings settings;
    settings.site = SiteAddress(server.Address() + "silent");
    settings.localCopy = home / "version.ini";
    // Ten minutes means only the Stop can end this exchange. Waiting for RequestRead makes sure
    // the download is in progress when Stop is called.
    settings.limits.total = std::chrono::minutes(10);
    UpdateCheck check(target, settings);
    ASSERT_TRUE(server.RequestRead().WaitFor(kHangGuard));
    ASSERT_TRUE(check.Running());

    // After Stop returns, the check is no longer running, nothing has been posted and no local
    // copy was written.
    check.Stop();
    EXPECT_FALSE(check.Running()) << "the worker is joined";
    EXPECT_TRUE(check.Finished().IsSet());
    EXPECT_FALSE(target.TryNext().has_value()) << "nothing is posted after a stop";
    EXPECT_FALSE(std::filesystem::exists(home / "version.ini"));
}

TEST(UpdateCheckStopTest, NoServerIsANetworkFailure)
{
    // A port nobody listens on: the connection is refused at once.
    std::string address;
    {
        // The server is started and destroyed only to get an address on which nothing listens any
        // more.
        LocalHttpServer closed({});
        address = closed.Address();
    }
    platform::QueueTarget target;
    UpdateCheckSettings settings;
    settings.site = SiteAddress(address);
    {
        UpdateCheck check(target, settings);
        ASSERT_TRUE(check.Finished().WaitFor(kHangGuard));
    }
    auto received = target.TryNext();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->message.id, platform::WM_UPDATE_ERROR);
    // The failure text is built with "@" standing for the reason. Only the part before the marker
    // is compared, and the received text must be longer than the whole prefix, so some reason from
    // the library follows it.
    const auto prefix = app::LangFormat(app::kTextUpdateFailed, {"@"});
    EXPECT_EQ(received->message.text.substr(0, prefix.find('@')), prefix.substr(0, prefix.find('@')));
    EXPECT_GT(received->message.text.size(), prefix.size()) << "the library's reason is given";
}

}  // namespace
}  // namespace velomar::update
