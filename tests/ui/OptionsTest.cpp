// The options dialog on the real main window: Cancel writes nothing, each
// refused value keeps the dialog open on its field, a drive change while the
// drive is busy gives 165, OK selects the new recorder, the CD Reader page's
// format choice reaches the setting, and the device pane's double click opens
// the recorder's page.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "UiFixture.h"
#include "app/OptionsValues.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/discovery/DriveTransport.h"
#include "platform/Profile.h"
#include "support/FakeKernel.h"
#include "ui/Colours.h"
#include "ui/CommandTable.h"
#include "ui/options/ColourButton.h"
#include "ui/options/ColourPalette.h"
#include "ui/options/OptionsDialog.h"

namespace velomar::ui::test {
namespace {

using drive::test::DriveIdentity;
using drive::test::FakeKernel;
using drive::test::FakeNode;
using drive::test::PlainDrive;

// The first command byte that each fake writer's responder checks; a command starting with it goes
// to HeldEject, and every other command gets the plain drive's reply.
constexpr std::uint8_t kStartStopUnit = 0x1B;

// Holds the drive's START STOP UNIT until released, so an eject keeps the
// drive busy for as long as the test needs.
class HeldEject {
public:
    // Runs on whatever thread sends the command. It marks the command as reached and wakes
    // waiters, then blocks until Release sets released_, and only then answers Good. The wait's
    // predicate also covers a Release that came before the Hold, which then returns at once.
    drive::test::Reply Hold()
    {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        return drive::test::Good();
    }
    // Polled by the test through WaitUntil; taking the lock makes the read see the flag that Hold
    // set on the drive's thread.
    bool Reached()
    {
        std::lock_guard lock(mutex_);
        return reached_;
    }
    // Once released_ is set, every later Hold returns at once, so one Release frees the current
    // command and every later one.
    void Release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // reached_ is never cleared, so Reached stays true after the first held command.
    bool reached_ = false;
    bool released_ = false;
};

// Two fake writers sit at /dev/sr0 and /dev/sr1. The window is built only by OpenOverKernel, so a
// test that needs a settings file already present writes it first.
class OptionsTest : public MainWindowTest {
protected:
    OptionsTest()
    {
        // Target 0 is FIRST WRITER and target 1 is SECOND WRITER; the test that picks recorder
        // index 1 expects the status pane to read SECOND WRITER.
        for (int target = 0; target < 2; ++target) {
            FakeNode node;
            node.target = target;
            auto plain = PlainDrive(
                DriveIdentity{"MAKER", target == 0 ? "FIRST WRITER" : "SECOND WRITER", "1.0", true});
            // The empty check keeps a zero-length command from being read at cdb[0]. An eject
            // blocks in held_.Hold until the test or the destructor releases it.
            node.responder = [this, plain](const std::vector<std::uint8_t>& cdb) {
                return !cdb.empty() && cdb[0] == kStartStopUnit ? held_.Hold() : plain(cdb);
            };
            kernel_.Add("/dev/sr" + std::to_string(target), std::move(node));
        }
    }

    // The window and its drive command go before the kernel they use.
    ~OptionsTest() override
    {
        // Release comes before the window is reset, so a command still blocked in Hold gets its
        // reply before the window that sent it goes away.
        held_.Release();
        // The palette test never opens a window, so window_ can be empty here.
        if (window_) {
            window_->hide();
            window_.reset();
        }
    }

    // The main window over the fake kernel's two writers and the image recorder.
    void OpenOverKernel()
    {
        // home_ is passed twice and the data folder is the source tree's data, so the settings
        // file and device.txt both land in home_, where the tests read them.
        const platform::AppPaths paths{home_.Path(), std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data",
                                       home_.Path()};
        // The window calls this factory with its current settings and image recorder. It builds
        // the transport over kernel_ instead of real device nodes, so discovery sees the two fake
        // writers.
        auto overKernel = [this](const app::Settings& settings,
                                 std::shared_ptr<drive::EmulatedDrive> imageRecorder) {
            return drive::discovery::MakeDriveTransport(settings, std::move(imageRecorder), &presenter_,
                                                        kernel_);
        };
        window_ = std::make_unique<MainWindow>(
            MainWindowServices{paths, presenter_, dialogs_, store_, overKernel, nullptr, {}});
        window_->resize(1000, 600);
        window_->show();
        // One pass of the event loop lets the show and resize take effect before a test drives the
        // window.
        QApplication::processEvents();
    }

