#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Big-endian byte sink and source over a bounded buffer. Every access is
// checked against the buffer: a write past its end is dropped and marks the
// sink as overflowed; a read past its end answers nothing.
namespace tintor::icc {

class IccByteSink {
public:
    explicit IccByteSink(std::span<std::uint8_t> buffer) : m_buffer(buffer) {}

    void seek(std::size_t offset) { m_position = offset; }
    std::size_t position() const { return m_position; }
    bool overflowed() const { return m_bOverflowed; }

    void putUInt8(std::uint8_t value);
    void putUInt16(std::uint16_t value);
    void putUInt32(std::uint32_t value);
    // An s15Fixed16Number.
    void putS15Fixed16(float value);
    // Four ASCII characters.
    void putSignature(std::string_view signature);
    void putText(std::string_view text);
    void putZeros(std::size_t count);

private:
    bool reserve(std::size_t count);

    std::span<std::uint8_t> m_buffer;
    std::size_t m_position = 0;
    bool m_bOverflowed = false;
};

class IccByteSource {
public:
    explicit IccByteSource(std::span<const std::uint8_t> buffer) : m_buffer(buffer) {}

    std::size_t size() const { return m_buffer.size(); }
    std::optional<std::uint16_t> uint16At(std::size_t offset) const;
    std::optional<std::uint32_t> uint32At(std::size_t offset) const;
    std::optional<std::int32_t> int32At(std::size_t offset) const;
    // The bytes [offset, offset + count), when they lie inside the buffer.
    std::optional<std::span<const std::uint8_t>> bytesAt(std::size_t offset, std::size_t count) const;

private:
    std::span<const std::uint8_t> m_buffer;
};

// A four-character signature as the big-endian number ICC stores.
constexpr std::uint32_t signatureValue(std::string_view signature) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(i < signature.size() ? signature[i] : ' ');
    }
    return value;
}

}  // namespace tintor::icc
