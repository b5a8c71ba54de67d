#pragma once
// CRC-16/XMODEM: polynomial 0x1021, start 0, most significant bit first,
// no reflection, no final XOR.
#include <cstddef>
#include <cstdint>

namespace zandrel {

// Feeds bytes into a running CRC and answers the new value.
std::uint16_t crc16Update(std::uint16_t crc, const unsigned char *data, std::size_t size);

} // namespace zandrel
