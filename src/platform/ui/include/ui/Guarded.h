// Event handlers wrapped so that no exception reaches Qt: what escapes goes to
// the application exception handler, or to a plain error box without one.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

using ExceptionHandler = std::function<void(const std::exception&)>;

// Returns the previous handler; an empty one restores the plain error box.
ExceptionHandler setExceptionHandler(ExceptionHandler handler);

// Hands an exception to the handler (or the error box); never throws.
void handleException(const std::exception& e) noexcept;
// For exceptions of unknown type, caught with catch (...).
void handleUnknownException() noexcept;

template <class F> class Guarded {
public:
    explicit Guarded(F f)
        : f_(std::move(f)) {}

    // Constrained, so Qt's signal connection can find how many arguments fit.
    template <class... Args>
    requires std::invocable<F&, Args...>
    auto operator()(Args&&... args) -> std::invoke_result_t<F&, Args...> {
        using R = std::invoke_result_t<F&, Args...>;
        try {
            return std::invoke(f_, std::forward<Args>(args)...);
        } catch (const std::exception& e) {
            handleException(e);
        } catch (...) {
            handleUnknownException();
        }
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    F f_;
};

template <class F> Guarded<std::decay_t<F>> guarded(F&& f) {
    return Guarded<std::decay_t<F>>(std::forward<F>(f));
}

} // namespace ui
