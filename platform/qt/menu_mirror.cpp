/*
 * Walks the window's menu model once to create the toolkit's actions, and remembers each by its
 * position path. Update later follows those paths back into the model to copy the enabled and
 * checked states. Texts and shortcuts are set only while building, so later changes to them are
 * not picked up.
 */
#include "platform/qt/menu_mirror.h"

#include <QMenu>

#include "platform/window.h"

namespace platform::qt {

MenuMirror::MenuMirror(Window& window, QMenuBar& bar, const MenuShortcuts& shortcuts)
    : window_(window), shortcuts_(shortcuts) {
    // Build leaves the states unset; Update needs the entries it collects.
    Build(bar, {});
    Update();
}

template <class Container>
void MenuMirror::Build(Container& container, const std::vector<int>& parentPath) {
    const MenuItem* parent = parentPath.empty() ? nullptr : window_.GetMenu().FindByPosition(parentPath);
    const auto& items = parent != nullptr ? parent->popup : window_.GetMenu().Bar();
    for (std::size_t position = 0; position < items.size(); ++position) {
        const MenuItem& item = items[position];
        std::vector<int> path = parentPath;
        // The second item of the first popup gets {0, 1}. Separators have no entry but still use
        // up a position, as FindByPosition is given indexes into the same lists.
        path.push_back(static_cast<int>(position));
        const QString text = QString::fromStdString(item.text);
        if (item.separator) {
            container.addSeparator();
        } else if (item.IsPopup()) {
            QMenu* popup = container.addMenu(text);
            // The recursion comes first, since the next line moves the path away.
            Build(*popup, path);
            entries_.push_back({std::move(path), popup->menuAction()});
        } else {
            QAction* action = container.addAction(text);
            // The item's text stays the program's; the toolkit shows the keys beside it.
            if (const auto shortcut = shortcuts_.find(item.id); shortcut != shortcuts_.end())
                action->setShortcut(shortcut->second);
            Entry entry{std::move(path), action};
            // The entry is captured by copy: entries_ may reallocate as it grows, which would
            // leave a reference dangling.
            QObject::connect(action, &QAction::triggered, action, [this, entry, id = item.id] {
                window_.Post({WM_COMMAND, MAKEWPARAM(id, 0), 0});
                // The toolkit toggles a checked item by itself; only the program checks items.
                Mirror(entry);
            });
            entries_.push_back(std::move(entry));
        }
    }
}

void MenuMirror::Update() {
    for (const Entry& entry : entries_) Mirror(entry);
}

void MenuMirror::Mirror(const Entry& entry) const {
    const MenuItem* item = window_.GetMenu().FindByPosition(entry.path);
    // A path that leads to no item leaves its action as it was.
    if (item == nullptr) return;
    entry.action->setEnabled(item->state == MenuState::Enabled);
    // Checkable only while checked: an unchecked item shows no empty box.
    entry.action->setCheckable(item->checked);
    entry.action->setChecked(item->checked);
}

}  // namespace platform::qt
