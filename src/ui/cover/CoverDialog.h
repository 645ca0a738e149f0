#pragma once
// "Print CD Label": the front cover of the disc's case, built from the
// layout's checked tracks each time the dialog opens. Blocks of text float
// over a picture or a colour; they are moved, edited, restyled, added and
// deleted on the preview, and the cover prints 20 mm from the paper's
// corner. Nothing of it is kept when the dialog closes.
#include <QButtonGroup>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "layout/cover/CoverEditor.h"
#include "layout/cover/CoverModel.h"
#include "ui/SectionDialog.h"
#include "ui/cover/CoverDialogs.h"
#include "ui/cover/CoverPreview.h"

namespace velomar::ui::cover {

inline constexpr std::string_view kCoverSection = "COVER_DIALOG";

enum CoverControlId : int {
    kPreviewId = 1202,
    kFitToWidthId = 1203,
    kFitToHeightId = 1204,
    kOriginalSizeId = 1205,
    kAlignLeftId = 1206,
    kAlignCentreId = 1207,
    kAlignRightId = 1208,
    kAlignTopId = 1209,
    kAlignMiddleId = 1210,
    kAlignBottomId = 1211,
    kSelectBackgroundId = 1212,
    kFontId = 1213,
    kPrintId = 1214,
    kInsertTextId = 1215,
    kDrawEdgeId = 1217,
    kPictureSizeFrameId = 1218,
    kHorizontalFrameId = 1219,
    kVerticalFrameId = 1220,
    kCloseId = 1186,
};

enum CoverMenuCommand : int {
    kUseBackgroundImage = 32823,
    kUseBackgroundColour = 32824,
};

struct CoverDialogServices {
    // Where images/cover.jpg is.
    std::filesystem::path dataFolder;
    app::MessageBoxPresenter& presenter;
    CoverDialogs& dialogs;
};

class CoverDialog final : public SectionDialog {
public:
    // `checkedTitles`: the titles of the layout's checked tracks, in order.
    CoverDialog(CoverDialogServices services, const std::vector<std::string>& checkedTitles,
                QWidget* parent = nullptr);

    // The commands, as their buttons and menu entries run them.
    void InsertText();
    void EditSelectedText();
    void ChangeFont();
    void UseBackgroundImage();
    void UseBackgroundColour();
    void Print();

    // What tests look at.
    const layout::cover::CoverEditor& Editor() const { return editor_; }
    const layout::cover::CoverSettings& Settings() const { return settings_; }
    const QImage& Picture() const { return picture_; }
    CoverPreview& Preview() { return *preview_; }
    QRadioButton& Radio(int id);
    QCheckBox& DrawEdge() { return *drawEdge_; }
    QPushButton& Button(int id);
    QMenu& BackgroundMenu() { return *backgroundMenu_; }

private:
    QWidget* BuildRadioGroup(int frameId, const char* title, std::array<int, 3> ids,
                             std::array<const char*, 3> labels, QButtonGroup*& group);
    void ReadPlacement();
    void Relabel() override;

    CoverDialogServices services_;
    layout::cover::CoverSettings settings_;
    QImage picture_;
    layout::cover::CoverEditor editor_;
    CoverPreview* preview_ = nullptr;
    QButtonGroup* pictureSize_ = nullptr;
    QButtonGroup* horizontal_ = nullptr;
    QButtonGroup* vertical_ = nullptr;
    QCheckBox* drawEdge_ = nullptr;
    QMenu* backgroundMenu_ = nullptr;
    // The radio buttons and push buttons by identifier.
    std::map<int, QAbstractButton*> controls_;
};

}  // namespace velomar::ui::cover
