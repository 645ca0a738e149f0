// The options' values checked before anything is applied: each refusal names
// its field in the current language, and the checks leave alone what the
// user cannot edit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/LanguageFile.h"
#include "app/OptionsValues.h"
#include "app/Settings.h"

namespace velomar::app {
namespace {

// Default settings plus an absolute temporary folder; the empty edit in the next test shows
// CheckOptionsValues accepts these as they are, so each case below spoils exactly one value on top
// of them.
Settings Valid()
{
    Settings settings;
    settings.tempDir = "/home/user/Temp/";
    return settings;
}

// One refusal case: a label for failure messages, the edit that spoils a valid Settings, and the
// field and exact English text the refusal must carry.
struct RefusedCase {
    const char* name;
    std::function<void(Settings&)> edit;
    OptionsField field;
    const char* text;
};

TEST(OptionsValuesTest, EachRefusedValueNamesItsField)
{
    const RefusedCase cases[] = {
        {"normalize to 0", [](Settings& s) { s.normalizeRatio = 0; }, OptionsField::NormalizeRatio,
         "The value of \"Normalize to\" must be a whole number from 1 to 100."},
        {"normalize to 101", [](Settings& s) { s.normalizeRatio = 101; }, OptionsField::NormalizeRatio,
         "The value of \"Normalize to\" must be a whole number from 1 to 100."},
        {"upper edge 0", [](Settings& s) { s.maxRatio = 0; }, OptionsField::MaxRatio,
         "The value of \"Only if volume is higher than\" must be a whole number from 1 to 100."},
        {"lower edge 200", [](Settings& s) { s.minRatio = 200; }, OptionsField::MinRatio,
         "The value of \"And lower than\" must be a whole number from 1 to 100."},
        {"lower edge above upper edge",
         [](Settings& s) {
             // Both values lie inside 1 to 100, so only the ordering check can refuse them, and it
             // is the lower edge that is named, with both numbers quoted in the text.
             s.minRatio = 95;
             s.maxRatio = 90;
         },
         OptionsField::MinRatio,
         "The value of \"And lower than\" (95) must not be above the value of \"Only if volume is higher "
         "than\" "
         "(90)."},
        {"empty temporary folder", [](Settings& s) { s.tempDir.clear(); }, OptionsField::TempDir,
         "The value of \"Temporary Output Folder\" must be a full folder path, such as "
         "/home/user/Music/Temp."},
        {"relative temporary folder", [](Settings& s) { s.tempDir = "Temp/"; }, OptionsField::TempDir,
         "The value of \"Temporary Output Folder\" must be a full folder path, such as "
         "/home/user/Music/Temp."},
        {"proxy port 0",
         [](Settings& s) {
             // The proxy is switched on so that the port is checked at all; the last accepted case
             // below shows port 0 passing while it is off.
             s.cddbProxy = 1;
             s.cddbProxyPort = 0;
         },
         OptionsField::ProxyPort, "The value of \"Port\" must be a port number from 1 to 65535."},
        {"proxy port 65536",
         [](Settings& s) {
             s.cddbProxy = 1;
             s.cddbProxyPort = 65536;
         },
         OptionsField::ProxyPort, "The value of \"Port\" must be a port number from 1 to 65535."},
    };
    for (const auto& refused : cases) {
        // A fresh copy for each case keeps one case's edit out of the next.
        Settings settings = Valid();
        refused.edit(settings);
        const auto refusal = CheckOptionsValues(settings);
        // ASSERT ends the test at the first case that is not refused, because the next two lines
        // read through refusal.
        ASSERT_TRUE(refusal) << refused.name;
        EXPECT_EQ(refusal->field, refused.field) << refused.name;
        EXPECT_EQ(refusal->text, refused.text) << refused.name;
    }
}

TEST(OptionsValuesTest, ValuesAtTheEdgesAndValuesTheUserCannotEditPass)
{
    const std::function<void(Settings&)> accepted[] = {
        [](Settings&) {},
        [](Settings& s) {
            s.normalizeRatio = 1;
            // Equal edges at 100 pass, so the ordering check refuses only a lower edge strictly
            // above the upper one.
            s.minRatio = 100;
            s.maxRatio = 100;
        },
        [](Settings& s) {
            s.cddbProxy = 1;
            s.cddbProxyPort = 65535;
        },
        // The window's edits are disabled while it is off.
        [](Settings& s) {
            s.normalizeAdvance = 0;
            s.minRatio = 0;
            s.maxRatio = 500;
        },
        // So is the port while the proxy is not used.
        [](Settings& s) { s.cddbProxyPort = 0; },
    };
    for (std::size_t index = 0; index < std::size(accepted); ++index) {
        Settings settings = Valid();
        accepted[index](settings);
        const auto refusal = CheckOptionsValues(settings);
        // The streamed message is evaluated only when the expectation fails, that is when refusal
        // holds a value, so its text is read only then.
        EXPECT_FALSE(refusal) << index << ": " << refusal->text;
    }
}

TEST(OptionsValuesTest, TheFieldIsNamedByTheLabelOfTheCurrentLanguage)
{
    const std::filesystem::path data = std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data";
    // German is selected only for the check, and English is selected again before any assertion,
    // so a failing assertion cannot leave German in place for later tests.
    CurrentLanguage().Select(data / "Language/lang_deu.ini", data / "Help/lang_deu.html");
    Settings settings = Valid();
    // A relative folder is refused, which yields a text naming the folder field.
    settings.tempDir = "Temp";
    const auto refusal = CheckOptionsValues(settings);
    CurrentLanguage().Select(data / "Language/lang_eng.ini", data / "Help/lang_eng.html");
    ASSERT_TRUE(refusal);
    // The label is searched for together with the German quotation marks around it, not the
    // English ones.
    EXPECT_NE(refusal->text.find("„Temporärer Ausgabeordner“"), std::string::npos) << refusal->text;
}

TEST(OptionsValuesTest, DriveChangesAreToldApartFromTheRest)
{
    const Settings opened = Valid();
    const std::function<void(Settings&)> driveEdits[] = {
        [](Settings& s) { s.recorder = 1; },
        [](Settings& s) { s.driver = 2; },
        [](Settings& s) { s.useAspiManager = 1; },
        [](Settings& s) { s.imageRecorder = 0; },
    };
    const OptionsField fields[] = {OptionsField::Recorder, OptionsField::Driver, OptionsField::UseAspiManager,
                                   OptionsField::ImageRecorder};
    for (std::size_t index = 0; index < std::size(driveEdits); ++index) {
        Settings edited = opened;
        driveEdits[index](edited);
        EXPECT_EQ(DriveFieldChanged(opened, edited), fields[index]) << index;
        // Only the last two edits, the ASPI manager switch and the image recorder, count as
        // changing the transport; a new recorder or driver does not.
        EXPECT_EQ(ChangesTransport(opened, edited), index >= 2) << index;
    }
    Settings colours = opened;
    colours.backgroundColor = 0;
    colours.cddbServer = "localhost";
    colours.tempDir = "/tmp/";
    // A colour, the CDDB server and the temporary folder differ here, yet none of them is a drive
    // field.
    EXPECT_FALSE(DriveFieldChanged(opened, colours));
}

}  // namespace
}  // namespace velomar::app
