// The burn flow from the main window onto the image recorder: Burn Now!, the
// burn dialog's pages, the CD-Text information, cancelling without holding
// the window, a write fault with its eject retry, and the image compared with
// cd-info, `velomar-cli convert` and `velomar-cli burn`, for every kind of
// source.
#include <QTimer>

#include <cmath>
#include <numbers>

#include "UiFixture.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/emulated/Sense.h"
#include "support/CueImage.h"
#include "support/RunProgram.h"
#include "support/WavFile.h"
#include "ui/CommandTable.h"
#include "ui/burn/BurnDialog.h"
#include "ui/burn/CdTextDialog.h"

namespace velomar::ui::test {
namespace {

using velomar::test::CdInfoAudioStarts;
using velomar::test::CueStarts;
using velomar::test::ExpectTracksHoldTheirAudio;
using velomar::test::ReadFile;
using velomar::test::RunProgram;
using velomar::test::ShellQuoted;

// Adds an image recorder whose output lands in a temporary folder, plus helpers that drive the
// burn dialog the way a user would.
class BurnFlowTest : public MainWindowTest {
protected:
    void OpenWith(const std::string& settingsLines = {})
    {
        // An empty string writes no settings file, so the window starts with its defaults.
        if (!settingsLines.empty()) {
            // The settings file is written before Open, so the window opens with these settings.
            velomar::test::WriteFile(home_ / "Velomar.ini", settingsLines);
        }
        Open();
        // Images land in images_ under the base name "disc", for example disc.bin, disc.cue and
        // disc.cdt.
        ImageRecorder().SetImageFolder(images_.Path());
        ImageRecorder().SetImageName("disc");
    }

    drive::EmulatedDrive& ImageRecorder() { return *Window().RecorderState().ImageRecorder(); }

    // A sine of `seconds` at `rate` Hz with `channels`.
    std::filesystem::path Tone(const std::string& name, std::uint32_t rate, std::uint16_t channels,
                               double seconds, double pitch)
    {
        // The frame count is truncated: for example, 1.5 s at 44100 Hz gives 66150 frames, and
        // with 2 channels that makes 132300 samples.
        const auto frames = static_cast<std::size_t>(seconds * rate);
        std::vector<std::int16_t> samples;
        samples.reserve(frames * channels);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const double phase = 2.0 * std::numbers::pi * pitch * static_cast<double>(frame) / rate;
            // The samples are interleaved, one per channel per frame; each channel's phase is
            // shifted by its index in radians, so stereo channels differ.
            for (std::uint16_t channel = 0; channel < channels; ++channel) {
                // With an amplitude of 9000, every rounded value stays well inside the int16
                // range.
                samples.push_back(static_cast<std::int16_t>(std::lround(9000.0 * std::sin(phase + channel))));
            }
        }
        const auto file = music_ / (name + ".wav");
        velomar::test::WriteFile(file, velomar::test::WavBytes(rate, channels, samples));
        return file;
    }

    // The three files of the issue: one of them 48 kHz mono, so 334 is asked.
    std::vector<std::filesystem::path> ThreeTones()
    {
        // The 48 kHz mono tone is second, so the burn question that follows names Track #2.
        return {Tone("Morning", 44100, 2, 2.3, 440), Tone("Noon", 48000, 1, 1.7, 550),
                Tone("Evening", 44100, 2, 1.2, 660)};
    }

