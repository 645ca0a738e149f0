#pragma once
// The preview area: the cover as it prints, at 96 pixels per inch, with the
// block under the pointer outlined and the selected block in a raised edge.
// The mouse and the Delete key go to the core's CoverEditor.
#include <QImage>
#include <QWidget>

#include <functional>

#include "layout/cover/CoverEditor.h"
#include "layout/cover/CoverModel.h"

namespace velomar::ui::cover {

class CoverPreview final : public QWidget {
public:
    CoverPreview(layout::cover::CoverEditor& editor, const layout::cover::CoverSettings& settings,
                 const QImage& picture, QWidget* parent = nullptr);

    // A double click, or Return, on the preview.
    void SetOnEditText(std::function<void()> onEditText) { onEditText_ = std::move(onEditText); }
    // Lays the blocks out again after a change and draws the preview anew.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void LayOut();
    void Changed(bool changed);

    layout::cover::CoverEditor& editor_;
    const layout::cover::CoverSettings& settings_;
    const QImage& picture_;
    std::function<void()> onEditText_;
};

}  // namespace velomar::ui::cover