    // Runs `work` on the options dialog as soon as it is open; `open` opens it.
    void WithOptions(const std::function<void()>& open, const std::function<void(options::OptionsDialog&)>& work)
    {
        // The timer starts before open(). If open() runs the modal dialog's own event loop, the 5
        // ms poll still fires inside that loop and finds the dialog as the active modal widget.
        bool done = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = dynamic_cast<options::OptionsDialog*>(QApplication::activeModalWidget());
                dialog && !done) {
                // done is set and the timer stopped before work runs, so a tick during work that
                // spins events cannot run work a second time.
                done = true;
                poll.stop();
                work(*dialog);
                // A dialog still showing after work, because a value was refused or work only
                // looked, is rejected so open() can return. A dialog that work already closed is
                // left alone.
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            }
        });
        poll.start();
        open();
        // The assertion fails the test if the wait ends before the dialog was ever found.
        ASSERT_TRUE(WaitUntil([&] { return done; }));
    }

    void WithOptions(const std::function<void(options::OptionsDialog&)>& work)
    {
        // An ASSERT inside a lambda returns only from the lambda, so a failed RunCommand is
        // recorded, but the wait above still decides how WithOptions ends.
        WithOptions([this] { ASSERT_TRUE(window_->RunCommand(kOptions)); }, work);
    }

    // The control with this id must be a QLineEdit; likewise a QCheckBox and a QComboBox for the
    // two helpers below.
    static QLineEdit& EditOf(options::OptionsDialog& dialog, int id)
    {
        return *qobject_cast<QLineEdit*>(dialog.Control(id));
    }
    static QCheckBox& CheckOf(options::OptionsDialog& dialog, int id)
    {
        return *qobject_cast<QCheckBox*>(dialog.Control(id));
    }
    static QComboBox& ComboOf(options::OptionsDialog& dialog, int id)
    {
        return *qobject_cast<QComboBox*>(dialog.Control(id));
    }

    // The tests that expect nothing to be written check that this file does not exist at all.
    std::filesystem::path SettingsFile() const { return home_ / "Velomar.ini"; }

    FakeKernel kernel_;
    HeldEject held_;
};

// The file is written before the window opens, so the window loads it. Its comment line, the
// spaces around normalizeRatio and its section layout must all come back byte for byte after
// Cancel, which shows the file was neither rewritten nor reformatted.
TEST_F(OptionsTest, CancelLeavesTheSettingsFileAndDeviceReportByteIdentical)
{
    const std::string written =
        "; kept as the user wrote it\n[GENERAL]\nrecorder=0\nnormalizeRatio = 97\n\n"
        "[CDDB]\nServer=cddb.example\n[Reader]\nTempDir=/srv/music/tmp/\n";
    velomar::test::WriteFile(SettingsFile(), written);
    OpenOverKernel();
    // device.txt is read after opening, so whatever the window writes at start is the baseline,
    // and only the dialog's effect is compared.
    const auto deviceReport = velomar::test::ReadFile(home_ / "device.txt");
    WithOptions([](options::OptionsDialog& dialog) {
        // One change on each kind of control (edit, recorder combo, editable server combo,
        // checkbox), so a write caused by any of them would show up.
        EditOf(dialog, app::kNormalizeRatioEdit).setText(QStringLiteral("50"));
        ComboOf(dialog, app::kRecorderCombo).setCurrentIndex(1);
        ComboOf(dialog, app::kServerCombo).setEditText(QStringLiteral("elsewhere.example"));
        CheckOf(dialog, app::kUseAspiCheck).setChecked(true);
        dialog.reject();
    });
    EXPECT_EQ(velomar::test::ReadFile(SettingsFile()), written);
    EXPECT_EQ(velomar::test::ReadFile(home_ / "device.txt"), deviceReport);
    // 97 and cddb.example come from the file, so the in-memory settings kept what was loaded and
    // took none of the edits.
    EXPECT_EQ(window_->Settings().normalizeRatio, 97);
    EXPECT_EQ(window_->Settings().cddbServer, "cddb.example");
    // Index 0 is the recorder selected at start; the combo change to 1 must not reach the
    // transport.
    EXPECT_EQ(window_->RecorderState().Transport()->SelectedIndex(), 0);
}

// name labels failures, enter puts in the bad value, focused is the id of the control that must
// get focus, tab is the page the dialog must switch to, and named is a fragment the single message
// must contain.
struct RefusedEntry {
    const char* name;
    std::function<void(options::OptionsDialog&)> enter;
    int focused;
    int tab;
    const char* named;
};