    burn::BurnDialog& OpenBurnDialog()
    {
        EXPECT_TRUE(Window().RunCommand(kBurnNow));
        auto* dialog = Window().OpenBurnDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    void SetAlbum(const QString& title, const QString& artist)
    {
        // The album's title and artist are set through the CD-Text dialog; the test waits for that
        // dialog to close so the values are in place before the next step.
        ASSERT_TRUE(Window().RunCommand(kCdTextInfo));
        auto* dialog = Window().OpenCdTextDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->Title().setText(title);
        dialog->Artist().setText(artist);
        QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return Window().OpenCdTextDialog() == nullptr; }));
    }

    // Options as a user clicks them, then Burn.
    void Burn(burn::BurnDialog& dialog, bool simulate, bool normalize, bool cdText)
    {
        // On the round box: the button takes only clicks on its box and label.
        auto& choice = simulate ? dialog.Simulate() : dialog.WriteCd();
        // The radio button is clicked rather than set, so the dialog reacts as it would to a user;
        // the check that follows proves the click landed.
        QTest::mouseClick(&choice, Qt::LeftButton, {}, QPoint(8, choice.height() / 2));
        EXPECT_TRUE(choice.isChecked());
        dialog.Normalize().setChecked(normalize);
        if (cdText) {
            // setChecked also works on a disabled box, so this assertion makes sure a user could
            // really have checked CD-Text.
            ASSERT_TRUE(dialog.WriteCdText().isEnabled());
        }
        dialog.WriteCdText().setChecked(cdText);
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    }

    bool WaitEnded(burn::BurnDialog& dialog)
    {
        return WaitUntil([&] { return dialog.Session().Ended(); });
    }

    velomar::test::ProgramResult Cli(const std::string& args)
    {
        // The command line runs with its own home under cliHome_, so its settings stay apart from
        // the window's home_; its input comes from /dev/null, so it cannot wait for an answer.
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " +
                              ShellQuoted((cliHome_ / "home").string()) + " " + args + " </dev/null",
                          true);
    }

    // The audio a burn sends for `source`, as `velomar-cli convert` makes it.
    std::string Converted(const std::filesystem::path& source)
    {
        const auto out = cliHome_ / (source.stem().string() + "-converted.wav");
        const auto result =
            Cli("convert " + ShellQuoted(source.string()) + " -o " + ShellQuoted(out.string()));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        const std::string wav = ReadFile(out);
        const auto data = wav.find("data");
        // Skipping 8 bytes passes the four-byte "data" tag and the four-byte chunk size, which
        // leaves only the samples; with no data chunk the result is empty.
        return data == std::string::npos ? std::string() : wav.substr(data + 8);
    }

    // Burns the three tones from the window with CD-Text, keeping the 48 kHz
    // mono file when 334 asks; the image's base path.
    std::filesystem::path BurnThreeFromTheWindow(const std::vector<std::filesystem::path>& sources)
    {
        OpenWith();
        SetAlbum(QStringLiteral("Tones of a Day"), QStringLiteral("The Sines"));
        AddByCommand(sources, 3);
        EXPECT_TRUE(WaitIdle());
        // The presenter answers No to the one question the burn dialog asks.
        presenter_.answers = {app::MessageAnswer::No};
        auto& dialog = OpenBurnDialog();
        EXPECT_EQ(presenter_.shown.size(), 1u);
        EXPECT_NE(presenter_.shown.at(0).find("Track #2 "), std::string::npos) << presenter_.shown.at(0);
        // After the No, all three rows are still in the layout.
        EXPECT_EQ(Window().Layout().RowCount(), 3u);
        Burn(dialog, false, false, true);
        EXPECT_TRUE(WaitEnded(dialog));
        EXPECT_EQ(dialog.Session().View().page, velomar::burn::BurnPage::Success);
        EXPECT_EQ(dialog.SuccessText().text().toStdString(), app::LangString(app::kTextBurned));
        EXPECT_EQ(dialog.Totals().text().left(15), QStringLiteral("Total Tracks : "));
        // Once the burn has ended, Cancel becomes Close, and clicking it closes the dialog.
        EXPECT_EQ(dialog.CancelButton().text(), QStringLiteral("&Close"));
        QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return Window().OpenBurnDialog() == nullptr; }));
        // Callers append .bin, .cue or .cdt to this base path.
        return images_.Path() / "disc";
    }

    velomar::test::TempFolder images_;
    velomar::test::TempFolder cliHome_;
};

