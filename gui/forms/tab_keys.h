// What the Tab key does on a form, as the class library had it. Tab and Shift+Tab move the focus
// to the next and the previous stop of the form's tab order, round the form: the controls that
// take the focus, depth first in layout order (a page control's tabs before the controls of its
// page), leaving out those that are hidden or disabled, or on a hidden or disabled parent.
// Ctrl+Tab and Ctrl+Shift+Tab turn the page of the page control that has the focus or holds it.
#pragma once

namespace forms {

class Control;
class Form;

// The stop after `from` in the form's tab order (or before it, backwards); from none (null), the
// first stop (or the last). Null when the form has no stop.
Control* nextTabStop(const Form& form, const Control* from, bool forward);

// The control that is to have the focus once the Tab key has been pressed while `focused` has it
// (null, or the form itself: none of its controls). Ctrl+Tab leaves the focus where it is, unless
// it was on the page that went: then the new page's first stop takes it, or the tabs when the page
// has none. Null when the key moves nothing (Ctrl+Tab outside a page control).
Control* pressTab(Form& form, Control* focused, bool shift, bool ctrl);

}  // namespace forms
