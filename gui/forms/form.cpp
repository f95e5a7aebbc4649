/*
 * Builds a form from its layout description and runs its show, close and modal lifecycle. The
 * constructor applies the form's own properties and records its event bindings. build() then
 * creates the described components in layout order, after which the form registers with the
 * application and attaches to the backend. FormOf subclasses then call bindEvents() to turn the
 * recorded handler names into calls. Layout mistakes throw std::logic_error naming the form. A
 * modal run is bracketed by showModal(): close() and setModalResult() give it a result, and
 * finishModalRun() raises OnClose and hides the form.
 */
#include "form.h"

#include "application.h"
#include "check_list_box.h"
#include "list_view.h"

namespace forms {
namespace {

[[noreturn]] void layoutError(const std::string& form, const std::string& what) {
    // Messages read like "layout of Main: two components named Edit1".
    throw std::logic_error("layout of " + form + ": " + what);
}

}  // namespace

Form::Form(const FormLayout& layout)
    : Control(ComponentKind::Form, this, layout.p.name, nullptr),
      caption_(layout.p.caption),
      border_(layout.p.border),
      position_(layout.p.position),
      clientSized_(layout.p.clientSized) {
    // The qualified call skips Form::setVisible, so the form starts hidden without raising OnShow
    // while still under construction.
    Control::setVisible(false);
    setBounds(layout.p.bounds);
    setColor(layout.p.color);
    setFont(layout.p.font);
    // Only recorded here: handler names can be resolved only once the derived form exists, in
    // bindEvents().
    for (const EventBinding& e : layout.p.events) bindings_.emplace_back(this, e);
    // Components are built before attach(), which walks components() to give every timer its peer.
    build(layout);
    Application& app = Application::current();
    app.addForm(this);
    app.backend().attach(*this);
}

Form::~Form() {
    // A form outlasting the application skips deregistration.
    if (Application::exists()) Application::current().removeForm(this);
    // The components' peers go before the form's own, children before their parents.
    while (!components_.empty()) components_.pop_back();
}

void Form::build(const FormLayout& layout) {
    for (const ControlDesc& desc : layout.p.controls) {
        const ControlDesc::Props& d = desc.p;
        if (d.name.empty()) layoutError(name(), "a component without a name");
        // Names are checked against the form's own name and against components already built, so a
        // duplicate is reported at its second occurrence.
        if (findComponent(d.name) || d.name == name()) layoutError(name(), "two components named " + d.name);

        Control* parent = this;
        // An empty parent, or the form's own name, places the control directly on the form.
        if (!d.parent.empty() && d.parent != name()) {
            // A parent must come earlier in the layout, since the lookup only sees components
            // already in components_.
            parent = find<Control>(d.parent);
            if (!parent || !parent->isContainer()) {
                layoutError(name(), d.name + ": no container " + d.parent + " before it");
            }
        }
        // The check must come before the switch, which casts the parent to PageControl for a tab
        // sheet.
        if (d.kind == ComponentKind::TabSheet && parent->kind() != ComponentKind::PageControl) {
            layoutError(name(), d.name + ": a tab sheet belongs in a page control");
        }

        std::unique_ptr<Component> made;
        switch (d.kind) {
        case ComponentKind::Label: {
            auto c = std::make_unique<Label>(this, d.name, parent);
            c->setCaption(d.caption);
            c->setAlignment(d.alignment);
            c->setTransparent(d.transparent);
            // A label the layout gives no size is sized to its caption.
            c->setAutoSize(!d.sized);
            made = std::move(c);
            break;
        }
        case ComponentKind::Edit: {
            auto c = std::make_unique<Edit>(this, d.name, parent);
            c->setText(d.text);
            c->setReadOnly(d.readOnly);
            made = std::move(c);
            break;
        }
        case ComponentKind::ComboBox: {
            auto c = std::make_unique<ComboBox>(this, d.name, parent);
            c->items().assign(d.items);
            // Items are assigned first so the index is checked against the final list; in the
            // other order, any index would fall back to -1.
            c->setItemIndex(d.itemIndex);
            made = std::move(c);
            break;
        }
        case ComponentKind::Memo: {
            auto c = std::make_unique<Memo>(this, d.name, parent);
            c->setScrollBars(d.scrollBars);
            made = std::move(c);
            break;
        }
        case ComponentKind::ListView: {
            auto c = std::make_unique<ListView>(this, d.name, parent);
            for (const ListColumn& col : d.listColumns) c->addColumn(col);
            c->setReadOnly(d.readOnly);
            if (!d.images.empty()) {
                auto* images = find<ImageList>(d.images);
                // Like parents, an image list must appear earlier in the layout.
                if (!images) layoutError(name(), d.name + ": no image list " + d.images + " before it");
                c->setImages(images);
            }
            made = std::move(c);
            break;
        }
        case ComponentKind::ImageList: {
            auto c = std::make_unique<ImageList>(this, d.name);
            c->setSize(d.imageWidth, d.imageHeight);
            for (const std::string& p : d.pictures) c->add(loadPicture(p));
            made = std::move(c);
            break;
        }
        case ComponentKind::CheckListBox: {
            auto c = std::make_unique<CheckListBox>(this, d.name, parent);
            c->items().assign(d.items);
            c->setColumns(d.columns);
            // A height of zero or less leaves the check list box's own item height.
            if (d.itemHeight > 0) c->setItemHeight(d.itemHeight);
            made = std::move(c);
            break;
        }
        case ComponentKind::Button: {
            auto c = std::make_unique<Button>(this, d.name, parent);
            c->setCaption(d.caption);
            made = std::move(c);
            break;
        }
        case ComponentKind::BitBtn:
            // A BitBtn takes nothing from its description here; its caption, default flag and
            // modal result come from its constructor.
            made = std::make_unique<BitBtn>(this, d.name, parent);
            break;
        case ComponentKind::SpeedButton: {
            auto c = std::make_unique<SpeedButton>(this, d.name, parent);
            c->setCaption(d.caption);
            c->setHint(d.hint);
            c->setGlyphs(loadPicture(d.glyph), loadPicture(d.disabledGlyph));
            made = std::move(c);
            break;
        }
        case ComponentKind::GroupBox: {
            auto c = std::make_unique<GroupBox>(this, d.name, parent);
            c->setCaption(d.caption);
            made = std::move(c);
            break;
        }
        case ComponentKind::PageControl:
            made = std::make_unique<PageControl>(this, d.name, parent);
            break;
        case ComponentKind::TabSheet: {
            auto c = std::make_unique<TabSheet>(this, d.name, static_cast<PageControl*>(parent));
            c->setCaption(d.caption);
            made = std::move(c);
            break;
        }
        case ComponentKind::Image: {
            auto c = std::make_unique<Image>(this, d.name, parent);
            // Only the first listed picture is used.
            if (!d.pictures.empty()) c->setPicture(loadPicture(d.pictures.front()));
            c->setStretch(d.stretch);
            c->setTransparent(d.transparent);
            made = std::move(c);
            break;
        }
        case ComponentKind::Timer: {
            auto c = std::make_unique<Timer>(this, d.name);
            c->setInterval(d.interval);
            c->setEnabled(d.enabled);
            made = std::move(c);
            break;
        }
        case ComponentKind::Form:
            // layoutError throws, so nothing is built for a nested form.
            layoutError(name(), d.name + ": a form inside a form");
        }

        // Only controls get bounds, font, colour and visibility; image lists and timers skip this
        // block.
        if (auto* control = dynamic_cast<Control*>(made.get())) {
            Bounds b = d.bounds;
            // An alignClient control fills its parent from the origin, using the parent's size as
            // it stands at this point in the build.
            if (d.alignClient) b = {0, 0, parent->width(), parent->height()};
            control->setBounds(b);
            control->setAlignClient(d.alignClient);
            // The control's current font is the base; each optional field given in the layout
            // overrides one part of it.
            Font f = control->font();
            if (d.fontName) f.name = *d.fontName;
            if (d.fontHeight) f.height = *d.fontHeight;
            if (d.fontBold) f.bold = *d.fontBold;
            if (d.fontColor) f.color = *d.fontColor;
            control->setFont(f);
            if (d.color) control->setColor(*d.color);
            // Tab sheet visibility is left to the page control, which shows only the active page.
            if (d.kind != ComponentKind::TabSheet) control->setVisible(d.visible);
            control->setEnabled(d.enabled);
        }
        for (const EventBinding& e : d.events) {
            // A binding for an event the component does not declare through hasEvent() is a layout
            // error.
            if (!made->hasEvent(e.first)) {
                layoutError(name(), d.name + " has no event " + eventName(e.first));
            }
            bindings_.emplace_back(made.get(), e);
        }
        // The component becomes findable by name only from here on, so later descriptions can use
        // it as parent or image list.
        components_.push_back(std::move(made));
    }
    // Active pages are set in a second pass, once every tab sheet exists; an index outside the
    // page range leaves the first page showing.
    for (const ControlDesc& desc : layout.p.controls) {
        if (desc.p.kind == ComponentKind::PageControl) {
            component<PageControl>(desc.p.name).setActivePageIndex(desc.p.activePage);
        }
    }
}

void Form::bindEvents(const HandlerResolver& resolve) {
    for (const auto& [component, binding] : bindings_) {
        // The resolver returns an empty Event for a name it does not know.
        Event handler = resolve(binding.second);
        if (!handler) layoutError(name(), "no handler named " + binding.second);
        component->setEvent(binding.first, std::move(handler));
    }
}

void Form::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    changed(Change::Text);
}