TEST_F(BurnFlowTest, ThreeFilesWithCdTextReadBackWithCdInfoEachTrackAsConverted)
{
    const auto sources = ThreeTones();
    const auto image = BurnThreeFromTheWindow(sources);
    // The track starts read from the window's cue sheet are the reference for cd-info and for the
    // audio comparison.
    const auto starts = CueStarts(ReadFile(image.string() + ".cue"));
    ASSERT_EQ(starts.size(), sources.size());
    const auto report = RunProgram(
        "cd-info --no-header --no-device-info --cue-file " + ShellQuoted(image.string() + ".cue"), true);
    ASSERT_EQ(report.exitCode, 0) << report.output;
    // cd-info reads the same sheet and must report the same audio starts.
    EXPECT_EQ(CdInfoAudioStarts(report.output), starts) << report.output;
    for (const char* text :
         {"CD-TEXT for Disc:\n\tTITLE: Tones of a Day\n\tPERFORMER: The Sines",
          "CD-TEXT for Track  1:\n\tTITLE: Morning", "CD-TEXT for Track  2:\n\tTITLE: Noon",
          "CD-TEXT for Track  3:\n\tTITLE: Evening"}) {
        EXPECT_NE(report.output.find(text), std::string::npos) << text << "\n" << report.output;
    }

    const std::string bin = ReadFile(image.string() + ".bin");
    std::vector<std::string> converted;
    for (const auto& source : sources) {
        converted.push_back(Converted(source));
    }
    // Each track's span in the .bin must equal what the command line converts from the same
    // source.
    ExpectTracksHoldTheirAudio(bin, starts, converted);
}

// The CD-Text dialog shows a text the disc will read otherwise: spelled in
// Latin letters on a disc of Latin-1 texts, or without the letters Shift-JIS
// lacks once a Japanese track title makes the whole block MS-JIS.
TEST_F(BurnFlowTest, TheCdTextDialogShowsWhatTheDiscWillRead)
{
    OpenWith();
    AddByCommand({MakeWav("Prelude.wav", 1)}, 1);
    ASSERT_TRUE(WaitIdle());
    // Sets both fields, then checks that each "as written" label is hidden exactly when there is
    // no changed text to show, and shows the formatted text otherwise.
    const auto check = [&](const QString& title, const QString& artist, const std::string& titleShown,
                           const std::string& artistShown) {
        ASSERT_TRUE(Window().RunCommand(kCdTextInfo));
        auto* dialog = Window().OpenCdTextDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->Title().setText(title);
        dialog->Artist().setText(artist);
        for (auto [label, shown] : {std::pair{&dialog->TitleAsWritten(), titleShown},
                                    std::pair{&dialog->ArtistAsWritten(), artistShown}}) {
            EXPECT_EQ(label->isHidden(), shown.empty()) << title.toStdString();
            if (!shown.empty()) {
                EXPECT_EQ(label->text().toStdString(), app::LangFormat(app::kTextCdTextAsWritten, {shown}));
            }
        }
        // The dialog is rejected so nothing is stored, and the test waits for it to close before
        // the next check opens it again.
        dialog->reject();
        ASSERT_TRUE(WaitUntil([&] { return Window().OpenCdTextDialog() == nullptr; }));
    };
    // Both texts fit Latin-1, so neither label shows.
    check(QStringLiteral("Plain"), QStringLiteral("\u00DCber"), "", "");
    // The title holds letters that Latin-1 lacks, so it is shown spelled in Latin letters; the
    // artist fits Latin-1 and shows no label.
    check(QString::fromUtf8("\u010Cajkovskij \u2013 \u041B\u0435\u0431\u0435\u0434\u0438\u043D\u043E\u0435"),
          QStringLiteral("\u00DCber"), "Cajkovskij - Lebedinoe", "");

    // The new track's title, taken from its file name, is in Japanese script; the test comment
    // above says this makes the whole block MS-JIS.
    AddByCommand({MakeWav("\u767D\u9CE5\u306E\u6E56.wav", 1)}, 2);
    ASSERT_TRUE(WaitIdle());
    // Now the Japanese title is written unchanged, while the artist loses the letter Shift-JIS
    // lacks.
    check(QString::fromUtf8("\u6771\u4EAC"), QStringLiteral("\u00DCber"), "", "Uber");
}

