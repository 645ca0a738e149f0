#pragma once
// The disc in the image recorder, shown in the burn and erase dialogs while
// the image recorder is the chosen writer: which blank disc it holds, and a
// list to put another in (CD-R 80 or 74 minutes, a blank or a written
// CD-RW), as `--media` does on the command line.
#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <memory>

#include "drive/emulated/EmulatedDrive.h"

namespace velomar::ui::burn {

inline constexpr int kImageDiscLabelId = 1080;

class ImageDiscChooser final : public QWidget {
public:
    // `imageRecorder` null: the chosen writer is another drive, and the
    // chooser stays hidden.
    ImageDiscChooser(std::shared_ptr<drive::EmulatedDrive> imageRecorder, QWidget* parent);

    // Shows what the recorder holds now, in the current language.
    void Refresh();
    QComboBox& Discs() { return *discs_; }

private:
    void Insert(int index);

    std::shared_ptr<drive::EmulatedDrive> imageRecorder_;
    QLabel* label_;
    QComboBox* discs_;
    bool refreshing_ = false;
};

}  // namespace velomar::ui::burn
