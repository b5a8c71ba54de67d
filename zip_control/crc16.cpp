#include "crc16.h"

namespace zandrel {

// Table-free CRC-16: each byte is XORed into the high half, then eight shifts apply the polynomial
// whenever the top bit is carried out.
std::uint16_t crc16Update(std::uint16_t crc, const unsigned char *data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint16_t>(data[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

} // namespace zandrel