// The window and the command line assemble a burn the same way: the same
// files with the same options give the same image, byte for byte.
TEST_F(BurnFlowTest, TheWindowsImageIsTheCommandLinesImage)
{
    const auto sources = ThreeTones();
    const auto image = BurnThreeFromTheWindow(sources);
    const auto cliImage = cliHome_ / "cli" / "disc";
    std::string files;
    for (const auto& source : sources) {
        files += " " + ShellQuoted(source.string());
    }
    // The flags mirror the window's choices: no normalizing, CD-Text on, and the album text set by
    // SetAlbum.
    const auto burn = Cli("burn --image " + ShellQuoted(cliImage.string()) +
                          " --no-normalize --cdtext --title 'Tones of a Day' --artist 'The Sines'" + files);
    ASSERT_EQ(burn.exitCode, 0) << burn.output;
    for (const char* extension : {".bin", ".cue", ".cdt"}) {
        const auto ours = ReadFile(image.string() + extension);
        // Asserting that the file is not empty keeps two missing or empty files from comparing
        // equal.
        ASSERT_FALSE(ours.empty()) << extension;
        EXPECT_TRUE(ours == ReadFile(cliImage.string() + extension)) << extension;
    }
}

// FLAC, Ogg Vorbis, Opus, MP3 and WAV in one layout, made by the field's
// encoders: the window burns the image the command line burns, byte for
// byte, and the tags' titles are its CD-Text.
TEST_F(BurnFlowTest, TheWindowsImageOfEveryKindIsTheCommandLinesImage)
{
    // Any encoder that exits with a nonzero code fails the test, and the failure shows its command
    // line and output.
    const auto encode = [](const std::string& commandLine) {
        const auto result = RunProgram(commandLine, true);
        EXPECT_EQ(result.exitCode, 0) << commandLine << "\n" << result.output;
    };
    const auto quoted = [](const std::filesystem::path& file) { return ShellQuoted(file.string()); };
    // The first four sources are paths the encoders will write; the fifth is a WAV, whose file
    // name "Wave Title" becomes its title.
    const std::vector<std::filesystem::path> sources{music_ / "a.flac", music_ / "b.ogg", music_ / "c.opus",
                                                     music_ / "d.mp3", Tone("Wave Title", 44100, 2, 1.5, 440)};
    // flac and oggenc take the output after -o, while opusenc and lame take the input first and
    // the output second; each gets a title tag.
    encode("flac -s -f -T TITLE='Flac Title' -o " + quoted(sources[0]) + " " +
           quoted(Tone("flac-source", 44100, 2, 2.2, 550)));
    encode("oggenc -Q -t 'Vorbis Title' -o " + quoted(sources[1]) + " " +
           quoted(Tone("ogg-source", 44100, 2, 2.6, 660)));
    encode("opusenc --quiet --title 'Opus Title' " + quoted(Tone("opus-source", 48000, 2, 1.9, 330)) + " " +
           quoted(sources[2]));
    encode("lame --quiet -b 128 --tt 'Mpeg Title' " + quoted(Tone("mp3-source", 44100, 2, 2.1, 220)) + " " +
           quoted(sources[3]));

    OpenWith();
    SetAlbum(QStringLiteral("Every Kind"), QStringLiteral("The Sources"));
    AddByCommand(sources, 5);
    ASSERT_TRUE(WaitIdle());
    presenter_.answers = {app::MessageAnswer::No};
    auto& dialog = OpenBurnDialog();
    // Only the Opus tone is at 48 kHz, so the one question names Track #3.
    ASSERT_EQ(presenter_.shown.size(), 1u) << "the 48 kHz Opus track is named";
    EXPECT_NE(presenter_.shown.at(0).find("Track #3 "), std::string::npos) << presenter_.shown.at(0);
    Burn(dialog, false, false, true);
    ASSERT_TRUE(WaitEnded(dialog));
    EXPECT_EQ(dialog.Session().View().page, velomar::burn::BurnPage::Success);
    QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Window().OpenBurnDialog() == nullptr; }));
    const auto image = images_.Path() / "disc";

    std::string files;
    for (const auto& source : sources) {
        files += " " + quoted(source);
    }
    const auto cliImage = cliHome_ / "cli" / "disc";
    // The command line gets the same five files with the same options as the window.
    const auto burn = Cli("burn --image " + quoted(cliImage) +
                          " --no-normalize --cdtext --title 'Every Kind' --artist 'The Sources'" + files);
    ASSERT_EQ(burn.exitCode, 0) << burn.output;
    for (const char* extension : {".bin", ".cue", ".cdt"}) {
        const auto ours = ReadFile(image.string() + extension);
        ASSERT_FALSE(ours.empty()) << extension;
        EXPECT_TRUE(ours == ReadFile(cliImage.string() + extension)) << extension;
    }
    const auto report = RunProgram(
        "cd-info --no-header --no-device-info --no-cddb --cue-file " + quoted(image.string() + ".cue"), true);
    for (const char* title : {"CD-TEXT for Track  1:\n\tTITLE: Flac Title", "CD-TEXT for Track  2:\n\tTITLE: Vorbis Title",
                              "CD-TEXT for Track  3:\n\tTITLE: Opus Title", "CD-TEXT for Track  4:\n\tTITLE: Mpeg Title",
                              "CD-TEXT for Track  5:\n\tTITLE: Wave Title"}) {
        EXPECT_NE(report.output.find(title), std::string::npos) << title << "\n" << report.output;
    }
}

