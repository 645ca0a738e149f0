/*
 * Shows the image recorder's disc as a combo of four presets. Refresh rebuilds the entries in the
 * current language and selects the one the recorder holds. Picking an entry inserts that blank
 * preset and refreshes. Without an image recorder the widget hides and Refresh does nothing.
 */
#include "ui/burn/ImageDiscChooser.h"

#include <QHBoxLayout>

#include <array>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "ui/Localize.h"

namespace velomar::ui::burn {
namespace {

using drive::emulated::DiscPreset;

// Pairs a preset with the text naming it in the combo.
struct DiscEntry {
    DiscPreset preset;
    app::TextId text;
};

// In the order of `--media`: cdr80, cdr74, cdrw, cdrw-written.
constexpr std::array kDiscs{DiscEntry{DiscPreset::BlankCdR80, app::kTextImageDiscCdR80},
                            DiscEntry{DiscPreset::BlankCdR74, app::kTextImageDiscCdR74},
                            DiscEntry{DiscPreset::BlankCdRw, app::kTextImageDiscCdRw},
                            DiscEntry{DiscPreset::WrittenCdRw, app::kTextImageDiscWrittenCdRw}};

}  // namespace

ImageDiscChooser::ImageDiscChooser(std::shared_ptr<drive::EmulatedDrive> imageRecorder, QWidget* parent)
    : QWidget(parent),
      imageRecorder_(std::move(imageRecorder)),
      label_(new QLabel(this)),
      discs_(new QComboBox(this))
{
    setObjectName(QStringLiteral("ImageDiscChooser"));
    label_->setBuddy(discs_);
    discs_->setAccessibleName(QStringLiteral("Disc in the image recorder"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(discs_, 1);
    connect(discs_, &QComboBox::activated, this, [this](int index) { Insert(index); });
    setVisible(imageRecorder_ != nullptr);
    Refresh();
}

void ImageDiscChooser::Refresh()
{
    if (!imageRecorder_) {
        return;
    }
    // Insert ignores activations while this is set.
    refreshing_ = true;
    label_->setText(ToQString(app::LangString(app::kTextImageDiscLabel)));
    discs_->clear();
    for (const auto& disc : kDiscs) {
        discs_->addItem(ToQString(app::LangString(disc.text)));
    }
    const auto held = imageRecorder_->HeldDisc();
    // Starts at the index just past the presets, where the extra "other" entry is added when the
    // recorder holds no disc. Example: BlankCdRw held gives 2; nothing held gives 4.
    int current = static_cast<int>(kDiscs.size());
    for (std::size_t index = 0; index < kDiscs.size(); ++index) {
        if (held == kDiscs[index].preset) {
            current = static_cast<int>(index);
        }
    }
    if (!held) {
        discs_->addItem(ToQString(app::LangString(app::kTextImageDiscOther)));
    }
    discs_->setCurrentIndex(current);
    refreshing_ = false;
}

void ImageDiscChooser::Insert(int index)
{
    // The "other" entry, at index 4, falls outside kDiscs and is ignored, so picking it changes
    // nothing.
    if (refreshing_ || index < 0 || static_cast<std::size_t>(index) >= kDiscs.size()) {
        return;
    }
    imageRecorder_->InsertBlankDisc(kDiscs[static_cast<std::size_t>(index)].preset);
    // Rebuilding shows what the recorder now holds and drops the "other" entry once a disc is in.
    Refresh();
}

}  // namespace velomar::ui::burn
