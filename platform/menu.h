#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One entry of a menu template: a command, a separator or a popup.
struct MenuItemTemplate {
    std::string text;
    int id = 0;  // 0 for separators and popups
    std::vector<MenuItemTemplate> popup;
    bool separator = false;
};

// The three kinds of menu entry, as a menu template is written out.
inline MenuItemTemplate MenuCommand(std::string text, int id) {
    return {std::move(text), id, {}, false};
}

inline MenuItemTemplate MenuSeparator() {
    return {{}, 0, {}, true};
}

inline MenuItemTemplate MenuPopup(std::string text, std::vector<MenuItemTemplate> items) {
    return {std::move(text), 0, std::move(items), false};
}

struct MenuTemplate {
    std::string name;
    std::vector<MenuItemTemplate> bar;
};

enum class MenuState { Enabled, Grayed };

struct MenuItem {
    std::string text;
    int id = 0;
    bool separator = false;
    MenuState state = MenuState::Enabled;
    bool checked = false;
    std::vector<MenuItem> popup;
    bool IsPopup() const { return !popup.empty(); }
};

// The live menu bar: items found by id anywhere, or by their position path
// (for popups, which have no id). The system menu's Close item sits beside it.
class Menu {
public:
    explicit Menu(const MenuTemplate& source);

    std::vector<MenuItem>& Bar() { return bar_; }
    const std::vector<MenuItem>& Bar() const { return bar_; }
    MenuItem* FindById(int id);
    const MenuItem* FindById(int id) const;
    // Positions from the bar down: {1, 2} is the third entry of the second popup.
    MenuItem* FindByPosition(const std::vector<int>& path);
    const MenuItem* FindByPosition(const std::vector<int>& path) const;

    // Return false when no such item exists, as the system calls do.
    bool Enable(int id, MenuState state);
    bool EnableByPosition(const std::vector<int>& path, MenuState state);
    bool Check(int id, bool checked);

    MenuState CloseState() const { return close_; }
    void SetCloseState(MenuState state) { close_ = state; }

private:
    std::vector<MenuItem> bar_;
    MenuState close_ = MenuState::Enabled;
};

}  // namespace platform
