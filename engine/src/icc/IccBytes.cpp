/*
 * Writes and reads big-endian numbers in a bounded buffer, whatever the byte order of the host.
 * Every write first reserves its full length, so a value is stored whole or not at all, and a
 * dropped one leaves the position unchanged. The overflow mark is not reset by later writes, so a
 * caller can write a whole sequence and check once at the end.
 */
#include "icc/IccBytes.h"

#include <algorithm>

#include "icc/IccNumbers.h"

namespace tintor::icc {

bool IccByteSink::reserve(std::size_t count) {
    // The position is tested first because seek takes any offset, and past the end the subtraction
    // would wrap to a huge number. Subtracting instead of adding keeps a very large count from
    // wrapping as well.
    if (m_position > m_buffer.size() || count > m_buffer.size() - m_position) {
        m_bOverflowed = true;
        return false;
    }
    return true;
}

void IccByteSink::putUInt8(std::uint8_t value) {
    if (!reserve(1)) return;
    m_buffer[m_position++] = value;
}

void IccByteSink::putUInt16(std::uint16_t value) {
    if (!reserve(2)) return;
    m_buffer[m_position++] = static_cast<std::uint8_t>(value >> 8);
    m_buffer[m_position++] = static_cast<std::uint8_t>(value);
}

void IccByteSink::putUInt32(std::uint32_t value) {
    if (!reserve(4)) return;
    for (int shift = 24; shift >= 0; shift -= 8) {
        m_buffer[m_position++] = static_cast<std::uint8_t>(value >> shift);
    }
}

void IccByteSink::putS15Fixed16(float value) { putUInt32(float2fixed(4, value)); }

void IccByteSink::putSignature(std::string_view signature) { putUInt32(signatureValue(signature)); }

void IccByteSink::putText(std::string_view text) {
    if (!reserve(text.size())) return;
    std::copy(text.begin(), text.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_position));
    m_position += text.size();
}

void IccByteSink::putZeros(std::size_t count) {
    if (!reserve(count)) return;
    std::fill_n(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_position), count, std::uint8_t{0});
    m_position += count;
}

std::optional<std::span<const std::uint8_t>> IccByteSource::bytesAt(std::size_t offset, std::size_t count) const {
    if (offset > m_buffer.size() || count > m_buffer.size() - offset) return std::nullopt;
    return m_buffer.subspan(offset, count);
}

std::optional<std::uint16_t> IccByteSource::uint16At(std::size_t offset) const {
    const auto bytes = bytesAt(offset, 2);
    if (!bytes) return std::nullopt;
    // The bytes 0x12 and 0x34 give 0x1234.
    return static_cast<std::uint16_t>(((*bytes)[0] << 8) | (*bytes)[1]);
}

std::optional<std::uint32_t> IccByteSource::uint32At(std::size_t offset) const {
    const auto bytes = bytesAt(offset, 4);
    if (!bytes) return std::nullopt;
    std::uint32_t value = 0;
    for (const std::uint8_t byte : *bytes) value = (value << 8) | byte;
    return value;
}

std::optional<std::int32_t> IccByteSource::int32At(std::size_t offset) const {
    const auto value = uint32At(offset);
    if (!value) return std::nullopt;
    // Reinterprets the same 32 bits, so 0xFFFFFFFF reads as -1.
    return static_cast<std::int32_t>(*value);
}

}  // namespace tintor::icc
