// The checks before a burn: a ready drive with a blank disc, and a layout
// that fits it.
#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/session/BurnSession.h"
#include "burn/session/CapacityRule.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/ScsiTransport.h"

namespace velomar::burn {
namespace {

constexpr app::MessageBoxStyle kRetryStyle{app::MessageButtons::RetryCancel, app::MessageIcon::Warning};
constexpr app::MessageBoxStyle kStopStyle{app::MessageButtons::Ok, app::MessageIcon::Stop};

// What the user can do about a disc that is not blank: erase a CD-RW, and
// take another disc for a CD-R, whatever is on it.
app::TextId NotBlankText(const drive::mmc::DiscState& disc)
{
    // Order matters: an erasable disc gets the erase advice even when its session is open or it is
    // appendable.
    if (disc.erasable) {
        return app::kTextRewritableNotBlank;
    }
    if (disc.SessionOpen()) {
        return app::kTextDiscSessionOpen;
    }
    if (disc.status == drive::mmc::DiscStatus::Appendable) {
        return app::kTextDiscAppendable;
    }
    return app::kTextInsertBlank;
}

}  // namespace

bool BurnSession::CheckDisc()
{
    auto& transport = *recorder_.transport;
    // Repeats until the drive is ready with a blank disc or the user declines a retry; each pass
    // tests readiness again, since the disc may have been changed.
    for (;;) {
        drive::mmc::ReadyOutcome ready;
        OnDrive([&] { ready = drive::mmc::TestReady(transport); });
        if (ready.end == drive::mmc::ReadyEnd::Failed) {
            const std::string words = drive::mmc::FailureWords(ready);
            // An empty failure description is shown as "?".
            presenter_.Show(app::LangFormat(app::kTextDriveProblem, {words.empty() ? std::string("?") : words}),
                            "Velomar", kStopStyle);
            return false;
        }
        if (ready.end != drive::mmc::ReadyEnd::Ready) {
            if (app::LangMessageBox(presenter_, app::kTextNotReady, kRetryStyle) !=
                app::MessageAnswer::Retry) {
                return false;
            }
            continue;
        }
        std::optional<drive::mmc::DiscState> disc;
        OnDrive([&] { disc = drive::mmc::ReadDiscState(transport); });
        if (!disc) {
            app::LangMessageBox(presenter_, app::kTextDiscInformationError, kStopStyle);
            return false;
        }
        if (disc->blank) {
            // A blank disc ends the loop, and its reported capacity decides the rest.
            return CheckCapacity(disc->capacitySectors);
        }
        // The disc is ejected before the question, so another can be put in before choosing Retry.
        OnDrive([&] { drive::mmc::EjectAndRelease(transport); });
        if (app::LangMessageBox(presenter_, NotBlankText(*disc), kRetryStyle) != app::MessageAnswer::Retry) {
            return false;
        }
    }
}

bool BurnSession::CheckCapacity(std::int64_t discSectors)
{
    // The layout is refused if it exceeds the disc's reported sectors. If it fits those but
    // exceeds the standard 74- or 80-minute size, the user is asked about over-burning.
    switch (JudgeCapacity(layout_.discBytes, discSectors)) {
        case CapacityVerdict::Refuse:
            app::LangMessageBox(presenter_, app::kTextDiscTooSmall, kStopStyle);
            return false;
        case CapacityVerdict::AskOverBurn:
            return app::LangMessageBox(presenter_, app::kTextOverBurn,
                                       {app::MessageButtons::YesNo, app::MessageIcon::Question}) ==
                   app::MessageAnswer::Yes;
        case CapacityVerdict::Go:
            return true;
    }
    // Reached only for a value outside the three verdicts.
    return false;
}

}  // namespace velomar::burn