TEST_F(OptionsTest, EachRefusedValueKeepsTheDialogOpenOnItsFieldAndWritesNothing)
{
    OpenOverKernel();
    // Refusals land on page 0 for the ratios, page 1 for the temporary folder and page 2 for the
    // proxy port; an empty folder is refused like a relative one.
    const RefusedEntry entries[] = {
        {"normalize to 0",
         [](options::OptionsDialog& d) { EditOf(d, app::kNormalizeRatioEdit).setText(QStringLiteral("0")); },
         app::kNormalizeRatioEdit, 0, "\"Normalize to\""},
        {"lower edge above upper edge",
         [](options::OptionsDialog& d) {
             // The lower edge is checked only with the advance check on, so it is ticked first; 98
             // above 80 is then refused on the lower edge's field.
             CheckOf(d, app::kNormalizeAdvanceCheck).setChecked(true);
             EditOf(d, app::kMinRatioEdit).setText(QStringLiteral("98"));
             EditOf(d, app::kMaxRatioEdit).setText(QStringLiteral("80"));
         },
         app::kMinRatioEdit, 0, "\"And lower than\" (98)"},
        {"relative temporary folder",
         [](options::OptionsDialog& d) { EditOf(d, app::kTempDirEdit).setText(QStringLiteral("Music/Temp")); },
         app::kTempDirEdit, 1, "\"Temporary Output Folder\""},
        {"empty temporary folder", [](options::OptionsDialog& d) { EditOf(d, app::kTempDirEdit).clear(); },
         app::kTempDirEdit, 1, "\"Temporary Output Folder\""},
        {"proxy port 70000",
         [](options::OptionsDialog& d) {
             CheckOf(d, app::kUseProxyCheck).setChecked(true);
             EditOf(d, app::kProxyPortEdit).setText(QStringLiteral("70000"));
         },
         app::kProxyPortEdit, 2, "\"Port\""},
    };
    for (const auto& entry : entries) {
        presenter_.shown.clear();
        WithOptions([&](options::OptionsDialog& dialog) {
            // Every run starts on page 3, which no entry expects, so the test shows that accept
            // itself moves to the page of the refused field.
            dialog.Tabs().setCurrentIndex(3);
            entry.enter(dialog);
            // A refused accept must leave the dialog visible, with no Outcome set and focus on the
            // refused control.
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible()) << entry.name;
            EXPECT_FALSE(dialog.Outcome()) << entry.name;
            EXPECT_EQ(dialog.Tabs().currentIndex(), entry.tab) << entry.name;
            EXPECT_EQ(dialog.focusWidget(), dialog.Control(entry.focused)) << entry.name;
        });
        // presenter_.shown is cleared at the start of each loop pass, so exactly one message is
        // expected per entry.
        ASSERT_EQ(presenter_.shown.size(), 1u) << entry.name;
        EXPECT_NE(presenter_.shown[0].find(entry.named), std::string::npos) << presenter_.shown[0];
        // The window opened without a settings file, so any refused accept that wrote one would
        // show here.
        EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << entry.name;
    }
}

