/*
 * Binds the library table, then runs the windows inside two exception layers. Errors while
 * creating or running windows are shown by the application. Errors from constructing the
 * application, or thrown while it reports an error, are shown by the backend directly.
 */
#include "program.h"

#include <exception>

#include "advanced_parameter_form.h"
#include "forms/application.h"
#include "information_form.h"
#include "main_form.h"

namespace velquor {

void createWindows(forms::Application& app) {
    app.createForm<TForm_Velquor>();
    app.createForm<TForm_Information>();
    app.createForm<TForm_AdvancedParameter>();
}

int runProgram(forms::Backend& backend, const MeterApi& api) {
    setMeterApi(api);
    try {
        forms::Application app(backend);
        try {
            createWindows(app);
            app.run();
        } catch (const std::exception& e) {
            app.showException(e.what());
        } catch (...) {
            app.showException("");
        }
    } catch (const std::exception& e) {
        backend.showException("Velquor", e.what());
    } catch (...) {
        backend.showException("Velquor", "");
    }
    // Cleared after the application object has left scope, so a later run in the same process does
    // not start with this run's pointers.
    Form_Velquor = nullptr;
    Form_Information = nullptr;
    Form_AdvancedParameter = nullptr;
    return 0;
}

}  // namespace velquor