TEST_F(BurnFlowTest, ASimulationPassesUnderItsTitleAndLeavesNoImage)
{
    OpenWith();
    AddByCommand({Tone("Short", 44100, 2, 1.5, 440)}, 1);
    ASSERT_TRUE(WaitIdle());
    auto& dialog = OpenBurnDialog();
    // The Yes answer is queued before Burn, so it meets the simulate question asked there.
    presenter_.answers = {app::MessageAnswer::Yes};
    Burn(dialog, true, false, false);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown.back(), app::LangString(app::kTextSimulateQuestion));
    EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral(" [Simulation]")))
        << dialog.windowTitle().toStdString();
    ASSERT_TRUE(WaitEnded(dialog));
    EXPECT_EQ(dialog.Session().View().page, velomar::burn::BurnPage::Success);
    EXPECT_EQ(dialog.SuccessText().text().toStdString(), app::LangString(app::kTextTestPassed));
    EXPECT_FALSE(ImageRecorder().LastImage().has_value());
    // A simulation writes nothing, so the image folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(images_.Path()));
}

// Verify after burning, through the dialog's box: the fifth step shows only
// then, and the verdict lands on the success or the error page.
class VerifiedBurnTest : public BurnFlowTest {
protected:
    // An altered LBA makes the recorder change that sector when it is read back; without one, the
    // disc reads back equal.
    void BurnVerified(std::optional<std::int32_t> alteredLba, velomar::burn::BurnPage page, const char* verdict)
    {
        OpenWith();
        AddByCommand({Tone("Four", 44100, 2, 4.0, 300), Tone("Five", 44100, 2, 5.0, 700)}, 2);
        ASSERT_TRUE(WaitIdle());
        if (alteredLba) {
            ImageRecorder().AlterOnReadBack(*alteredLba);
        }
        auto& dialog = OpenBurnDialog();
        const auto verifying = static_cast<std::size_t>(velomar::burn::BurnStage::Verifying);
        // The verify box starts unchecked, and the verifying stage stays hidden until a burn with
        // it checked starts.
        EXPECT_FALSE(dialog.VerifyAfterBurning().isChecked()) << "VerifyAfterBurn is 0 by default";
        EXPECT_FALSE(dialog.StageLabel(verifying).isVisibleTo(&dialog));
        dialog.VerifyAfterBurning().setChecked(true);
        Burn(dialog, false, false, false);
        EXPECT_TRUE(dialog.StageLabel(verifying).isVisibleTo(&dialog));
        ASSERT_TRUE(WaitEnded(dialog));
        EXPECT_EQ(dialog.Session().View().page, page);
        const QString shown =
            page == velomar::burn::BurnPage::Success ? dialog.SuccessText().text() : dialog.ErrorText().text();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(verdict))) << shown.toStdString();
        // The verifying stage is marked Done exactly when the burn ends on the success page.
        EXPECT_EQ(dialog.Session().View().marks[verifying] == velomar::burn::StageMark::Done,
                  page == velomar::burn::BurnPage::Success);
    }
};