TEST_F(OptionsTest, ADriveChangeWhileAnEjectRunsIsRefusedWith165AndLeavesTheTransport)
{
    OpenOverKernel();
    auto* transport = window_->RecorderState().Transport();
    // Eject sends START STOP UNIT, which blocks in held_.Hold; waiting for Reached makes sure the
    // command is in flight before DriveIsBusy is asked.
    ASSERT_TRUE(window_->RunCommand(kEject));
    ASSERT_TRUE(WaitUntil([&] { return held_.Reached(); }));
    ASSERT_TRUE(window_->DriveIsBusy());

    // Four separate changes, each touching the drive setup: kUseAspiCheck, the image recorder
    // check, the recorder combo and driver combo index 2. Each is refused on its own.
    const std::function<void(options::OptionsDialog&)> driveChanges[] = {
        [](options::OptionsDialog& d) { CheckOf(d, app::kUseAspiCheck).setChecked(true); },
        [](options::OptionsDialog& d) { CheckOf(d, app::kImageRecorderCheck).setChecked(false); },
        [](options::OptionsDialog& d) { ComboOf(d, app::kRecorderCombo).setCurrentIndex(1); },
        [](options::OptionsDialog& d) { ComboOf(d, app::kDriverCombo).setCurrentIndex(2); },
    };
    for (const auto& change : driveChanges) {
        presenter_.shown.clear();
        WithOptions([&](options::OptionsDialog& dialog) {
            change(dialog);
            dialog.accept();
            // The refused dialog stays open; WithOptions rejects it afterwards, so the next change
            // starts from the stored settings.
            EXPECT_TRUE(dialog.isVisible());
        });
        ASSERT_EQ(presenter_.shown.size(), 1u);
        // The single message is exactly the device-busy text.
        EXPECT_EQ(presenter_.shown[0], app::LangString(app::kTextDeviceBusy));
    }
    // The same transport pointer shows that no refused change rebuilt the transport.
    EXPECT_EQ(window_->RecorderState().Transport(), transport);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));

    held_.Release();
    // After the release the eject completes, and the test waits until the window reports the drive
    // idle before trying again.
    ASSERT_TRUE(WaitUntil([&] { return !window_->DriveIsBusy(); }));
    // The same kind of change that was refused is now applied: the dialog closes, the transport is
    // replaced, the image recorder is dropped and Misc/ImageRecorder is written as 0.
    WithOptions([](options::OptionsDialog& dialog) {
        CheckOf(dialog, app::kImageRecorderCheck).setChecked(false);
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible()) << "the drive is idle again";
    });
    EXPECT_NE(window_->RecorderState().Transport(), transport);
    EXPECT_EQ(window_->RecorderState().ImageRecorder(), nullptr);
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "Misc", "ImageRecorder", -1), 0);
}

TEST_F(OptionsTest, OkSelectsTheNewRecorderAndWritesBothFiles)
{
    OpenOverKernel();
    ASSERT_EQ(window_->RecorderState().Transport()->SelectedIndex(), 0);
    WithOptions([](options::OptionsDialog& dialog) {
        // The combo holds three entries over this kernel; index 1 is the second writer, as the
        // status text below shows.
        ASSERT_EQ(ComboOf(dialog, app::kRecorderCombo).count(), 3);
        ComboOf(dialog, app::kRecorderCombo).setCurrentIndex(1);
        dialog.accept();
        EXPECT_EQ(dialog.Outcome(), drive::discovery::OptionsOutcome::Applied);
    });
    EXPECT_EQ(window_->RecorderState().Transport()->SelectedIndex(), 1);
    // Pane 0 joins the fake identity's vendor and model with two spaces.
    EXPECT_EQ(window_->StatusPane(0).text().toStdString(), "Device: MAKER  SECOND WRITER");
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "GENERAL", "recorder", -1), 1);
    // For recorder index 1 the settings file holds recorder=1, while device.txt records Device=2
    // under its Current section.
    EXPECT_NE(velomar::test::ReadFile(home_ / "device.txt").find("[Current]\nDevice=2\n"), std::string::npos);
}

