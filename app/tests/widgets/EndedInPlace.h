#pragma once

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

namespace app::widgets::testing {

// Storage a widget is made in and ended in place. After its end the storage
// stays and is filled with a mark, so that work which still reaches the gone
// widget changes the mark or crashes on it in any build, where after a delete
// it could go unseen outside a memory sanitizer.
template <class Widget>
class EndedInPlace {
public:
    EndedInPlace() = default;
    EndedInPlace(const EndedInPlace&) = delete;
    EndedInPlace& operator=(const EndedInPlace&) = delete;
    ~EndedInPlace() {
        if (m_widget != nullptr) m_widget->~Widget();
    }

    template <class... Arguments>
    Widget* make(Arguments&&... arguments) {
        m_widget = new (m_bytes) Widget(std::forward<Arguments>(arguments)...);
        return m_widget;
    }

    // Ends the widget and marks its storage.
    void end() {
        m_widget->~Widget();
        m_widget = nullptr;
        std::memset(m_bytes, kMark, sizeof m_bytes);
    }

    // The storage holds the mark laid down at the widget's end, byte for byte.
    bool untouchedSinceTheEnd() const {
        return m_widget == nullptr &&
               std::all_of(std::begin(m_bytes), std::end(m_bytes), [](unsigned char byte) { return byte == kMark; });
    }

private:
    static constexpr unsigned char kMark = 0xA5;

    alignas(Widget) unsigned char m_bytes[sizeof(Widget)];
    Widget* m_widget = nullptr;
};

}  // namespace app::widgets::testing