TEST_F(VerifiedBurnTest, AnEqualDiscEndsOnTheSuccessPageWithTheVerdict)
{
    BurnVerified(std::nullopt, velomar::burn::BurnPage::Success, "Verified: all 2 tracks equal");
}

TEST_F(VerifiedBurnTest, ASectorAlteredOnReadBackEndsOnTheErrorPageNamingTrackAndTime)
{
    // LBA 100 in standard MSF is 100 + 150 = 250 sectors, which at 75 a second is 3 s and 25
    // frames, giving 00:03:25.
    BurnVerified(100, velomar::burn::BurnPage::Error, "Track 1: different from 00:03:25 on, 1 sectors differ");
}

TEST_F(BurnFlowTest, BurnNowSays287WithoutACheckedRow)
{
    OpenWith();
    AddByCommand({Tone("Unchecked", 44100, 2, 1.0, 440)}, 1);
    ASSERT_TRUE(WaitIdle());
    // Unchecking the only row leaves nothing to burn.
    ClickCheckBox(0);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(Window().RunCommand(kBurnNow));
    ASSERT_FALSE(presenter_.shown.empty());
    EXPECT_EQ(presenter_.shown.back(), app::LangString(app::kTextSelectTrackToBurn));
    EXPECT_EQ(Window().OpenBurnDialog(), nullptr);
}

// A write the recorder refuses: the error page with the failure, a red line
// in the log, and the eject tried again each second while the recorder
// refuses it; meanwhile the drive is busy and Burn Now! says so.
TEST_F(BurnFlowTest, AWriteFaultShowsTheErrorPageLogsItRedAndEjectsWhileTheDriveIsBusy)
{
    OpenWith();
    AddByCommand({Tone("Faulty", 44100, 2, 3.0, 440)}, 1);
    ASSERT_TRUE(WaitIdle());
    // The write fails at sector 100, and the first two ejects are refused, so the eject keeps
    // retrying after the error.
    ImageRecorder().FailWriteAt(100, drive::emulated::kWriteError);
    ImageRecorder().RefuseEjects(2);
    auto& dialog = OpenBurnDialog();
    Burn(dialog, false, false, false);
    ASSERT_TRUE(WaitEnded(dialog));
    EXPECT_EQ(dialog.Session().View().page, velomar::burn::BurnPage::Error);
    EXPECT_FALSE(dialog.ErrorText().text().isEmpty());
    EXPECT_TRUE(dialog.TroubleShoot().isVisible());
    const auto& lines = Window().Log().Log().Lines();
    // At least one error line is drawn in the error colour.
    EXPECT_TRUE(std::ranges::any_of(lines, [](const velomar::burn::LogLine& line) {
        return line.kind == velomar::burn::LogKind::Error && line.Colour() == velomar::burn::kErrorColour;
    }));
    EXPECT_TRUE(Window().Log().isVisible());

    // While the eject is still retrying, the drive counts as busy.
    ASSERT_TRUE(Window().Eject().Busy());
    QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Window().OpenBurnDialog() == nullptr; }));
    // While busy, Burn Now only says so and opens no dialog.
    ASSERT_TRUE(Window().RunCommand(kBurnNow));
    ASSERT_FALSE(presenter_.shown.empty());
    EXPECT_EQ(presenter_.shown.back(), app::LangString(app::kTextDeviceBusy));
    EXPECT_EQ(Window().OpenBurnDialog(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !Window().Eject().Busy(); }));
}