TEST_F(OptionsTest, TheReaderPagesRipControlsReachTheSettingsAndTheFile)
{
    OpenOverKernel();
    WithOptions([](options::OptionsDialog& dialog) {
        // Page 1 holds the reader controls, the same page the temporary folder's refusal switches
        // to.
        dialog.Tabs().setCurrentIndex(1);
        auto& offset = *qobject_cast<QSpinBox*>(dialog.Control(app::kReadOffsetEdit));
        EXPECT_TRUE(CheckOf(dialog, app::kSecureReadCheck).isChecked());
        EXPECT_FALSE(CheckOf(dialog, app::kOwnReadOffsetCheck).isChecked());
        // The offset box is disabled while OwnReadOffset is off; ticking the check enables it.
        EXPECT_FALSE(offset.isEnabled());
        EXPECT_TRUE(CheckOf(dialog, app::kAccurateRipCheck).isChecked());
        EXPECT_EQ(EditOf(dialog, app::kAccurateRipUrlEdit).text().toStdString(),
                  "http://www.accuraterip.com/accuraterip/");

        CheckOf(dialog, app::kSecureReadCheck).setChecked(false);
        CheckOf(dialog, app::kOwnReadOffsetCheck).setChecked(true);
        EXPECT_TRUE(offset.isEnabled());
        offset.setValue(-667);
        // The URL is typed with a leading and a trailing space; the stored value must have both
        // trimmed.
        EditOf(dialog, app::kAccurateRipUrlEdit).setText(QStringLiteral(" http://127.0.0.1:8080/ar/ "));
        CheckOf(dialog, app::kAccurateRipCheck).setChecked(false);
        // Unticking AccurateRip disables the URL field, yet the trimmed URL is still stored on OK.
        EXPECT_FALSE(EditOf(dialog, app::kAccurateRipUrlEdit).isEnabled());
        // Beyond ten sectors either way the box stops.
        offset.setValue(-9000);
        EXPECT_EQ(offset.value(), -app::kMaxReadOffsetSamples);
        // The offset goes back to -667 after the clamp probe, so the stored value is the one
        // checked below.
        offset.setValue(-667);
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
    });
    const app::Settings& settings = window_->Settings();
    // Every choice is checked twice: in the window's settings and in the file's Reader and
    // AccurateRip sections.
    EXPECT_EQ(settings.secureRead, 0);
    EXPECT_EQ(settings.ownReadOffset, 1);
    EXPECT_EQ(settings.readOffset, -667);
    EXPECT_EQ(settings.accurateRipLookup, 0);
    EXPECT_EQ(settings.accurateRipUrl, "http://127.0.0.1:8080/ar/");
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "Reader", "SecureRead", -1), 0);
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "Reader", "OwnReadOffset", -1), 1);
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "Reader", "ReadOffset", 0), -667);
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "AccurateRip", "Lookup", -1), 0);

    // Opened again, the page shows what was kept.
    WithOptions([](options::OptionsDialog& dialog) {
        EXPECT_FALSE(CheckOf(dialog, app::kSecureReadCheck).isChecked());
        EXPECT_TRUE(CheckOf(dialog, app::kOwnReadOffsetCheck).isChecked());
        EXPECT_EQ(qobject_cast<QSpinBox*>(dialog.Control(app::kReadOffsetEdit))->value(), -667);
        EXPECT_FALSE(CheckOf(dialog, app::kAccurateRipCheck).isChecked());
    });
}

TEST_F(OptionsTest, TheCdReaderPagesFormatChoiceReachesTheSettingAndIsShownAgain)
{
    OpenOverKernel();
    // The format combo has no control id here, so it is looked up by its object name.
    const auto formatOf = [](options::OptionsDialog& dialog) -> QComboBox& {
        auto* format = dialog.findChild<QComboBox*>(QStringLiteral("extractFormat"));
        EXPECT_NE(format, nullptr);
        return *format;
    };
    WithOptions([&](options::OptionsDialog& dialog) {
        EXPECT_EQ(formatOf(dialog).currentText(), QStringLiteral("WAV")) << "WAV unless chosen";
        // findText picks FLAC by its label, so the test does not depend on the combo's order; FLAC
        // is stored as 1 and WAV as 0.
        formatOf(dialog).setCurrentIndex(formatOf(dialog).findText(QStringLiteral("FLAC")));
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(window_->Settings().extractFormat, 1);
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "Reader", "ExtractFormat", -1), 1);
    // Reopening shows FLAC again, and switching back proves the value goes both ways into the
    // setting and the file.
    WithOptions([&](options::OptionsDialog& dialog) {
        EXPECT_EQ(formatOf(dialog).currentText(), QStringLiteral("FLAC"));
        formatOf(dialog).setCurrentIndex(formatOf(dialog).findText(QStringLiteral("WAV")));
        dialog.accept();
    });
    EXPECT_EQ(window_->Settings().extractFormat, 0);
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "Reader", "ExtractFormat", -1), 0);
}

