#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <map>
#include <vector>

namespace platform {
class Window;
}

namespace platform::qt {

// Keys that choose a menu command, by command id; shown beside the item's text.
using MenuShortcuts = std::map<int, QKeySequence>;

// A menu bar built once from the window's menu model and kept equal to it:
// the same texts with their mnemonics, popups, separators, greyed and checked
// items. Choosing a command, or pressing its shortcut while it is enabled,
// posts its WM_COMMAND.
class MenuMirror {
public:
    MenuMirror(Window& window, QMenuBar& bar, const MenuShortcuts& shortcuts = {});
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
    const MenuShortcuts shortcuts_;
    std::vector<Entry> entries_;
};

}  // namespace platform::qt
