#pragma once

#include <QAction>
#include <QMenuBar>
#include <vector>

namespace platform {
class Window;
}

namespace platform::qt {

// A menu bar built once from the window's menu model and kept equal to it:
// the same texts with their mnemonics, popups, separators, greyed and checked
// items. Choosing a command posts its WM_COMMAND.
class MenuMirror {
public:
    MenuMirror(Window& window, QMenuBar& bar);
    MenuMirror(const MenuMirror&) = delete;
    MenuMirror& operator=(const MenuMirror&) = delete;

    void Update();

private:
    // An item of the model by its position path, and the action that shows it.
    struct Entry {
        std::vector<int> path;
        QAction* action = nullptr;
    };

    template <class Container>
    void Build(Container& container, const std::vector<int>& parentPath);
    void Mirror(const Entry& entry) const;

    Window& window_;
    std::vector<Entry> entries_;
};

}  // namespace platform::qt
