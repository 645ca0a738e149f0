#pragma once
// The core's questions and errors as QMessageBox dialogs over a window.
#include <QPointer>
#include <QWidget>

#include "app/MessageBox.h"

namespace velomar::ui {

class QtMessageBoxPresenter final : public app::MessageBoxPresenter {
public:
    explicit QtMessageBoxPresenter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    app::MessageAnswer Show(const std::string& text, const std::string& caption,
                            app::MessageBoxStyle style) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace velomar::ui
