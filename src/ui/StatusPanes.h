#pragma once
// The status bar's two panes: the recorder (a double click opens its
// options) and the layout's totals.

#include <functional>
#include <string>

class QLabel;
class QStatusBar;

namespace velomar::ui {

class StatusPanes final {
public:
    StatusPanes(QStatusBar& bar, std::function<void()> openRecorderOptions);

    // Pane 0 is the recorder's, pane 1 the totals'.
    void SetText(int pane, const std::string& text);
    QLabel& Pane(int pane) { return pane == 0 ? *device_ : *totals_; }

private:
    QLabel* device_ = nullptr;
    QLabel* totals_ = nullptr;
};

}  // namespace velomar::ui