// A recorder that takes the flush and only then reports that the burn
// failed: the error page with the recorder's words, never the success page.
TEST_F(BurnFlowTest, AWriteErrorReportedAfterTheFlushEndsOnTheErrorPage)
{
    OpenWith();
    AddByCommand({Tone("Deferred", 44100, 2, 3.0, 440)}, 1);
    ASSERT_TRUE(WaitIdle());
    // The recorder takes the flush and only afterwards reports the failure.
    ImageRecorder().SetProfile(drive::emulated::DriveProfile::DeferredError);
    auto& dialog = OpenBurnDialog();
    Burn(dialog, false, false, false);
    ASSERT_TRUE(WaitEnded(dialog));
    EXPECT_EQ(dialog.Session().View().page, velomar::burn::BurnPage::Error);
    EXPECT_NE(dialog.ErrorText().text().toStdString().find("Write error (03/0C/00)"), std::string::npos)
        << dialog.ErrorText().text().toStdString();
    // A failed burn leaves no image behind.
    EXPECT_FALSE(ImageRecorder().LastImage().has_value());
    QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return Window().OpenBurnDialog() == nullptr; }));
}

// A recorder that lists its write speeds is offered those, and the one
// chosen is what SET CD SPEED asks for and what the settings keep.
TEST_F(BurnFlowTest, TheSpeedListIsTheRecordersOwn)
{
    // The profile gives the recorder its own list of speeds, and BurnSpeed picks the starting
    // choice.
    OpenWith("[Misc]\nImageRecorderProfile=small-buffer-48x\n[GENERAL]\nBurnSpeed=2\n");
    AddByCommand({Tone("Fast", 44100, 2, 2.0, 440)}, 1);
    ASSERT_TRUE(WaitIdle());
    auto& dialog = OpenBurnDialog();
    QStringList offered;
    for (int i = 0; i < dialog.Speed().count(); ++i) {
        offered << dialog.Speed().itemText(i);
    }
    // Each rate is the speed times 176.4 kB/s, rounded; for example, 24 × 176.4 = 4233.6, which
    // becomes 4234.
    EXPECT_EQ(offered, (QStringList{"48x (8467 kB/s)", "40x (7056 kB/s)", "32x (5645 kB/s)", "24x (4234 kB/s)",
                                    "16x (2822 kB/s)", "8x (1411 kB/s)", "Max. Speed"}));
    EXPECT_EQ(dialog.Speed().currentIndex(), 5) << "4x asked for: the drive's slowest, 8x";
    // Index 3 is 24x.
    dialog.Speed().setCurrentIndex(3);
    Burn(dialog, false, false, false);
    ASSERT_TRUE(WaitEnded(dialog));
    EXPECT_EQ(dialog.Session().View().page, velomar::burn::BurnPage::Success);
    std::vector<int> asked;
    for (const auto& command : ImageRecorder().Log()) {
        // 0xBB is SET CD SPEED, and bytes 4 and 5 hold the write speed, most significant byte
        // first.
        if (command.cdb[0] == 0xBB) {
            asked.push_back(command.cdb[4] << 8 | command.cdb[5]);
        }
    }
    EXPECT_EQ(asked, std::vector<int>{4234});
    // The settings keep the kB/s that was asked for.
    EXPECT_EQ(Window().Settings().burnSpeedKb, 4234);
    EXPECT_EQ(Window().Settings().burnSpeed, 4) << "24x keeps 12x for a recorder without a list";
    QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return Window().OpenBurnDialog() == nullptr; }));
}

enum class CancelBy { Button, Escape, CloseBox };

