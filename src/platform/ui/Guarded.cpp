// The application exception handler.
#include "ui/Guarded.h"

#include "text/Progress.h"
#include "ui/Messages.h"

#include <QString>

#include <cstdio>
#include <stdexcept>

namespace ui {

namespace {
// Passes caught exceptions to one replaceable handler, with an error box behind it and stderr
// behind that. handleException() is noexcept, so a catch block in a Qt event handler can call it
// without a new exception escaping.
ExceptionHandler& handler() {
    static ExceptionHandler installed;
    return installed;
}

void plainBox(const char* text) noexcept {
    try {
        message(MessageKind::Error, QString::fromUtf8(text));
    } catch (...) {
        text::Progress::breakLine();
        std::fprintf(stderr, "Erro: %s\n", text);
    }
}
} // namespace

// Returns the old handler so the caller can put it back; an empty one restores the plain box.
ExceptionHandler setExceptionHandler(ExceptionHandler h) {
    ExceptionHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void handleException(const std::exception& e) noexcept {
    if (!handler()) {
        plainBox(e.what());
        return;
    }
    try {
        handler()(e);
    } catch (const std::exception& inner) {
        // the handler itself failed: show both rather than lose either
        plainBox((std::string(e.what()) + "\n" + inner.what()).c_str());
    } catch (...) {
        plainBox(e.what());
    }
}

void handleUnknownException() noexcept {
    handleException(std::runtime_error("Exceção desconhecida"));
}

} // namespace ui
