/*
 * Builds a cover editor from default items for the checked titles, default settings from the data
 * folder, and the picture those settings name, and hands all three to a preview. The radio groups,
 * the edge box and the command buttons each change settings_, picture_ or editor_ and then call
 * preview_->Refresh. Every chooser (text, font, colour, picture, printer) goes through the
 * CoverDialogs interface in services_, and each one's cancel leaves everything as it was. Print
 * sends the current settings, picture and items to PrintCoverPage and, when that fails, names the
 * output file or printer in a message.
 */
#include "ui/cover/CoverDialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/Localize.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/cover/CoverGeometry.h"
#include "layout/cover/DefaultItems.h"
#include "ui/FileDialogs.h"
#include "ui/Localize.h"
#include "ui/cover/CoverPaint.h"

namespace velomar::ui::cover {
namespace {

using layout::cover::HorizontalAlign;
using layout::cover::PictureSize;
using layout::cover::VerticalAlign;

QFont DialogFontOf(const layout::cover::CoverItem& item)
{
    // The Qt font is built at the item's pixel height, and then the point size is set from
    // pointSize in tenths: 120 gives 12.0 pt.
    QFont font = ToQFont(item.font, item.font.pixelHeight);
    font.setPointSizeF(item.pointSize / 10.0);
    return font;
}

}  // namespace

// The members are initialised in declaration order, and each one here relies on the one before it:
// settings_ needs services_.dataFolder, and picture_ needs settings_.picturePath.
CoverDialog::CoverDialog(CoverDialogServices services, const std::vector<std::string>& checkedTitles,
                         QWidget* parent)
    : SectionDialog(kCoverSection, QStringLiteral("Print CD Label"), parent),
      services_(std::move(services)),
      settings_(layout::cover::DefaultCoverSettings(services_.dataFolder)),
      picture_(LoadCoverPicture(settings_.picturePath)),
      editor_(layout::cover::DefaultCoverItems(checkedTitles), layout::cover::PreviewRect())
{
    preview_ = new CoverPreview(editor_, settings_, picture_, this);
    SetControlId(*preview_, kPreviewId);
    // The preview asks, through this callback, for its selected text to be edited.
    preview_->SetOnEditText([this] { EditSelectedText(); });

    auto* controls = new QVBoxLayout;
    // The order of ids matters: each radio's group id is its index, which ReadPlacement casts to
    // the enum, so the first entry is value 0.
    controls->addWidget(BuildRadioGroup(kPictureSizeFrameId, "Picture Size",
                                        {kFitToWidthId, kFitToHeightId, kOriginalSizeId},
                                        {"Fit to width", "Fit to height", "Original Size"}, pictureSize_));
    controls->addWidget(BuildRadioGroup(kHorizontalFrameId, "Horizontal Align",
                                        {kAlignLeftId, kAlignCentreId, kAlignRightId}, {"Left", "Center", "Right"},
                                        horizontal_));
    controls->addWidget(BuildRadioGroup(kVerticalFrameId, "Vertical Align",
                                        {kAlignTopId, kAlignMiddleId, kAlignBottomId}, {"Top", "Center", "Bottom"},
                                        vertical_));
    drawEdge_ = new QCheckBox(QStringLiteral("Draw Edge"), this);
    drawEdge_->setChecked(settings_.drawEdge);
    SetControlId(*drawEdge_, kDrawEdgeId);
    connect(drawEdge_, &QCheckBox::toggled, this, [this](bool checked) {
        settings_.drawEdge = checked;
        preview_->Refresh();
    });
    controls->addWidget(drawEdge_);

    backgroundMenu_ = new QMenu(this);
    auto* image = backgroundMenu_->addAction(QStringLiteral("Use Background Image..."));
    SetCommandId(*image, kUseBackgroundImage);
    connect(image, &QAction::triggered, this, [this] { UseBackgroundImage(); });
    auto* colour = backgroundMenu_->addAction(QStringLiteral("Use Background Color..."));
    SetCommandId(*colour, kUseBackgroundColour);
    connect(colour, &QAction::triggered, this, [this] { UseBackgroundColour(); });

    const std::array<std::pair<int, const char*>, 5> buttons{{{kInsertTextId, "Insert Text"},
                                                              {kSelectBackgroundId, "Select Background"},
                                                              {kFontId, "Font..."},
                                                              {kPrintId, "Print..."},
                                                              {kCloseId, "Close"}}};
    controls->addStretch();
    for (const auto& [id, label] : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(label), this);
        // Without auto-default, a focused button does not take Enter from the preview.
        button->setAutoDefault(false);
        SetControlId(*button, id);
        // Recorded by id for Button and Radio; emplace keeps the first control if an id repeats.
        controls_.emplace(id, button);
        controls->addWidget(button);
    }
    // This button opens the image-or-colour menu instead of running a command.
    Button(kSelectBackgroundId).setMenu(backgroundMenu_);
    connect(&Button(kInsertTextId), &QPushButton::clicked, this, [this] { InsertText(); });
    connect(&Button(kFontId), &QPushButton::clicked, this, [this] { ChangeFont(); });
    connect(&Button(kPrintId), &QPushButton::clicked, this, [this] { Print(); });
    connect(&Button(kCloseId), &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(preview_, 0, Qt::AlignTop);
    layout->addLayout(controls);
    setWindowTitle(QStringLiteral("Print CD Label"));
    Relabel();
    // Keyboard input starts on the preview, where the texts are moved and edited.
    preview_->setFocus();
}

QWidget* CoverDialog::BuildRadioGroup(int frameId, const char* title, std::array<int, 3> ids,
                                      std::array<const char*, 3> labels, QButtonGroup*& group)
{
    auto* frame = new QGroupBox(QString::fromLatin1(title), this);
    SetControlId(*frame, frameId);
    // The group is a child of its frame and is freed with it.
    group = new QButtonGroup(frame);
    auto* column = new QVBoxLayout(frame);
    for (std::size_t index = 0; index < ids.size(); ++index) {
        auto* radio = new QRadioButton(QString::fromLatin1(labels[index]), frame);
        SetControlId(*radio, ids[index]);
        controls_.emplace(ids[index], radio);
        // The first button of each group starts checked, so checkedId is never -1 once a button
        // has been clicked.
        radio->setChecked(index == 0);
        group->addButton(radio, static_cast<int>(index));
        column->addWidget(radio);
    }
    // idClicked fires only on clicks, not on the setChecked above.
    connect(group, &QButtonGroup::idClicked, this, [this] { ReadPlacement(); });
    return frame;
}

// The three choices are read back from the radio buttons whichever was clicked.
void CoverDialog::ReadPlacement()
{
    settings_.pictureSize = static_cast<PictureSize>(pictureSize_->checkedId());
    settings_.horizontal = static_cast<HorizontalAlign>(horizontal_->checkedId());
    settings_.vertical = static_cast<VerticalAlign>(vertical_->checkedId());
    preview_->Refresh();
}

QRadioButton& CoverDialog::Radio(int id)
{
    // at throws std::out_of_range for an id not in controls_.
    return *static_cast<QRadioButton*>(controls_.at(id));
}

QPushButton& CoverDialog::Button(int id)
{
    return *static_cast<QPushButton*>(controls_.at(id));
}

void CoverDialog::InsertText()
{
    // Opens with empty text; cancelling returns nothing and inserts nothing. A new item takes
    // settings_.insertFont.
    if (const auto text = services_.dialogs.EditText(this, {})) {
        editor_.Insert(*text, settings_.insertFont);
        preview_->Refresh();
    }
}

void CoverDialog::EditSelectedText()
{
    // With several items selected, only the first is edited.
    const auto selected = editor_.FirstSelected();
    if (!selected) {
        return;
    }
    if (const auto text = services_.dialogs.EditText(this, editor_.Items()[*selected].text)) {
        editor_.ReplaceText(*selected, *text);
        preview_->Refresh();
    }
}

void CoverDialog::ChangeFont()
{
    const auto selected = editor_.FirstSelected();
    if (!selected) {
        app::LangMessageBox(services_.presenter, app::kTextSelectTextFirst,
                            {app::MessageButtons::Ok, app::MessageIcon::Information});
        return;
    }
    const auto& item = editor_.Items()[*selected];
    const auto chosen = services_.dialogs.ChooseFont(this, DialogFontOf(item), ToQColor(item.colour));
    if (!chosen) {
        return;
    }
    // The point size stored with the item comes from the chosen font, not from the item's old
    // size.
    editor_.SetFont(*selected, FromQFont(chosen->font), FromQColor(chosen->colour), PointSizeOf(chosen->font));
    preview_->Refresh();
}

void CoverDialog::UseBackgroundImage()
{
    const auto chosen = services_.dialogs.ChoosePicture(this, settings_.picturePath,
                                                        QtFilters(app::LangString(app::kTextPictureFilter)));
    if (!chosen) {
        return;
    }
    settings_.picturePath = *chosen;
    picture_ = LoadCoverPicture(*chosen);
    // The background colour stays in settings_, but the picture is drawn instead.
    settings_.usePicture = true;
    preview_->Refresh();
}

void CoverDialog::UseBackgroundColour()
{
    const auto chosen = services_.dialogs.ChooseColour(this, ToQColor(settings_.background));
    if (!chosen) {
        return;
    }
    settings_.background = FromQColor(*chosen);
    // picture_ stays loaded but is no longer used as the background.
    settings_.usePicture = false;
    preview_->Refresh();
}

void CoverDialog::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLatin1(kCoverDocumentName));
    printer.setCreator(QStringLiteral("Velomar"));
    // A single page, 1 to 1, matching the range the printer dialog allows.
    printer.setFromTo(1, 1);
    if (!services_.dialogs.SetUpPrinter(this, printer)) {
        return;
    }
    if (!PrintCoverPage(printer, settings_, picture_, editor_.Items())) {
        // When printing went to a file, the message names that file; otherwise it names the
        // printer.
        const auto where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        services_.presenter.Show(app::LangFormat(app::kTextCoverNotPrinted, {where.toStdString()}), "Velomar",
                                 {app::MessageButtons::Ok, app::MessageIcon::Stop});
    }
}

void CoverDialog::Relabel()
{
    SectionDialog::Relabel();
    // The background menu's entries take their texts from the cover menu section.
    LocalizeMenuCommands(*backgroundMenu_, app::kCoverMenuSection);
}

}  // namespace velomar::ui::cover
