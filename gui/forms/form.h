// A form: a top-level window built from its layout, owning its components, with the show,
// activate and close events, modal runs and lookup of its components by name.
//
// A window class derives from FormOf<itself> and names its handlers in a table:
//
//   class TForm_Example : public forms::FormOf<TForm_Example> {
//   public:
//       TForm_Example() : FormOf(kLayout, kHandlers) {}
//       void FormShow();
//       forms::Edit& Edit_Name = component<forms::Edit>("Edit_Name");
//   };
//   const forms::Handlers<TForm_Example> kHandlers = {{"FormShow", &TForm_Example::FormShow}};
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "component.h"
#include "controls.h"
#include "layout.h"

namespace forms {

class Form : public Control {
public:
    explicit Form(const FormLayout& layout);
    ~Form() override;

    bool hasEvent(EventKind k) const override {
        return k == EventKind::Show || k == EventKind::Activate || k == EventKind::Close;
    }
    bool isContainer() const override { return true; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    BorderStyle borderStyle() const { return border_; }
    FormPosition position() const { return position_; }
    // Whether bounds() gives the client area's size rather than the window's.
    bool clientSized() const { return clientSized_; }

    Component* findComponent(const std::string& name) const;
    template <class T>
    T* find(const std::string& name) const {
        return dynamic_cast<T*>(findComponent(name));
    }
    // The component of that name and kind; throws std::logic_error when there is none.
    template <class T>
    T& component(const std::string& name) const {
        if (T* c = find<T>(name)) return *c;
        throw std::logic_error("form " + this->name() + " has no component " + name + " of that kind");
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Becoming visible raises OnShow first.
    void setVisible(bool v) override;
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // Shows the form modally and returns its modal result once the run has ended. The run keeps
    // every timer of the application ticking.
    int showModal();
    bool modal() const { return modal_; }
    int modalResult() const { return modalResult_; }
    // A non-zero result ends a modal run.
    void setModalResult(int r);

    // What the close box does: a modal form's run ends with mrCancel (unless a result is set);
    // any other form raises OnClose and hides, and closing the main form ends the application.
    void close();

    // For backends and the application.
    void activated() { fire(EventKind::Activate); }
    void finishModalRun();   // raises OnClose and hides, once the run has its result

protected:
    using HandlerResolver = std::function<Event(const std::string& handlerName)>;
    // Binds the layout's event bindings; throws std::logic_error for an unknown handler name.
    void bindEvents(const HandlerResolver& resolve);

private:
    void build(const FormLayout& layout);

    std::string caption_;
    BorderStyle border_;
    FormPosition position_;
    bool clientSized_;
    bool modal_ = false;
    int modalResult_ = mrNone;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::pair<Component*, EventBinding>> bindings_;
};

template <class T>
using Handlers = std::vector<std::pair<std::string, void (T::*)()>>;

template <class T>
class FormOf : public Form {
protected:
    FormOf(const FormLayout& layout, const Handlers<T>& handlers) : Form(layout) {
        bindEvents([this, &handlers](const std::string& name) -> Event {
            for (const auto& entry : handlers) {
                if (entry.first != name) continue;
                Form* self = this;
                auto method = entry.second;
                // Resolved at call time: the derived object is complete by then.
                return [self, method] { (static_cast<T*>(self)->*method)(); };
            }
            return nullptr;
        });
    }
};

}  // namespace forms