// Levelling by loudness: the mode, the target and the tags reach the settings
// and the file; the ratios answer only for peaks, the target only for loudness.
TEST_F(OptionsTest, TheWriterPagesLevellingReachesTheSettingsAndEnablesItsOwnControls)
{
    OpenOverKernel();
    // Looks a control up by object name; a failure names the missing one.
    const auto child = [](options::OptionsDialog& dialog, const char* name) {
        auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    };
    WithOptions([&](options::OptionsDialog& dialog) {
        auto* mode = qobject_cast<QComboBox*>(child(dialog, "normalizeMode"));
        auto* target = qobject_cast<QSpinBox*>(child(dialog, "loudnessTarget"));
        auto* tags = qobject_cast<QCheckBox*>(child(dialog, "useReplayGain"));
        // Index 0 (by peak) and a -18 target are what the dialog shows before anything is chosen.
        EXPECT_EQ(mode->currentIndex(), 0) << "by peak unless chosen";
        EXPECT_EQ(target->value(), -18);
        EXPECT_TRUE(EditOf(dialog, app::kNormalizeRatioEdit).isEnabled());
        EXPECT_FALSE(target->isEnabled());
        // Mode index 2 is a loudness mode here: the ratio edit and the advance check go disabled,
        // while the target and the tags are enabled.
        mode->setCurrentIndex(2);
        EXPECT_FALSE(EditOf(dialog, app::kNormalizeRatioEdit).isEnabled());
        EXPECT_FALSE(CheckOf(dialog, app::kNormalizeAdvanceCheck).isEnabled());
        EXPECT_TRUE(target->isEnabled());
        EXPECT_TRUE(tags->isEnabled());
        target->setValue(-23);
        tags->setChecked(false);
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(window_->Settings().normalizeMode, 2);
    EXPECT_EQ(window_->Settings().loudnessTarget, -23);
    EXPECT_EQ(window_->Settings().useReplayGain, 0);
    // NormalizeMode and LoudnessTarget are stored under MISC; the tag choice is checked only in
    // the settings.
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "MISC", "NormalizeMode", -1), 2);
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "MISC", "LoudnessTarget", 0), -23);
    WithOptions([&](options::OptionsDialog& dialog) {
        EXPECT_EQ(qobject_cast<QComboBox*>(child(dialog, "normalizeMode"))->currentIndex(), 2) << "shown again";
        EXPECT_EQ(qobject_cast<QSpinBox*>(child(dialog, "loudnessTarget"))->value(), -23);
    });
}

// The service answers only queries that carry an address: the page says so
// while the field is empty.
TEST_F(OptionsTest, TheCddbPageNotesAMissingEmailAddress)
{
    OpenOverKernel();
    WithOptions([&](options::OptionsDialog& dialog) {
        auto* note = dialog.findChild<QLabel*>(QStringLiteral("emailNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text().toStdString(), app::LangString(app::kTextCddbEmailNote));
        // Any non-blank address hides the note; an address of spaces only counts as empty and
        // shows it again.
        EditOf(dialog, app::kEmailEdit).setText(QStringLiteral("jane@example.org"));
        EXPECT_TRUE(note->isHidden());
        EditOf(dialog, app::kEmailEdit).setText(QStringLiteral("  "));
        EXPECT_FALSE(note->isHidden());
    });
}

TEST_F(OptionsTest, NewListColoursRepaintTheList)
{
    OpenOverKernel();
    // No Skins comes first, so the list paints from its palette colours rather than a skin
    // texture, and the new background shows as palette Base.
    ASSERT_TRUE(window_->RunCommand(kNoSkins));
    WithOptions([](options::OptionsDialog& dialog) {
        dialog.Tabs().setCurrentIndex(3);
        auto* button = dynamic_cast<options::ColourButton*>(dialog.Control(app::kBackgroundColourButton));
        ASSERT_NE(button, nullptr);
        // 0x0000FF is written unchanged to BackgroundColor but paints as QColor(255, 0, 0), so the
        // stored value keeps red in its low byte.
        button->SetColour(0x0000FF);
        dialog.accept();
    });
    EXPECT_EQ(window_->TrackList().palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(platform::ReadProfileInt(SettingsFile(), "MISC", "BackgroundColor", -1), 0x0000FF);
}

TEST_F(OptionsTest, TheDevicePanesDoubleClickOpensTheRecordersPage)
{
    OpenOverKernel();
    int tab = -1;
    // The opener double-clicks status pane 0 instead of running the command, and work only records
    // which page is current.
    WithOptions([&] { QTest::mouseDClick(&window_->StatusPane(0), Qt::LeftButton); },
                [&](options::OptionsDialog& dialog) { tab = dialog.Tabs().currentIndex(); });
    // Page 0 is the page the device pane opens.
    EXPECT_EQ(tab, 0);
}

TEST_F(OptionsTest, ThePaletteHoldsTheTwentySystemColoursAndGivesTheOneChosen)
{
    // No window is needed. Built with white as its colour, the palette is counted by its tool
    // buttons, so it must hold exactly its 20 cells and no other tool button.
    options::ColourPalette palette(0xFFFFFF);
    const auto cells = palette.findChildren<QToolButton*>();
    ASSERT_EQ(cells.size(), 20);
    // Cells are chosen by index; Chosen must hold a value before it is dereferenced.
    palette.ChooseCell(9);
    ASSERT_TRUE(palette.Chosen());
    EXPECT_EQ(ColourFromColorRef(*palette.Chosen()), QColor(166, 202, 240));
}

}  // namespace
}  // namespace velomar::ui::test
