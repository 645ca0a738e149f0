// velomar-cli cover: the default cover of a CD layout printed into a PDF file,
// as the cover dialog's Print... prints it: the same blocks, picture, place on
// the page and drawing code. Qt draws on its offscreen platform, so no display
// is needed.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TerminalLayout.h"
#include "cli/TerminalPresenter.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/cover/DefaultItems.h"
#include "ui/cover/CoverPaint.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace velomar::cli {
namespace {

// What QPrinter gives a PDF in its high resolution.
constexpr int kPdfResolution = 1200;
// RunCover indexes the list DefaultCoverItems returns with these, so --title replaces the text of
// item 0 and --artist that of item 1; that list must hold at least two items.
constexpr std::size_t kTitleItem = 0;
constexpr std::size_t kArtistItem = 1;

// An empty optional, or an empty pdf path, means the option was not given; sources keeps the
// non-option arguments in the order they came.
struct CoverOptions {
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::filesystem::path> picture;
    std::filesystem::path pdf;
    std::vector<std::filesystem::path> sources;
};

// Every argument starting with "--" takes the next argument as its value, even one that itself
// starts with "--"; all others are sources. Example: "a.mp3 --pdf out.pdf b.m3u" gives sources
// {a.mp3, b.m3u} and pdf out.pdf. An unknown option, a repeated one, an option with no value after
// it, or a missing --pdf or source gives nullopt.
std::optional<CoverOptions> ParseCoverOptions(std::span<const std::string_view> args)
{
    CoverOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto arg = args[i];
        if (!arg.starts_with("--")) {
            options.sources.emplace_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) {
            return std::nullopt;
        }
        const auto value = args[++i];
        if (arg == "--title" && !options.title) {
            options.title = std::string(value);
        } else if (arg == "--artist" && !options.artist) {
            options.artist = std::string(value);
        } else if (arg == "--picture" && !options.picture) {
            options.picture = std::filesystem::path(value);
        } else if (arg == "--pdf" && options.pdf.empty() && !value.empty()) {
            options.pdf = std::filesystem::path(value);
        } else {
            return std::nullopt;
        }
    }
    if (options.pdf.empty() || options.sources.empty()) {
        return std::nullopt;
    }
    return options;
}

// Returns the failure code so that callers can write `return Fail(...)`.
int Fail(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    return kExitFailure;
}

// The PDF goes to a file beside the target, renamed into place only when
// whole: a failed print leaves no half-written file and keeps an old one.
int WritePdf(const CoverOptions& options, const layout::cover::CoverSettings& settings, const QImage& picture,
             const std::vector<layout::cover::CoverItem>& items)
{
    QSaveFile file(QFile::decodeName(options.pdf.c_str()));
    const auto failed = [&options] {
        return Fail(app::LangFormat(app::kTextCoverNotPrinted, {options.pdf.string()}));
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return failed();
    }
    QPdfWriter writer(&file);
    writer.setResolution(kPdfResolution);
    // Zero margins, so the page layout itself adds no offset to where PrintCoverPage places the
    // cover.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(QString::fromLatin1(ui::cover::kCoverDocumentName));
    writer.setCreator(QStringLiteral("Velomar"));
    // The rename is done only after the page was drawn without error; on either failure commit is
    // never reached and the uncommitted QSaveFile drops its temporary file, leaving any earlier
    // PDF untouched.
    if (!ui::cover::PrintCoverPage(writer, settings, picture, items) || !file.commit()) {
        return failed();
    }
    return kExitSuccess;
}

int RunCover(std::span<const std::string_view> args)
{
    const auto options = ParseCoverOptions(args);
    if (!options) {
        return UsageError(
            "usage: velomar-cli cover [--title T] [--artist A] [--picture IMG] --pdf OUT.pdf FILE|PLAYLIST...");
    }
    const auto session = StartSession();
    TerminalPresenter presenter(false);
    const auto gathered = GatherLayout(options->sources, session.settings, presenter);
    // Every source failure is printed before giving up, so one run reports all unreadable files at
    // once.
    for (const auto& failure : gathered.failures) {
        std::fprintf(stderr, "%s\n", failure.c_str());
    }
    if (!gathered.failures.empty()) {
        return kExitFailure;
    }
    auto items = layout::cover::DefaultCoverItems(layout::cover::CheckedTitles(*gathered.layout));
    if (options->title) {
        items[kTitleItem].text = *options->title;
    }
    if (options->artist) {
        items[kArtistItem].text = *options->artist;
    }
    // A --picture path only replaces the default picture path; the picture itself is loaded after
    // the application exists.
    auto settings = layout::cover::DefaultCoverSettings(session.paths.dataFolder);
    if (options->picture) {
        settings.picturePath = *options->picture;
    }

    // This command alone draws, always offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so both must outlive it; they share its
    // scope here, and name is a writable array because argv needs char*.
    int argc = 1;
    char name[] = "velomar-cli";
    char* argv[] = {name, nullptr};
    // Constructed after the environment variable is set so the offscreen platform is the one
    // chosen, and before any QImage is loaded or drawn.
    const QGuiApplication application(argc, argv);
    const QImage picture = ui::cover::LoadCoverPicture(settings.picturePath);
    // A picture that cannot be read is only reported when the user named it, and printing goes on
    // with the null image either way.
    if (picture.isNull() && options->picture) {
        std::fprintf(stderr, "%s\n",
                     app::LangFormat(app::kTextCoverPictureUnreadable, {options->picture->string()}).c_str());
    }
    return WritePdf(*options, settings, picture, items);
}

const CommandRegistration kCover{
    "cover", "print the cover of a CD layout (MP3 and WAV files, playlists) into a PDF file", RunCover};

}  // namespace
}  // namespace velomar::cli
