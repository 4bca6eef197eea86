/*
 * Builds the live menu tree from a template and looks up items in it by id or by position path.
 * The const and non-const lookups share the templates Find and FindPath, which return pointers
 * into the tree itself. Enable, EnableByPosition and Check change the item through such a pointer.
 */
#include "platform/menu.h"

namespace platform {

namespace {

// The template carries no state, so each item starts enabled and unchecked.
MenuItem Build(const MenuItemTemplate& source) {
    MenuItem item{source.text, source.id, source.separator, MenuState::Enabled, false, {}};
    for (const auto& child : source.popup) item.popup.push_back(Build(child));
    return item;
}

// Searches depth first, so the first match in menu order wins if an id occurs twice. Separators
// and popups cannot match, which keeps their id 0 from being found.
template <class Items>
auto* Find(Items& items, int id) {
    for (auto& item : items) {
        if (!item.separator && !item.IsPopup() && item.id == id) return &item;
        if (auto* found = Find(item.popup, id)) return found;
    }
    // The cast gives this return the same pointer type, const or not, as the others, as `auto`
    // requires.
    return static_cast<decltype(&items.front())>(nullptr);
}

// An empty path gives null, and so does a step below a command, whose popup is empty.
template <class Items>
auto* FindPath(Items& items, const std::vector<int>& path) {
    auto* level = &items;
    decltype(&items.front()) item = nullptr;
    for (const int position : path) {
        if (position < 0 || static_cast<std::size_t>(position) >= level->size()) return decltype(item){nullptr};
        item = &(*level)[static_cast<std::size_t>(position)];
        level = &item->popup;
    }
    return item;
}

}  // namespace

Menu::Menu(const MenuTemplate& source) {
    for (const auto& item : source.bar) bar_.push_back(Build(item));
}

MenuItem* Menu::FindById(int id) { return Find(bar_, id); }
const MenuItem* Menu::FindById(int id) const { return Find(bar_, id); }
MenuItem* Menu::FindByPosition(const std::vector<int>& path) { return FindPath(bar_, path); }
const MenuItem* Menu::FindByPosition(const std::vector<int>& path) const { return FindPath(bar_, path); }

bool Menu::Enable(int id, MenuState state) {
    MenuItem* item = FindById(id);
    if (item == nullptr) return false;
    item->state = state;
    return true;
}

bool Menu::EnableByPosition(const std::vector<int>& path, MenuState state) {
    MenuItem* item = FindByPosition(path);
    if (item == nullptr) return false;
    item->state = state;
    return true;
}

bool Menu::Check(int id, bool checked) {
    MenuItem* item = FindById(id);
    if (item == nullptr) return false;
    item->checked = checked;
    return true;
}

}  // namespace platform
