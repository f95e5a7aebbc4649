/*
 * Builds the form's tab order and picks where Tab and Ctrl+Tab send the focus. addControls
 * flattens the components depth first; nextTabStop walks that list round from the current control
 * to the first one canFocus accepts, and pressTab either calls it or first turns the page of the
 * nearest enclosing page control.
 */
#include "tab_keys.h"

#include <vector>

#include "form.h"

namespace forms {
namespace {

bool within(const Control* c, const Control* container) {
    for (; c; c = c->parent()) {
        if (c == container) return true;
    }
    return false;
}

bool canFocus(const Control& c) {
    if (!c.tabStop() || !c.showing()) return false;
    for (const Control* p = &c; p; p = p->parent()) {
        if (!p->enabled()) return false;
    }
    return true;
}

// The controls on `parent`, each followed by those it holds.
void addControls(const Form& form, const Control* parent, std::vector<Control*>& order) {
    for (const auto& component : form.components()) {
        auto* control = dynamic_cast<Control*>(component.get());
        if (!control || control->parent() != parent) continue;
        order.push_back(control);
        if (control->isContainer()) addControls(form, control, order);
    }
}

}  // namespace

Control* nextTabStop(const Form& form, const Control* from, bool forward) {
    std::vector<Control*> order;
    addControls(form, &form, order);
    const int n = static_cast<int>(order.size());
    // From none, the search starts just before the first control (or just after the last).
    int at = forward ? -1 : n;
    for (int i = 0; i < n; ++i) {
        if (order[static_cast<size_t>(i)] == from) at = i;
    }
    for (int step = 1; step <= n; ++step) {
        // Wraps both ways: with n = 4 going forward from at = 3, step 1 gives (4 % 4 + 4) % 4 = 0;
        // going backward from at = 0 it gives (-1 % 4 + 4) % 4 = 3, because % keeps the sign of a
        // negative left side.
        const int i = ((forward ? at + step : at - step) % n + n) % n;
        if (canFocus(*order[static_cast<size_t>(i)])) return order[static_cast<size_t>(i)];
    }
    return nullptr;
}

Control* pressTab(Form& form, Control* focused, bool shift, bool ctrl) {
    if (focused == &form) focused = nullptr;
    if (!ctrl) return nextTabStop(form, focused, !shift);
    PageControl* pages = nullptr;
    for (Control* c = focused; c && !pages; c = c->parent()) pages = dynamic_cast<PageControl*>(c);
    if (!pages) return nullptr;
    pages->selectNextPage(!shift);
    if (focused->showing()) return focused;
    Control* first = nextTabStop(form, pages, true);
    return first && within(first, pages) ? first : pages;
}

}  // namespace forms