Component* Form::findComponent(const std::string& name) const {
    for (const auto& c : components_) {
        if (c->name() == name) return c.get();
    }
    return nullptr;
}

void Form::setVisible(bool v) {
    if (v == visible()) return;
    // OnShow fires before the visibility changes, so its handler runs while the form is still
    // hidden.
    if (v) fire(EventKind::Show);
    Control::setVisible(v);
}

int Form::showModal() {
    if (visible() || modal_) throw std::logic_error("cannot make a visible window modal");
    modal_ = true;
    modalResult_ = mrNone;
    // The guard clears modal_ on every exit from runModal, including a thrown exception.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{modal_};
    Application::current().backend().runModal(*this);
    // Whatever result a button, close() or a handler set during the run; mrNone is reset above, so
    // an earlier run's result is not carried over.
    return modalResult_;
}

void Form::setModalResult(int r) {
    if (r == modalResult_) return;
    modalResult_ = r;
    changed(Change::ModalResult);
}

void Form::finishModalRun() {
    fire(EventKind::Close);
    hide();
}

void Form::close() {
    if (modal_) {
        // Inside a modal run, close only supplies mrCancel when no result is set yet; OnClose and
        // hiding are left to finishModalRun.
        if (modalResult_ == mrNone) setModalResult(mrCancel);
        return;
    }
    fire(EventKind::Close);
    hide();
    Application& app = Application::current();
    // Closing the main form also ends the application.
    if (app.mainForm() == this) app.terminate();
}

}  // namespace forms
