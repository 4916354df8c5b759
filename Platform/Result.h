#pragma once

#include <utility>
#include <variant>

namespace pinwell::platform {

// Tags that make construction explicit: Result<int, Error>{ok(3)} or {fail(Error::x)}.
template <typename T> struct Ok {
    T value;
};
template <typename E> struct Err {
    E error;
};
template <typename T> Ok<std::decay_t<T>> ok(T&& value)
{
    return {std::forward<T>(value)};
}
inline Ok<std::monostate> ok()
{
    return {};
}
template <typename E> Err<std::decay_t<E>> fail(E&& error)
{
    return {std::forward<E>(error)};
}

// A value or an error. Errors are values too; nothing here throws.
template <typename T, typename E> class Result {
public:
    using Value = T;
    using Error = E;

    template <typename U> Result(Ok<U> v) : m_data(std::in_place_index<0>, std::move(v.value)) {}
    template <typename F> Result(Err<F> e) : m_data(std::in_place_index<1>, std::move(e.error)) {}

    bool isOk() const { return m_data.index() == 0; }
    bool isError() const { return m_data.index() == 1; }
    explicit operator bool() const { return isOk(); }

    const T& value() const& { return std::get<0>(m_data); }
    T& value() & { return std::get<0>(m_data); }
    T&& value() && { return std::get<0>(std::move(m_data)); }
    const E& error() const& { return std::get<1>(m_data); }
    E&& error() && { return std::get<1>(std::move(m_data)); }

    T valueOr(T fallback) const { return isOk() ? value() : std::move(fallback); }

    bool operator==(const Result&) const = default;

private:
    std::variant<T, E> m_data;
};

// A Result that carries no value on success.
template <typename E> using Status = Result<std::monostate, E>;

} // namespace pinwell::platform