struct CancelCase {
    // Names the test case, through the instantiation's name generator.
    const char* name;
    std::string settings;  // the settings file
    CancelBy by;
    // When true, the burn runs the level pass, which the LevelPass case cancels in.
    bool normalize;
    // The burn is where the case cancels it.
    std::function<bool(const velomar::burn::BurnView&)> reached;
    // The writer is inside a throttled drive command when cancelled, so the
    // workers take a while to end.
    bool driveHolds;
};

class CancelTest : public BurnFlowTest, public ::testing::WithParamInterface<CancelCase> {};

// Cancel signals the stop and returns: the page waits with "Please wait..."
// while a timer keeps firing, and shows "canceled" once the workers ended.
TEST_P(CancelTest, ShowsTheCancelledPageWhileTheWindowKeepsAnswering)
{
    // Each case opens with its own settings file, cancels in its own way, and cancels at the stage
    // its predicate waits for.
    const auto& param = GetParam();
    OpenWith(param.settings);
    AddByCommand({MakeWav("Long.wav", 40)}, 1);
    ASSERT_TRUE(WaitIdle());
    // Throttling slows each drive command, so the burn is still running when the predicate is met.
    ImageRecorder().SetThrottle(300);
    auto& dialog = OpenBurnDialog();
    Burn(dialog, false, param.normalize, false);
    ASSERT_TRUE(WaitUntil([&] { return param.reached(dialog.Session().View()); }))
        << dialog.Session().View().progressText << " " << static_cast<int>(dialog.Session().State());

    // The timer counts ticks while the test waits, which proves the window's event loop keeps
    // running after Cancel returns.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    switch (param.by) {
        case CancelBy::Button:
            QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
            break;
        case CancelBy::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case CancelBy::CloseBox:
            dialog.close();
            break;
    }
    // Cancel leaves the dialog open until the workers have ended.
    EXPECT_EQ(Window().OpenBurnDialog(), &dialog);
    ASSERT_TRUE(WaitUntil([&] { return dialog.Session().Ended(); }));
    EXPECT_EQ(dialog.Session().View().page, velomar::burn::BurnPage::Cancelled);
    // The stacked page shown is the one whose index equals the Cancelled page's value.
    EXPECT_EQ(dialog.Pages().currentIndex(), static_cast<int>(velomar::burn::BurnPage::Cancelled));
    if (param.driveHolds) {
        // A tick is required only where the writer is held inside a throttled command, because
        // that wait lasts long enough to see one.
        EXPECT_GT(ticks, 0);
    }
    // The throttle is lifted before closing, so the remaining drive commands, such as the eject
    // awaited below, run at full pace.
    ImageRecorder().SetThrottle(std::nullopt);
    QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Window().OpenBurnDialog() == nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return !Window().Eject().Busy(); }));
}

bool InPass(const velomar::burn::BurnView& view)
{
    return view.Mark(velomar::burn::BurnStage::Normalizing) == velomar::burn::StageMark::Current;
}

// The raw driver writes the lead-in itself and reports it.
bool InLeadIn(const velomar::burn::BurnView& view)
{
    return view.Mark(velomar::burn::BurnStage::TableOfContents) == velomar::burn::StageMark::Current &&
           !view.progressText.empty();
}

bool InData(const velomar::burn::BurnView& view)
{
    // A bar position above zero means track data has actually started flowing, not just that the
    // stage began.
    return view.Mark(velomar::burn::BurnStage::TrackData) == velomar::burn::StageMark::Current && view.barPosition > 0;
}

// Each case pairs a way of cancelling with a stage: the button during the level pass, the close
// box during the lead-in, and Escape during the data.
INSTANTIATE_TEST_SUITE_P(Stages, CancelTest,
                         ::testing::Values(CancelCase{"LevelPass", {}, CancelBy::Button, true, InPass, false},
                                           CancelCase{"LeadIn", "[GENERAL]\ndriver=2\n", CancelBy::CloseBox,
                                                      false, InLeadIn, true},
                                           CancelCase{"Data", {}, CancelBy::Escape, false, InData, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace velomar::ui::test
